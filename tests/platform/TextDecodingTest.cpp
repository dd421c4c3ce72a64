#include "platform/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using namespace std::string_literals;
using Form = TextDecoding::Form;

namespace {

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

constexpr size_t kNone = TextDecoding::kNone;

}  // namespace

// How each kind of file is read, what was replaced and where the first bad
// byte is, and what the log hears about it (level 0 whenever a character
// may have been lost or changed).
TEST(TextDecodingTest, EachKindOfFileIsReadAndReportedByTheRule) {
  const std::string script = "CREATE PROCEDURE Caf\xC3\xA9 AS SELECT 'na\xC3\xAFve'\r\n";
  const std::u16string wide = u"CREATE PROCEDURE Caf\u00E9_\u20AC\r\nAS SELECT 1\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    Form form;
    Text text;
    size_t replaced;
    size_t firstBad;
    size_t firstBadLine;
    int level;  // -1: no log line
  } cases[] = {
      {"empty", "", Form::Utf8, U"", 0, kNone, 0, -1},
      {"UTF-8", script, Form::Utf8, U"CREATE PROCEDURE Caf\u00E9 AS SELECT 'na\u00EFve'\r\n", 0, kNone, 0, -1},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "a\xC3\xA9", Form::Utf8, U"a\u00E9", 0, kNone, 0, -1},
      {"UTF-16LE with its mark", "\xFF\xFE" + Utf16(wide, false), Form::Utf16LE, Text(wide.begin(), wide.end()), 0,
       kNone, 0, -1},
      {"UTF-16LE without a mark", Utf16(wide, false), Form::Utf16LE, Text(wide.begin(), wide.end()), 0, kNone, 0, 0},
      {"UTF-16BE without a mark", Utf16(wide, true), Form::Utf16BE, Text(wide.begin(), wide.end()), 0, kNone, 0, 0},
      {"UTF-16LE without a mark, a lone surrogate on line 2", Utf16(u"abc\r\nb\xD800 cde", false), Form::Utf16LE,
       U"abc\r\nb\uFFFD cde", 1, 12, 2, 0},
      {"UTF-8 with one bad byte", "-- \xC3\xA9t\xC3\xA9\n" "CREATE PROCEDURE Caf\xC3\xA9 AS SELECT '\xFFx'",
       Form::Utf8, U"-- \u00E9t\u00E9\nCREATE PROCEDURE Caf\u00E9 AS SELECT '\uFFFDx'", 1, 43, 2, 0},
      {"UTF-8 with a cut sequence and a stray byte", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xE2\x82 \x80", Form::Utf8,
       U"\u00E9\u00E9\u00E9\u00E9 \uFFFD\uFFFD \uFFFD", 3, 9, 1, 0},
      {"UTF-8 with a bad byte in its mark", "\xEF\xBB\xBF\xFF", Form::Utf8, U"\uFFFD", 1, 3, 1, 0},
      {"UTF-8 whose lines end with a CR alone", "\xC3\xA9\r\xC3\xA9\r\n\xC3\xA9\r\xFF", Form::Utf8,
       U"\u00E9\r\u00E9\r\n\u00E9\r\uFFFD", 1, 10, 4, 0},
      {"Windows-1252", "SELECT 'caf\xE9', '\x80'\n", Form::Windows1252, U"SELECT 'caf\u00E9', '\u20AC'\n", 0, 11, 1, 0},
      {"Windows-1252 that happens to hold one UTF-8 pair", "Stra\xDF\x93 caf\xE9 na\xEFve", Form::Windows1252,
       U"Stra\u00DF\u201C caf\u00E9 na\u00EFve", 0, 10, 1, 0},
      {"as many bad bytes as UTF-8 characters", "\xC3\xA9\xE9", Form::Utf8, U"\u00E9\uFFFD", 1, 2, 1, 0},
      {"one UTF-8 name and one stray byte elsewhere", "CREATE TABLE dbo.[Caf\xC3\xA9] (a int)\n-- \x92\n", Form::Utf8,
       U"CREATE TABLE dbo.[Caf\u00E9] (a int)\n-- \uFFFD\n", 1, 36, 2, 0},
      {"one more bad byte than UTF-8 characters", "\xC3\xA9 caf\xE9 \x92", Form::Windows1252,
       U"\u00C3\u00A9 caf\u00E9 \u2019", 0, 6, 1, 0},
      {"a stray NUL in text", "SELECT 1\0 -- a comment long enough to hold it\n"s, Form::Utf8,
       U"SELECT 1\0 -- a comment long enough to hold it\n"s, 0, kNone, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextDecoding decoding = DecideTextDecoding(c.bytes);
    EXPECT_EQ(decoding.form, c.form);
    EXPECT_FALSE(decoding.notText);
    EXPECT_EQ(decoding.replaced, c.replaced);
    EXPECT_EQ(decoding.firstBad, c.firstBad);
    EXPECT_EQ(decoding.firstBadLine, c.firstBadLine);
    Text out = U"x";
    AppendDecodedBytes(out, c.bytes, decoding);
    EXPECT_EQ(out, U"x" + c.text);
    EXPECT_EQ(DecodeBytes(c.bytes), c.text);
    const DecodingNotice notice = NoticeOfDecoding(decoding, U"f.sql");
    EXPECT_EQ(notice.line.empty() ? -1 : notice.level, c.level) << ToUtf8(notice.line);
  }
}

// The log lines name the file, the form and where the first bad byte is.
TEST(TextDecodingTest, NoticesSayWhatWasReadAndWhere) {
  const struct {
    std::string bytes;
    const char* line;
  } cases[] = {
      {"\xC3\xA9\xC3\xA9\xC3\xA9\n\xFF\xFE",
       "The file [a.sql] was read as UTF-8, but 2 bytes in it are not valid UTF-8 and became U+FFFD (the first at "
       "byte offset 7, line 2)."},
      {Utf16(u"SELECT 1", true), "The file [a.sql] has no byte-order mark and was read as UTF-16BE by the zero bytes "
                                 "in its first kilobytes."},
      {"caf\xE9", "The file [a.sql] was read as Windows-1252: 1 byte is not valid UTF-8 (the first at byte offset 3, "
                  "line 1)."},
      {"\xC3\xA9 \xE9 \xE9",
       "The file [a.sql] was read as Windows-1252: 2 bytes are not valid UTF-8 (the first at byte offset 3, line 1), "
       "more than the 1 valid UTF-8 character beyond ASCII in it."},
      {Utf16(std::u16string(5000, u'\u8A9E') + u"\r\nCREATE VIEW v AS SELECT 1\r\n", false),
       "The file [a.sql] has no byte-order mark and was read as UTF-16LE: it is not valid UTF-8, and its zero bytes "
       "are those of UTF-16LE."},
      {std::string(64, '\0'),
       "The file [a.sql] could not be read as text: its first kilobytes are full of control bytes, such as NUL, that "
       "no text holds."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(NoticeOfDecoding(DecideTextDecoding(c.bytes), U"a.sql").line), c.line);
  }
}

// Bytes full of control characters are no text, whether or not their zero
// bytes would make UTF-16 of them; a few in a text are part of it.
TEST(TextDecodingTest, BinaryBytesAreNoText) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
  std::string words;  // 16-bit numbers below 256: every other byte zero
  for (int i = 0; i < 500; ++i) words += std::string{static_cast<char>(i % 20), '\0'};
  const struct {
    const char* name;
    std::string bytes;
    bool notText;
  } cases[] = {
      {"NULs all over", std::string(3000, '\0') + "CREATE PROCEDURE p AS SELECT 1", true},
      {"bytes of every value", binary, true},
      {"small numbers in two bytes", words, true},
      {"a database header", "SQLite format 3\0\x10\0\x01\x01\0@  \0\0\0\x02\0\0\0\x01"s + std::string(100, '\0'),
       true},
      {"UTF-16 with its mark, of control characters", "\xFF\xFE" + Utf16(u"\x01\x02\x03\x04", false), true},
      {"a form feed, tabs and line ends", "SELECT 1\f\r\n\tGO\v\n", false},
      {"a DOS end-of-file mark", "SELECT 1\r\nGO\r\n -- the end of the script\x1A", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextDecoding decoding = DecideTextDecoding(c.bytes);
    EXPECT_EQ(decoding.notText, c.notText);
    DecodingNotice notice;
    EXPECT_EQ(DecodeFileText(c.bytes, U"f", notice).has_value(), !c.notText);
    EXPECT_EQ(notice.line.find(U"could not be read as text") != Text::npos, c.notText) << ToUtf8(notice.line);
  }
}

// The decision is the whole file's: a bad byte at the start does not make
// Windows-1252 of a file whose UTF-8 characters come later, beyond the
// first kilobytes, and UTF-16 is decoded to its end.
TEST(TextDecodingTest, TheDecisionHoldsForTheWholeFile) {
  const std::string tail = std::string(100000, 'x');
  std::string utf8 = "\xFF" + tail;
  for (int i = 0; i < 3; ++i) utf8 += "caf\xC3\xA9 ";
  const TextDecoding decoding = DecideTextDecoding(utf8);
  EXPECT_EQ(decoding.form, Form::Utf8);
  EXPECT_EQ(decoding.replaced, 1u);
  EXPECT_EQ(decoding.firstBad, 0u);
  EXPECT_EQ(DecodeBytes(utf8).substr(100001, 5), U"caf\u00E9 ");

  std::string legacy = "caf\xC3\xA9 " + tail;
  for (int i = 0; i < 2; ++i) legacy += "caf\xE9 ";
  EXPECT_EQ(DecideTextDecoding(legacy).form, Form::Windows1252);
  EXPECT_EQ(DecodeBytes(legacy).substr(0, 5), U"caf\u00C3\u00A9");

  const std::u16string long16 = std::u16string(20000, u'y') + u"\u00E9\r\nz";
  EXPECT_EQ(DecodeBytes(Utf16(long16, false)), Text(long16.begin(), long16.end()));
}

// A file whose first kilobytes are CJK text shows few zero bytes there;
// the whole file's tell UTF-16 when its bytes are no valid UTF-8 but valid
// UTF-16. Stray NULs in a legacy file make no UTF-16 of it: too few, at
// both offsets, or with bytes that are no UTF-16.
TEST(TextDecodingTest, UnmarkedUtf16IsToldBeyondTheFirstKilobytes) {
  const std::u16string comment = u"-- " + std::u16string(5000, u'\u8A9E') + u"\u4E00\r\n";
  const std::u16string script = comment + u"CREATE PROCEDURE dbo.p AS SELECT 1\r\nGO\r\n";
  // head, then count NULs at offsets of the given parity among 'x's.
  const auto nuls = [](std::string bytes, int count, size_t parity) {
    for (int k = 0; k < count; ++k) {
      bytes += std::string(200, 'x');
      if (bytes.size() % 2 != parity) bytes += 'x';
      bytes += '\0';
    }
    return bytes;
  };
  const std::string legacy = "-- caf\xE9\r\n";
  const struct {
    const char* name;
    std::string bytes;
    Form form;
  } cases[] = {
      {"UTF-16LE", Utf16(script, false), Form::Utf16LE},
      {"UTF-16BE", Utf16(script, true), Form::Utf16BE},
      {"sixteen NULs at odd offsets", nuls(legacy, 16, 1), Form::Utf16LE},
      {"fifteen NULs at odd offsets", nuls(legacy, 15, 1), Form::Windows1252},
      {"NULs at both offsets", nuls(nuls(legacy, 16, 1), 16, 0) + "x", Form::Windows1252},
      {"NULs and an odd length", nuls(legacy, 16, 1) + "x", Form::Windows1252},
      {"NULs and a lone surrogate", nuls(legacy, 16, 1) + "x\xD8", Form::Windows1252},
      {"NULs in valid UTF-8", nuls("-- caf\xC3\xA9\r\n", 16, 1), Form::Utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextDecoding decoding = DecideTextDecoding(c.bytes);
    EXPECT_EQ(decoding.form, c.form);
    EXPECT_FALSE(decoding.notText);
    bool bigEndian = false;
    EXPECT_EQ(IsUnmarkedUtf16(c.bytes, bigEndian), c.form == Form::Utf16LE || c.form == Form::Utf16BE);
    EXPECT_EQ(bigEndian, c.form == Form::Utf16BE);
    const DecodingNotice notice = NoticeOfDecoding(decoding, U"f.sql");
    EXPECT_EQ(notice.line.empty(), c.form == Form::Utf8);
    EXPECT_EQ(notice.level, 0);
  }
  EXPECT_EQ(DecodeBytes(Utf16(script, false)), Text(script.begin(), script.end()));
}
