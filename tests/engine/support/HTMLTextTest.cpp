// Names and SQL text on their way into a page: escaped once.
#include "engine/support/HTMLText.h"

#include <gtest/gtest.h>

#include "engine/support/Placeholders.h"

namespace {

using platform::T;
using platform::Text;

TEST(HTMLTextTest, NamesAreUnmaskedThenEscaped) {
  struct Case {
    Text name;
    const char* html;
  };
  const Case cases[] = {
      {T("dbo.Orders"), "dbo.Orders"},
      {T("a<b>&\"c\" 'd'"), "a&lt;b&gt;&amp;&quot;c&quot; &#39;d&#39;"},
      {T("&lt;"), "&amp;lt;"},  // an entity in a name is text, not markup
      {T("x") + Text(1, fendrake::kCode5) + T("y"), "x&#39;y"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ToUtf8(fendrake::HTMLName(c.name)), c.html);
}

TEST(HTMLTextTest, SQLTextKeepsBlanksAndLineBreaksVisible) {
  EXPECT_EQ(platform::ToUtf8(fendrake::SQLTextAsHTML(T("a  <b>\nc"))), "a&nbsp; &lt;b&gt; <br/>c");
  // The placeholders of generated markup cannot open a tag from SQL text.
  const Text forged = Text(1, fendrake::kCode210) + T("script") + Text(1, fendrake::kCode211);
  EXPECT_EQ(platform::ToUtf8(fendrake::SQLTextAsHTML(forged)).find_first_of("<>"), std::string::npos);
}

}  // namespace
