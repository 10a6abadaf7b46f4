#include "windowed/widgets/manual_page.h"

#include <string_view>

namespace {

/// The characters named by \(xx that man pages use.
struct NamedCharacter {
  const char* name;
  const char* text;
};
constexpr NamedCharacter kNamedCharacters[] = {
    {"lq", "\u201c"}, {"rq", "\u201d"}, {"oq", "\u2018"}, {"cq", "\u2019"}, {"em", "\u2014"},
    {"en", "\u2013"}, {"bu", "\u2022"}, {"mu", "\u00d7"}, {"co", "\u00a9"}, {"aq", "'"},
    {"dq", "&quot;"}, {"ti", "~"},      {"ha", "^"},      {"rs", "\\"},     {"hy", "-"},
};

enum class Font { kRoman, kBold, kItalic };

const char* OpeningTag(Font font) { return font == Font::kBold ? "<b>" : font == Font::kItalic ? "<i>" : ""; }
const char* ClosingTag(Font font) {
  return font == Font::kBold ? "</b>" : font == Font::kItalic ? "</i>" : "";
}

void AppendEscapedCharacter(char c, std::string* html) {
  switch (c) {
    case '&': *html += "&amp;"; break;
    case '<': *html += "&lt;"; break;
    case '>': *html += "&gt;"; break;
    case '"': *html += "&quot;"; break;
    default: *html += c;
  }
}

/// Turns the page into HTML line by line.
class Converter {
 public:
  explicit Converter(ManualHtml* out) : out_(out) {}

  void Line(std::string_view line, int number) {
    number_ = number;
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
      Request(line.substr(1));
    } else if (preformatted_) {
      out_->html += Text(line, Font::kRoman) + "\n";
    } else if (line.empty()) {
      Paragraph();
    } else {
      Words(Text(line, nextLineFont_));
      nextLineFont_ = Font::kRoman;
    }
  }

  void End() { CloseBlock(); }

 private:
  void Request(std::string_view request) {
    const std::vector<std::string> words = Arguments(request);
    if (words.empty()) return;  // "." alone, or a comment (.\")
    const std::string& name = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (name == "TH") {
      CloseBlock();
      const std::string title = args.empty() ? "" : args[0];
      const std::string section = args.size() > 1 ? "(" + args[1] + ")" : "";
      out_->html += "<h1>" + Text(title + section, Font::kRoman) + "</h1>\n";
      if (args.size() > 3 && !args[3].empty())
        out_->html += "<p><i>" + Text(args[3], Font::kRoman) + "</i></p>\n";
    } else if (name == "SH" || name == "SS") {
      CloseBlock();
      const char* tag = name == "SH" ? "h2" : "h3";
      out_->html += std::string("<") + tag + ">" + Text(Joined(args), Font::kRoman) + "</" + tag + ">\n";
    } else if (name == "PP" || name == "LP" || name == "P" || name == "sp") {
      Paragraph();
    } else if (name == "TP") {
      // Tagged paragraphs in a row make one list.
      CloseParagraph();
      block_ = Block::kTag;
    } else if (name == "TQ") {
      if (block_ == Block::kTagged) block_ = Block::kTag;
    } else if (name == "IP") {
      CloseParagraph();
      block_ = Block::kTag;
      Words(Text(args.empty() ? "" : args[0], Font::kRoman));
    } else if (name == "RS") {
      CloseBlock();
      out_->html += "<blockquote>\n";
      ++indents_;
    } else if (name == "RE") {
      CloseBlock();
      if (indents_ > 0) {
        out_->html += "</blockquote>\n";
        --indents_;
      }
    } else if (name == "br") {
      if (block_ == Block::kParagraph || block_ == Block::kBody) out_->html += "<br>\n";
    } else if (name == "nf" || name == "EX") {
      CloseBlock();
      out_->html += "<pre>";
      preformatted_ = true;
    } else if (name == "fi" || name == "EE") {
      if (preformatted_) out_->html += "</pre>\n";
      preformatted_ = false;
    } else if (name == "B" || name == "I" || name == "SM" || name == "SB") {
      const Font font = name == "I" ? Font::kItalic : name == "SM" ? Font::kRoman : Font::kBold;
      // Without arguments, the next line is in the font.
      if (args.empty()) {
        nextLineFont_ = font;
      } else {
        Words(Text(Joined(args), font));
      }
    } else if (name.size() == 2 && IsFontLetter(name[0]) && IsFontLetter(name[1]) && name[0] != name[1]) {
      // .BR, .IR, .RB, .RI, .BI, .IB: the arguments in turn in the two fonts,
      // with no space between them.
      std::string html;
      for (size_t i = 0; i < args.size(); ++i) html += Text(args[i], FontOfLetter(name[i % 2]));
      Words(html);
    } else {
      Problem("." + name);
    }
  }

  static bool IsFontLetter(char c) { return c == 'B' || c == 'I' || c == 'R'; }
  static Font FontOfLetter(char c) {
    return c == 'B' ? Font::kBold : c == 'I' ? Font::kItalic : Font::kRoman;
  }

  static std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
  }

  /// A request's name and arguments: split at spaces, a double-quoted
  /// argument kept whole (a doubled quote in it is one quote); a comment
  /// (\") ends them.
  static std::vector<std::string> Arguments(std::string_view request) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < request.size()) {
      while (i < request.size() && (request[i] == ' ' || request[i] == '\t')) ++i;
      if (i >= request.size() || request.substr(i, 2) == "\\\"") break;
      std::string word;
      if (request[i] == '"') {
        for (++i; i < request.size(); ++i) {
          if (request[i] == '"' && i + 1 < request.size() && request[i + 1] == '"') {
            word += '"';
            ++i;
          } else if (request[i] == '"') {
            ++i;
            break;
          } else {
            word += request[i];
          }
        }
      } else {
        while (i < request.size() && request[i] != ' ' && request[i] != '\t') {
          if (request[i] == '\\' && i + 1 < request.size()) word += request[i++];
          word += request[i++];
        }
      }
      words.push_back(std::move(word));
    }
    return words;
  }

  /// The HTML of a piece of text in font: escapes read, font changes (\fB,
  /// \fI, \fR, \fP) made tags, every tag opened closed at its end.
  std::string Text(std::string_view text, Font font) {
    std::string html = OpeningTag(font);
    Font current = font, previous = font;
    const auto change = [&](Font to) {
      html += ClosingTag(current);
      previous = current;
      current = to;
      html += OpeningTag(current);
    };
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c != '\\') {
        AppendEscapedCharacter(c, &html);
        continue;
      }
      if (++i >= text.size()) break;  // a line ending in "\" joins the next
      const char e = text[i];
      switch (e) {
        case '-': html += '-'; break;
        case 'e':
        case '\\': html += '\\'; break;
        case '&':
        case '|':
        case '^':
        case 'c': break;
        case ' ':
        case '~':
        case '0': html += "&nbsp;"; break;
        case '"': i = text.size(); break;  // a comment to the line's end
        case 'f': {
          if (i + 1 >= text.size()) break;
          const char f = text[++i];
          if (f == 'B') change(Font::kBold);
          else if (f == 'I') change(Font::kItalic);
          else if (f == 'R') change(Font::kRoman);
          else if (f == 'P') change(previous);
          else Problem(std::string("\\f") + f);
          break;
        }
        case '(': {
          const std::string name(text.substr(i + 1, 2));
          i += 2;
          const char* named = nullptr;
          for (const NamedCharacter& character : kNamedCharacters)
            if (name == character.name) named = character.text;
          if (named != nullptr) html += named;
          else Problem("\\(" + name);
          break;
        }
        default: Problem(std::string("\\") + e);
      }
    }
    html += ClosingTag(current);
    return html;
  }

  /// Text filled into the block open, or a new paragraph; the line after
  /// .TP is its tag.
  void Words(const std::string& html) {
    switch (block_) {
      case Block::kNone:
        if (inList_) {
          out_->html += "</dl>\n";
          inList_ = false;
        }
        out_->html += "<p>";
        block_ = Block::kParagraph;
        break;
      case Block::kTag:
        if (!inList_) out_->html += "<dl>";
        inList_ = true;
        out_->html += "<dt>" + html + "</dt>";
        block_ = Block::kTagged;
        return;
      case Block::kTagged:
        out_->html += "<dd>";
        block_ = Block::kBody;
        break;
      case Block::kParagraph:
      case Block::kBody: out_->html += "\n"; break;
    }
    out_->html += html;
  }

  void Paragraph() { CloseBlock(); }

  /// Ends the paragraph or the tagged paragraph's body, not the list.
  void CloseParagraph() {
    if (preformatted_) {
      out_->html += "</pre>\n";
      preformatted_ = false;
    }
    if (block_ == Block::kParagraph) out_->html += "</p>\n";
    if (block_ == Block::kBody) out_->html += "</dd>\n";
    block_ = Block::kNone;
  }

  void CloseBlock() {
    CloseParagraph();
    if (inList_) out_->html += "</dl>\n";
    inList_ = false;
  }

  void Problem(const std::string& what) {
    out_->problems.push_back("line " + std::to_string(number_) + ": " + what);
  }

  /// What the next text goes into: nothing yet (a new paragraph), a
  /// paragraph, a tag (the line after .TP), a tag written, its body.
  enum class Block { kNone, kParagraph, kTag, kTagged, kBody };
  ManualHtml* out_;
  Block block_ = Block::kNone;
  bool inList_ = false;
  bool preformatted_ = false;
  Font nextLineFont_ = Font::kRoman;
  int indents_ = 0;
  int number_ = 0;
};

}  // namespace

ManualHtml ManualPageHtml(const std::string& page) {
  ManualHtml out;
  Converter converter(&out);
  size_t start = 0;
  int number = 1;
  while (start < page.size()) {
    size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    converter.Line(std::string_view(page).substr(start, end - start), number++);
    start = end + 1;
  }
  converter.End();
  return out;
}
