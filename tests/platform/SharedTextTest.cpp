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

// A text made as UTF-8 reads back as its characters in every form, keeps
// its bytes for writing, and an empty one is no text at all.
TEST(SharedTextTest, TextMadeAsUtf8ReadsBackItsCharacters) {
  const Text cases[] = {U"<font color='blue'>SELECT</font> a", U"caf\u00E9 \u20AC \U0001F600 \uE001", U"x"};
  for (const Text& made : cases) {
    const SharedText owner = SharedText::FromUtf8Bytes(ToUtf8(made));
    const SharedText local = owner;
    EXPECT_EQ(owner.Utf8(), ToUtf8(made));
    EXPECT_EQ(local.Copy(), made);
    EXPECT_EQ(owner.text(), made);
    local.Compact();
    EXPECT_EQ(owner.Utf8(), ToUtf8(made));
    EXPECT_EQ(local, made);
    EXPECT_TRUE(local.SharesWith(owner));
  }
  EXPECT_TRUE(SharedText::FromUtf8Bytes(std::string()).empty());
}
