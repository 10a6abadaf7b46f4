#include "engine/web/html_text.h"

#include <gtest/gtest.h>

TEST(HtmlTextTest, HtmlEscapedLeavesNoMarkup) {
  EXPECT_EQ(HtmlEscaped("a<b>&\"c\"'d'"), "a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39;");
  EXPECT_EQ(HtmlEscaped("héllo"), "héllo");
}

TEST(HtmlTextTest, ScriptStringCannotEndTheScriptOrTheString) {
  struct Case {
    std::string_view text, literal;
  } cases[] = {
      {"plain", "\"plain\""},
      {"</script><script>x()", "\"\\u003c/script\\u003e\\u003cscript\\u003ex()\""},
      {"q\"b\\", "\"q\\u0022b\\u005c\""},
      {std::string_view("nl\n\0", 4), "\"nl\\u000a\\u0000\""},
      {"\xe2\x80\xa8", "\"\\u2028\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"bad\xe9!", "\"bad\\ufffd!\""},
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate is not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptString(c.text), c.literal) << c.text;
}
