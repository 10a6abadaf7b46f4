/*
 * Batches small writes in the caller's buffer; the last used bytes stay there for the caller to
 * write.
 */
#include "engine/files/buffered_writer.h"

#include <cstring>

void BufferedWriter(const void* data, size_t length, FILE* stream, char* buffer, size_t& used,
                    size_t capacity) {
  // Cannot wrap while used <= capacity, unlike used + length.
  if (capacity - used < length) {
    if (used > 0) fwrite(buffer, 1, used, stream);
    used = 0;
    if (length > capacity) {
      fwrite(data, 1, length, stream);
      return;
    }
  }
  if (length == 0) return;
  memcpy(buffer + used, data, length);
  used += length;
}
