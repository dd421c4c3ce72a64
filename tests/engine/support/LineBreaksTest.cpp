#include "engine/support/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

// Each CR that no LF follows gets one; CR LF and LF stay; what lies before
// `from` is left as it is.
TEST(LineBreaksTest, ACarriageReturnAloneGetsItsLineFeed) {
  struct Case {
    std::string text;
    size_t from;
    std::string expected;
  } cases[] = {
      {"", 0, ""},
      {"select 1", 0, "select 1"},
      {"a\r\nb\nc", 0, "a\r\nb\nc"},
      {"a\rb", 0, "a\r\nb"},
      {"a\r", 0, "a\r\n"},
      {"\r\r\n\r", 0, "\r\n\r\n\r\n"},
      {"a\n\rb\r\r", 0, "a\n\r\nb\r\n\r\n"},
      {"x\ry\rz", 2, "x\ry\r\nz"},
      {" \r\n-- c\rselect 1\r\nGO\r", 3, " \r\n-- c\r\nselect 1\r\nGO\r\n"},
      {"\r", 5, "\r"},
  };
  for (const Case& c : cases) {
    Text text = T(c.text);
    EndLoneCarriageReturns(text, c.from);
    EXPECT_EQ(platform::ToUtf8(text), c.expected) << c.from;
  }
}

}  // namespace
}  // namespace fendrake
