#include <gtest/gtest.h>

#include "engine/run/output/PageText.h"
#include "engine/support/Placeholders.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

TEST(PageTextTest, NamesAreUnmaskedThenEscapedOnce) {
  // A masked quote becomes a real one and is then escaped, once.
  const Text masked = T("O") + Text(1, kCode5) + T("Brien <b>&amp;");
  EXPECT_EQ(HtmlName(masked), T("O&#39;Brien &lt;b&gt;&amp;amp;"));
  EXPECT_EQ(EscapeHtml(T("a\"b'c")), T("a&quot;b&#39;c"));
  EXPECT_EQ(Unmasked(Text(1, kCode19) + T("x]")), T("[x]"));
}

TEST(PageTextTest, DescriptionsStayAuthorHtml) {
  EXPECT_EQ(DescriptionHtml(T("<b>one</b>\r\ntwo\nthree\r\n")), T("<b>one</b><br/>two\nthree<br/>"));
}

}  // namespace
}  // namespace fendrake
