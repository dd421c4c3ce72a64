#include "engine/model/RareText.h"

#include <gtest/gtest.h>

#include <functional>

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

// The kinds' copy operations copy objects field by field: a copy owns its
// own text, and changing either leaves the other as it was.
TEST(RareText, CopiesAreIndependent) {
  RareText original = T("example");
  RareText copy = original;
  copy.Edit() += T(" more");
  EXPECT_EQ(original, T("example"));
  EXPECT_EQ(copy, T("example more"));
  RareText assigned;
  assigned = original;
  original.clear();
  EXPECT_EQ(assigned, T("example"));
  EXPECT_TRUE(original.empty());
}

// However it was emptied, it reads as one that was never set; taking the
// text gives it whole.
TEST(RareText, EmptiedReadsAsNeverSet) {
  struct Case {
    const char* name;
    std::function<void(RareText&)> empty;
  };
  const Case cases[] = {
      {"assigned an empty text", [](RareText& text) { text = Text(); }},
      {"cleared", [](RareText& text) { text.clear(); }},
      {"taken", [](RareText& text) { EXPECT_EQ(text.Take(), T("x")); }},
      {"edited to nothing", [](RareText& text) { text.Edit().clear(); }},
  };
  for (const Case& c : cases) {
    RareText text = T("x");
    c.empty(text);
    EXPECT_TRUE(text.empty()) << c.name;
    EXPECT_EQ(text.size(), 0u) << c.name;
    EXPECT_EQ(text, Text()) << c.name;
    EXPECT_EQ(text.get(), RareText().get()) << c.name;
  }
}

// Appending makes the text only when something is added: an object that a
// statement visits without adding to its field keeps none.
TEST(RareText, AppendingNothingMakesNoText) {
  RareText text;
  text += Text();
  EXPECT_EQ(&text.get(), &RareText().get());
  text += T("first");
  text += Text();
  text += T(" second");
  EXPECT_EQ(text, T("first second"));
}

}  // namespace
}  // namespace fendrake
