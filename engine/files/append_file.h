// Appends to a text file (an info file) that can be taken back whole: a
// failed append leaves no partial block, and an append whose picture failed
// can be undone.
#pragma once

#include <sys/types.h>

#include "engine/files/run_log.h"

/// Where a text file stood before an append, so that the append can be taken
/// back.
struct AppendMark {
  bool regular = false;  // the file is a regular file: only such is cut back
  bool created = false;  // the append created it
  off_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

/// Appends text to the file name. On failure reports it at level 1 and cuts
/// the file back to its length before. mark, when given, records where the
/// file stood.
bool AppendToTextFile(const char* name, const char* text, const MessageSink& messages,
                      AppendMark* mark = nullptr);

/// Takes back a whole append recorded by mark: the file is cut back to its
/// length before, or removed when the append created it. Only the same
/// regular file is touched.
void TakeBackAppend(const char* name, const AppendMark& mark);
