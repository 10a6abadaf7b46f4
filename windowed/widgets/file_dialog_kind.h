// What a file dialog is for: the program's prompts ask for one of a kind,
// and the file dialog is set up by it.
#pragma once

/// One kind of file dialog: save or open, the extension given to a typed name
/// without one, and the filter list (first entry selected at open).
struct FileDialogKind {
  bool save;
  const char* defaultSuffix;
  const char* filter;
};
