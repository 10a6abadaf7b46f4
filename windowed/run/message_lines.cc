/*
 * Splits messages into list lines, while the caller's lineOpen carries an unfinished line from one
 * call to the next.
 */
#include "windowed/run/message_lines.h"

void AddMessageText(LineList& list, bool& lineOpen, std::string_view text) {
  bool first = true;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    if (!piece.empty()) {
      const int count = list.Count();
      if (first && lineOpen && count > 0) {
        std::string joined = list.Line(count - 1);
        joined.append(piece);
        list.Delete(count - 1);
        list.Add(joined);
      } else {
        list.Add(std::string(piece));
        if (list.Count() > kMaxStatusLines) list.Delete(0);
      }
      list.SelectLast();
      first = false;
    }
    start = end + 1;
  }
  // Updated after the loop, which needs the state the previous message left.
  if (!text.empty()) lineOpen = text.back() != '\n';
}
