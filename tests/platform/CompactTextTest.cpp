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

// Pieces appended read back as one text: narrow pieces stay one byte a
// character until a piece that does not fit turns the whole text wide.
TEST(CompactTextTest, AppendedPiecesReadBackWholeAndKeepTheirEnd) {
  CompactText held(Text(U"SELECT \u00E9"));
  held.Append(U"\r\nGO");
  EXPECT_EQ(held.HeldBytes(), 12u);
  EXPECT_TRUE(held.EndsWith(U"\u00E9\r\nGO"));
  EXPECT_FALSE(held.EndsWith(U"\u0100\r\nGO"));
  held.Append(U" \u20AC");
  EXPECT_EQ(held.Widened(), Text(U"SELECT \u00E9\r\nGO \u20AC"));
  EXPECT_EQ(held.size(), 14u);
  EXPECT_EQ(held.HeldBytes(), 14u * 4);
  EXPECT_TRUE(held.EndsWith(U"GO \u20AC"));
  EXPECT_TRUE(held.EndsWith(U""));
  EXPECT_FALSE(held.EndsWith(Text(15, U'x')));
  held.Append(U"x");
  EXPECT_EQ(held.Widened(), Text(U"SELECT \u00E9\r\nGO \u20ACx"));
  held.clear();
  EXPECT_TRUE(held.empty());
  held.Append(U"a");
  EXPECT_EQ(held.HeldBytes(), 1u);
}
