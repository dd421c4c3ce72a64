#include "platform/CompactText.h"

#include <gtest/gtest.h>

using namespace platform;

// Every text comes back unchanged; one whose characters all fit a byte
// (the last such is U+00FF) is held in one byte a character, any other as
// it was given.
TEST(CompactTextTest, TextsComeBackUnchangedInTheFewestBytes) {
  struct Case {
    Text text;
    size_t bytesPerCharacter;
  };
  const Case cases[] = {
      {U"SELECT a, b FROM t WHERE c = @a\r\nGO", 1},
      {U"caf\u00E9 \u00B5 \u00FF\t\u0001", 1},
      {Text(1, U'\0') + U"x", 1},
      {U"caf\u00E9 \u0100", 4},
      {U"masked \uE001 quote", 4},
      {U"\U0001F600 astral", 4},
      {Text(U"lone \xD800 surrogate"), 4},
      {Text(1, U'x') + Text(U"\x110000"), 4},
  };
  for (const Case& c : cases) {
    const CompactText held(c.text);
    EXPECT_EQ(held.Widened(), c.text);
    EXPECT_EQ(held.HeldBytes(), c.text.size() * c.bytesPerCharacter);
    EXPECT_FALSE(held.empty());
  }
  EXPECT_TRUE(CompactText(Text()).empty());
  EXPECT_EQ(CompactText(Text()).Widened(), Text());
  EXPECT_EQ(CompactText().Widened(), Text());
}
