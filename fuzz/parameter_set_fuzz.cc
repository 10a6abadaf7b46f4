// The parameter-set reader on any file text: it reads what it can into the
// form and stops; the form it leaves, written out and read back, gives the
// same text again (a saved set loads as it was saved). The same text as a
// file loads into the same form, or is refused and changes nothing when not
// one item reads.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "windowed/parameters/form_values.h"
#include "windowed/parameters/parameter_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FormValues form = DefaultFormValues();
  const int items = ParseParameterSet(std::string_view(reinterpret_cast<const char*>(data), size), form);
  if (items < 0 || items > kParameterSetItems) abort();
  if (form.outputFile.size() > kOutputFileChars || form.specificFractal.size() > kSpecificFractalChars ||
      form.colormapFile.size() > kColormapFileChars)
    abort();

  // An in-memory file stands for a file on disk: the reader only asks for a
  // regular file.
  const int fd = memfd_create("parameter_set_fuzz", 0);
  if (fd >= 0) {
    if (write(fd, data, size) != static_cast<ssize_t>(size)) abort();
    FormValues fromFile = DefaultFormValues();
    const bool loaded = ReadParameterSetFile("/proc/self/fd/" + std::to_string(fd), fromFile);
    close(fd);
    if (loaded != (items > 0 && size <= kParameterSetMaxBytes)) abort();
    // Compared as text: a bound may be read as "nan", which equals nothing.
    if (FormatParameterSet(fromFile) != FormatParameterSet(loaded ? form : DefaultFormValues())) abort();
  }

  const std::string saved = FormatParameterSet(form);
  FormValues loaded = DefaultFormValues();
  if (ParseParameterSet(saved, loaded) != kParameterSetItems) abort();
  if (FormatParameterSet(loaded) != saved) abort();
  return 0;
}
