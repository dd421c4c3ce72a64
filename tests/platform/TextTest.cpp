#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/AsciiNarrowing.h"

using namespace platform;
using namespace std::string_literals;

TEST(TextTest, DecodeFollowsBomThenUtf8ThenWindows1252) {
  struct Case {
    std::string bytes;
    Text expected;
  } cases[] = {
      {"\xEF\xBB\xBF" "a\xC3\xA9", U"a\u00E9"},
      {"\xFF\xFE" "a\x00\xE9\x00"s, U"a\u00E9"},
      {"\xFE\xFF" "\x00" "a\x00\xE9"s, U"a\u00E9"},
      {"a\xC3\xA9", U"a\u00E9"},
      {"a\xE9\x80", U"a\u00E9\u20AC"},
      {"\x81\x8D\x8F\x90\x9D", U"\u0081\u008D\u008F\u0090\u009D"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBytes(c.bytes), c.expected) << c.bytes;
}

// Short pieces, whole blocks and the lengths around each, with one
// character of each UTF-8 length at the start, inside or at the end; a
// writer into its own room writes the same bytes.
TEST(TextTest, Utf8RoundTripsAtEveryPieceLength) {
  for (const size_t length : {0, 1, 15, 16, 17, 23, 24, 25, 255, 256, 257, 600}) {
    for (const char32_t wide : {U'\u00e9', U'\u20ac', U'\U0001F600'}) {
      for (const size_t at : {size_t{0}, length / 2, length == 0 ? 0 : length - 1}) {
        Text text(length, U'a');
        if (length > 0) text[at] = wide;
        std::string out = "x";
        AppendUtf8(out, text);
        EXPECT_EQ(FromUtf8(std::string_view(out).substr(1)), text) << length << " " << at;
        EXPECT_EQ(out.front(), 'x');
        std::string room(4 * length, '\0');
        room.resize(static_cast<size_t>(WriteUtf8(text, room.data()) - room.data()));
        EXPECT_EQ(room, out.substr(1)) << length << " " << at;
      }
    }
  }
}

// Bytes are decoded a block at a time: a sequence, valid or not, decodes
// the same at the start of a block, across a block's edge and at the end.
TEST(TextTest, Utf8DecodesEverySequenceWhereverBlocksAreCut) {
  const struct {
    std::string bytes;
    Text decoded;
  } sequences[] = {
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xFF", U"\uFFFD"},
      {"\xE2\x82" "b", U"\uFFFD\uFFFDb"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& sequence : sequences) {
    for (const size_t at : {0, 1, 15, 16, 17, 254, 255, 256, 300}) {
      const std::string bytes = std::string(at, 'a') + sequence.bytes + std::string(40, 'z');
      const Text expected = Text(at, U'a') + sequence.decoded + Text(40, U'z');
      EXPECT_EQ(FromUtf8(bytes), expected) << at;
      EXPECT_EQ(FromUtf8(std::string(at, 'a') + sequence.bytes), Text(at, U'a') + sequence.decoded) << at;
    }
  }
}

// What no UTF-8 can hold (a lone surrogate, a value past U+10FFFF) is
// written as U+FFFD, in a short piece and in a long one alike.
TEST(TextTest, Utf8WritesReplacementForWhatItCannotHold) {
  for (const char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    for (const size_t length : {1, 40}) {
      Text text(length, U'a');
      text[length / 2] = bad;
      const std::string expected = std::string(length / 2, 'a') + "\xEF\xBF\xBD" + std::string(length - length / 2 - 1, 'a');
      EXPECT_EQ(ToUtf8(text), expected) << length;
      std::string room(4 * length, '\0');
      room.resize(static_cast<size_t>(WriteUtf8(text, room.data()) - room.data()));
      EXPECT_EQ(room, expected) << length;
    }
  }
}

TEST(TextTest, EveryWindows1252ByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(ToWindows1252(FromWindows1252(all), back));
  EXPECT_EQ(back, all);
  EXPECT_FALSE(ToWindows1252(U"\u0100", back));
}

TEST(TextTest, CaseFoldingIsAsciiOnly) {
  EXPECT_TRUE(EqualsNoCase(U"SeLeCt", U"select"));
  EXPECT_FALSE(EqualsNoCase(U"\u00E9", U"\u00C9"));
  EXPECT_EQ(LowerAscii(U"AB\u00C9\uE005"), U"ab\u00C9\uE005");
}

// Keys held as UTF-8 compare and match as the texts they encode: every
// pair of a table of hostile keys (letters beyond ASCII and their case
// pairs, characters of two, three and four bytes, placeholders, blanks,
// prefixes, ASCII letters against the characters between the two cases).
TEST(TextTest, Utf8KeysCompareAsTheirTexts) {
  const Text keys[] = {U"",           U" ",          U"a",           U"A",         U"a ",
                       U"ab",         U"aB",         U"Ab",          U"[",         U"_",
                       U"`",          U"z",          U"Z{",          U"\u00E9",    U"\u00C9",
                       U"e\u0301",    U"\u00FF",     U"\u0100",      U"\u07FF",    U"\u0800",
                       U"\uE000",     U"\uE005x",    U"\uFFFD",      U"\U0001F600", U"\U0010FFFF",
                       U"dbo.p00001", U"DBO.P00001", U"dbo.p00001 ", U"dbo.p0001",  U"x\u00E9a",
                       U"X\u00E9B",   U"x\u00C9a",   U"\u00E9\U0001F600", U"\u00E9\uFFFD",
                       // Longer than a machine word: the same start, then
                       // a difference of case or of letter past it.
                       U"Generic Batch #12345", U"GENERIC BATCH #12345", U"Generic Batch #12346",
                       U"Generic Batch #1234", U"Generic Batch #12345\u00E9", U"Generic Batch #12345\u00C9",
                       U"Generic BATCH #12346", U"generic batch #12345", U"Generic BatcH", U"Generic Batci"};
  const auto sign = [](int c) { return (c > 0) - (c < 0); };
  for (const Text& a : keys) {
    for (const Text& b : keys) {
      const std::string narrowA = ToUtf8(a);
      const std::string narrowB = ToUtf8(b);
      EXPECT_EQ(sign(CompareNoCaseUtf8(narrowA, narrowB)), sign(CompareNoCase(a, b))) << narrowA << " | " << narrowB;
      EXPECT_EQ(EqualsNoCaseUtf8(narrowA, narrowB), EqualsNoCase(a, b)) << narrowA << " | " << narrowB;
    }
  }
}

TEST(TextTest, TrimRemovesBlanksOnly) {
  EXPECT_EQ(TrimBlanks(U"  a b \t "), U"a b \t");
  EXPECT_EQ(TrimBlanks(U"   "), U"");
}

// Appending in place gives what trimming the joined text gives.
TEST(TextTest, AppendTrimmedJoinsWithOneBlankAndTrims) {
  struct Case {
    const char32_t* Text;
    const char32_t* Addition;
    const char32_t* Result;
  };
  for (const Case& c : {Case{U"", U"a", U"a"}, Case{U"a", U"b ", U"a b"}, Case{U"  ", U"  b", U"b"},
                        Case{U"a", U"", U"a"}, Case{U"", U"  ", U""}, Case{U"a b", U" c", U"a b  c"}}) {
    platform::Text text = c.Text;
    platform::AppendTrimmed(text, c.Addition);
    EXPECT_EQ(text, TrimBlanks(platform::Text(c.Text) + U" " + c.Addition)) << platform::ToUtf8(c.Result);
    EXPECT_EQ(text, c.Result);
  }
}

TEST(TextTest, ReplaceAllReplacesEveryNonOverlappingHit) {
  struct Case {
    Text text, what, with, expected;
  } cases[] = {
      {U"<br/> a<br/> b<br/> ", U"<br/> ", U"<br/>&nbsp;", U"<br/>&nbsp;a<br/>&nbsp;b<br/>&nbsp;"},
      {U"aaaa", U"aa", U"b", U"bb"},
      {U"aaa", U"aa", U"xyz", U"xyza"},
      {U"abc", U"x", U"yyyy", U"abc"},
      {U"\tx\t", U"\t", U"   ", U"   x   "},
      {U"", U"a", U"bb", U""},
      {U"abc", U"", U"z", U"abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.what, c.with), c.expected) << ToUtf8(c.text);
}
