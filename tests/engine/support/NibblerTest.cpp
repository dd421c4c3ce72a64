#include "engine/support/Nibbler.h"

#include <gtest/gtest.h>

using fendrake::Nibbler;
using platform::Text;

TEST(NibblerTest, EncodesUpperCaseDigitsPerCharacter) {
  EXPECT_EQ(Nibbler::HexEncode(U""), U"");
  EXPECT_EQ(Nibbler::HexEncode(U"abc"), U"616263");
  EXPECT_EQ(Nibbler::HexEncode(U"Abc"), U"416263");
  EXPECT_EQ(Nibbler::HexEncode(U"ABC"), U"414243");
  EXPECT_EQ(Nibbler::HexEncode(U"\u20AC\u00FF"), U"80FF");
  EXPECT_EQ(Nibbler::HexEncode(U"\u0100"), U"00000100");
}

TEST(NibblerTest, EveryWindows1252TextRoundTrips) {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  const Text all = platform::FromWindows1252(bytes);
  const Text hex = Nibbler::HexEncode(all);
  EXPECT_EQ(hex.size(), 2 * all.size());
  EXPECT_EQ(Nibbler::HexDecode(hex), all);
}

TEST(NibblerTest, OtherCharactersRoundTrip) {
  for (const Text& text : {Text(U"\u0100"), Text(U"a\u0100b\U0001F600\uE005c"), Text(U"\u00E9\u4E2D")}) {
    EXPECT_EQ(Nibbler::HexDecode(Nibbler::HexEncode(text)), text);
  }
}

TEST(NibblerTest, DecodesOddAndBrokenInputWithoutFailing) {
  EXPECT_EQ(Nibbler::HexDecode(U"41424"), U"AB\u0004");
  EXPECT_EQ(Nibbler::HexDecode(U"4G"), U"\u0004");
  EXPECT_EQ(Nibbler::HexDecode(U"G4"), Text(1, U'\0'));
  EXPECT_EQ(Nibbler::HexDecode(U"6162"), U"ab");
  EXPECT_EQ(Nibbler::HexDecode(U"00FFFFFF"), U"\uFFFD");  // beyond Unicode
}
