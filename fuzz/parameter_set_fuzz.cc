// The parameter-set reader on any file text: it reads what it can into the
// form and stops; the form it leaves, written out and read back, gives the
// same text again (a saved set loads as it was saved).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "windowed/form_values.h"
#include "windowed/parameter_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FormValues form = DefaultFormValues();
  const int items = ParseParameterSet(std::string_view(reinterpret_cast<const char*>(data), size), form);
  if (items < 0 || items > kParameterSetItems) abort();
  if (form.outputFile.size() > kOutputFileChars || form.specificFractal.size() > kSpecificFractalChars ||
      form.colormapFile.size() > kColormapFileChars)
    abort();

  const std::string saved = FormatParameterSet(form);
  FormValues loaded = DefaultFormValues();
  if (ParseParameterSet(saved, loaded) != kParameterSetItems) abort();
  if (FormatParameterSet(loaded) != saved) abort();
  return 0;
}
