#pragma once

#include <cstddef>
#include <cstdio>

/// Appends length bytes of data to buffer, first writing the buffer's used
/// bytes to stream when the new bytes would not fit. A buffer is written only
/// when something no longer fits, never merely because it became full. Data
/// longer than the whole buffer goes straight to the stream after the buffer.
/// Write errors are left on the stream (ferror) for the caller to look at.
void BufferedWriter(const void* data, size_t length, FILE* stream, char* buffer, size_t& used,
                    size_t capacity);
