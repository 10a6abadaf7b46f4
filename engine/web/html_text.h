// Text from files and settings set into the pages this program writes: every
// page is static, so whatever a text holds must stay text where it lands.
#pragma once

#include <string>
#include <string_view>

/// The page a folder of this program's pages opens with: a poster's, a
/// gallery's.
constexpr const char* kIndexPage = "index.html";

/// text for an HTML element's content or a quoted attribute value: &, <, >,
/// " and ' written as character references.
std::string HtmlEscaped(std::string_view text);

/// text as a JavaScript (and JSON) string literal, quotes included, safe
/// inside a <script> element: control characters, quotes, backslashes, '<',
/// '>', '&', U+2028 and U+2029 written as \u escapes, so no text can end the
/// script or the string. Bytes that are not UTF-8 become U+FFFD.
std::string ScriptString(std::string_view text);
