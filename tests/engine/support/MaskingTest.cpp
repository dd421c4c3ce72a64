#include "engine/support/Masking.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/support/Placeholders.h"

using namespace fendrake;
using platform::Text;

namespace {

// «-- "a" /* 'b' */ [c]» with the given parts masked.
Text Sample(bool dashes, bool comments, bool doubles, bool singles, bool brackets = false) {
  Text out;
  out += dashes ? Text{kCode8, kCode8} : Text(U"--");
  out += U' ';
  out += doubles ? kCode6 : U'"';
  out += U'a';
  out += doubles ? kCode6 : U'"';
  out += U' ';
  out += comments ? Text{U'/', kCode7} : Text(U"/*");
  out += U' ';
  out += singles ? kCode5 : U'\'';
  out += U'b';
  out += singles ? kCode5 : U'\'';
  out += U' ';
  out += comments ? Text{kCode7, U'/'} : Text(U"*/");
  out += U' ';
  out += brackets ? kCode19 : U'[';
  out += U"c]";
  return out;
}

}  // namespace

TEST(MaskingTest, EachRoutineMasksItsCharactersAndKeepsTheLength) {
  const Text input = Sample(false, false, false, false);
  struct Case {
    const char* name;
    std::function<Text(platform::TextView)> mask;
    Text expected;
  } cases[] = {
      {"MaskSingleQuotes", MaskSingleQuotes, Sample(false, false, false, true)},
      {"MaskDoubleQuotes", MaskDoubleQuotes, Sample(false, false, true, false)},
      {"MaskBrackets", MaskBrackets, Sample(false, false, false, false, true)},
      {"MaskDashes", MaskDashes, Sample(true, false, false, false)},
      {"MaskBlockComments", MaskBlockComments, Sample(false, true, false, false)},
      {"MaskQuotes", MaskQuotes, Sample(false, false, true, true)},
      {"MaskDashesAndQuotes", MaskDashesAndQuotes, Sample(true, false, true, true)},
      {"MaskBlockCommentsAndSingleQuotes", MaskBlockCommentsAndSingleQuotes, Sample(false, true, false, true)},
      {"MaskBlockCommentsAndDoubleQuotes", MaskBlockCommentsAndDoubleQuotes, Sample(false, true, true, false)},
      {"MaskBlockCommentsAndQuotes", MaskBlockCommentsAndQuotes, Sample(false, true, true, true)},
      {"MaskCommentsAndDoubleQuotes", MaskCommentsAndDoubleQuotes, Sample(true, true, true, false)},
      {"MaskCommentsAndSingleQuotes", MaskCommentsAndSingleQuotes, Sample(true, true, false, true)},
  };
  for (const auto& c : cases) {
    const Text masked = c.mask(input);
    EXPECT_EQ(masked, c.expected) << c.name;
    EXPECT_EQ(masked.size(), input.size()) << c.name;
    EXPECT_EQ(UnmaskText(masked), input) << c.name;
  }
}

TEST(MaskingTest, DashesAndQuotesRoundTrip) {
  const Text input = U"a -- 'b'";
  const Text masked = MaskDashesAndQuotes(input);
  EXPECT_EQ(masked, (Text{U'a', U' ', kCode8, kCode8, U' ', kCode5, U'b', kCode5}));
  EXPECT_EQ(masked.size(), input.size());
  EXPECT_EQ(UnmaskText(masked), input);
}

TEST(MaskingTest, BlockCommentMarkersRoundTrip) {
  const Text masked = MaskBlockComments(U"/* x */");
  EXPECT_EQ(masked, (Text{U'/', kCode7, U' ', U'x', U' ', kCode7, U'/'}));
  EXPECT_EQ(UnmaskText(masked), U"/* x */");
}

TEST(MaskingTest, UnmaskTextRestoresOnlyPairsOfDashPlaceholders) {
  EXPECT_EQ(UnmaskText(Text{U'a', kCode8, U'b'}), (Text{U'a', kCode8, U'b'}));
  EXPECT_EQ(UnmaskText(Text{kCode8, kCode8, kCode8}), (Text{U'-', U'-', kCode8}));
  EXPECT_EQ(MaskDashes(U"---"), (Text{kCode8, kCode8, U'-'}));
  EXPECT_EQ(UnmaskQuotes(Text{kCode5, kCode6, kCode7, kCode19}), (Text{U'\'', U'"', kCode7, kCode19}));
}

// A long text with placeholders in some stretches only, one dash pair cut
// by a stretch's end, and text beyond ASCII in others: each placeholder
// is restored wherever it stands, the rest kept.
TEST(MaskingTest, UnmaskingALongTextRestoresEveryPlaceholderWhereverItStands) {
  Text masked(300, U'x');
  Text plain = masked;
  const auto put = [&](size_t at, char32_t mask, char32_t letter) {
    masked[at] = mask;
    plain[at] = letter;
  };
  put(0, kCode5, U'\'');
  put(63, kCode8, U'-');
  put(64, kCode8, U'-');
  put(127, kCode19, U'[');
  put(130, kCode181, U'C');
  put(191, kCode200, U'l');
  put(192, U'\u00e9', U'\u00e9');
  put(250, U'\u8868', U'\u8868');
  put(299, kCode6, U'"');
  Text text = masked;
  UnmaskTextInPlace(text);
  UnmaskLetters(text);
  EXPECT_EQ(text, plain);
  // A lone dash placeholder at a stretch's end stays.
  Text lone(128, U'y');
  lone[63] = kCode8;
  UnmaskTextInPlace(lone);
  EXPECT_EQ(lone[63], kCode8);
}

TEST(MaskingTest, UnmaskLettersRestoresEveryLetterPlaceholder) {
  Text text = {kCode184, kCode182, kCode183, kCode181, kCode190, kCode189, kCode192, kCode191, kCode187, kCode185,
               kCode188, kCode186, kCode194, kCode193, kCode196, kCode195, kCode198, kCode197, kCode200, kCode199,
               kCode202, kCode201, U' ', kCode5};
  UnmaskLetters(text);
  EXPECT_EQ(text, (Text(U"sScCiIgGuUdDrReEbBlLaA ") + kCode5));
}

// Run-time marks go wherever they stand: first, last, alone, in a row, and
// before, inside and after long stretches without placeholders.
TEST(MaskingTest, DropRunTimeMarksTakesEveryMarkOut) {
  const Text mark(1, kCode23);
  const Text plain(150, U'a');
  const Text cases[] = {Text(),       mark,
                        mark + mark,  plain + mark,
                        mark + plain, plain + mark + plain + mark + mark + plain + kCode5 + mark,
                        plain + U'b', plain.substr(0, 63) + mark + plain.substr(0, 64) + mark};
  for (const Text& text : cases) {
    Text expected;
    for (const char32_t c : text) {
      if (c != kCode23) expected += c;
    }
    Text dropped = text;
    DropRunTimeMarks(dropped);
    EXPECT_EQ(dropped, expected) << text.size();
  }
}

// The XML document is unmasked as it is written, a piece at a time: the
// letters come back and the run-time marks go, wherever the bytes are cut.
TEST(MaskingTest, UnmaskLettersUtf8MatchesUnmaskLettersWhereverTheBytesAreCut) {
  const Text text = Text(U"x") + kCode184 + U"\u00E9" + kCode200 + kCode5 + U"\uE0CB\uE0B4 \U0001F600" + kCode181 +
                   kCode202 + kCode23 + U"f(x)";
  Text expected = text;
  UnmaskLetters(expected);
  DropRunTimeMarks(expected);
  EXPECT_EQ(expected.find(kCode23), Text::npos);
  const std::string whole = platform::ToUtf8(text);
  // Fed in two pieces cut at every byte, as a writer hands them over.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    std::string pending = whole.substr(0, cut);
    std::string out;
    size_t held = UnmaskLettersUtf8(pending);
    out += pending.substr(0, pending.size() - held);
    pending.erase(0, pending.size() - held);
    pending += whole.substr(cut);
    held = UnmaskLettersUtf8(pending);
    EXPECT_EQ(held, 0u) << cut;
    out += pending;
    EXPECT_EQ(out, platform::ToUtf8(expected)) << "cut at " << cut;
  }
}

TEST(MaskingTest, RealLatin1TextSurvivesMaskAndUnmask) {
  // These characters were the placeholders' own codes in the original
  // design and came back from unmasking as letters or quotes.
  const Text input = U"select '\u00C0 \u00B5 \u00B4 \u00D2 \u00B6 \u00B8 \u00C1' -- \u00AA\u00AB\u00D4 \"x\" /* y */ [z]";
  Text back = UnmaskText(MaskCommentsAndSingleQuotes(MaskQuotes(MaskBrackets(input))));
  UnmaskLetters(back);
  EXPECT_EQ(back, input);
  Text letters = input;
  UnmaskLetters(letters);
  EXPECT_EQ(letters, input);
  EXPECT_EQ(UnmaskScriptEscapes(MaskScriptEscapes(input)), input);
}

TEST(MaskingTest, ScriptEscapesRoundTrip) {
  const Text input = U"a\\\\b \\'c\\' \\\"d\\\" \\e";
  const Text masked = MaskScriptEscapes(input);
  EXPECT_EQ(masked, (Text{U'a', U'\\', kCode182, U'b', U' ', U'\\', kCode183, U'c', U'\\', kCode183, U' ', U'\\',
                          kCode181, U'd', U'\\', kCode181, U' ', U'\\', U'e'}));
  EXPECT_EQ(UnmaskScriptEscapes(masked), input);
}

TEST(MaskingTest, IsExactMatchComparesCase) {
  EXPECT_TRUE(IsExactMatch(U"Abc", U"Abc"));
  EXPECT_FALSE(IsExactMatch(U"Abc", U"abc"));
}
