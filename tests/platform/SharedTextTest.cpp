#include "platform/SharedText.h"

#include <gtest/gtest.h>

using namespace platform;

// A compacted text reads back unchanged, in every form a reader takes it,
// and stays shared by all its holders; a character UTF-8 cannot hold keeps
// the text as it is.
TEST(SharedTextTest, CompactedTextReadsBackUnchanged) {
  const Text cases[] = {
      U"<font color='blue'>SELECT</font> a <br/>&nbsp;",
      U"caf\u00E9 \u20AC \U0001F600 \uE001 masked",
      Text(U"lone \xD800 surrogate"),
      Text(1, U'x') + Text(U"\x110000"),
  };
  for (const Text& made : cases) {
    const SharedText owner(made);
    const SharedText local = owner;
    owner.Compact();
    EXPECT_EQ(local.Copy(), made);
    EXPECT_EQ(owner.text(), made);
    EXPECT_EQ(TextView(local), TextView(made));
    EXPECT_TRUE(local.SharesWith(owner));
    // Read again and compacted again: still the same text.
    local.Compact();
    local.Compact();
    EXPECT_EQ(owner, made);
    EXPECT_FALSE(owner.empty());
  }
}

TEST(SharedTextTest, EmptyTextHasNothingToCompact) {
  const SharedText none;
  none.Compact();
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.Copy(), Text());
  EXPECT_EQ(none.text(), Text());
  EXPECT_FALSE(none.SharesWith(SharedText()));
}
