// How the engine's messages, which often carry only part of a line, become
// the lines of the status window's list.
#pragma once

#include <string>
#include <string_view>

/// Lines kept in the status list; past this the oldest line is dropped, so
/// that a long random run at screen level 2 does not grow without end.
constexpr int kMaxStatusLines = 10000;

/// The list the line rules work on: the status window's list box, or a plain
/// vector in tests.
class LineList {
 public:
  virtual ~LineList() = default;
  virtual int Count() const = 0;
  virtual std::string Line(int index) const = 0;
  virtual void Delete(int index) = 0;
  virtual void Add(const std::string& line) = 0;
  /// Selects the last line, which also scrolls it into view.
  virtual void SelectLast() = 0;
};

/// Adds a message to the list. The text is split at its line ends and empty
/// pieces are dropped; while lineOpen (the last message that added text did
/// not end with a line end) the first piece is joined to the last line, every
/// other piece becomes a new line. lineOpen is then updated from the text's
/// last character; an empty text changes nothing.
void AddMessageText(LineList& list, bool& lineOpen, std::string_view text);
