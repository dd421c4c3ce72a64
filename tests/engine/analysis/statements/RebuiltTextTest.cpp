#include "engine/analysis/statements/RebuiltText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/support/ScanText.h"

namespace fendrake {
namespace {

using platform::Text;
using platform::TextView;

Text Written(const RebuiltText& text, size_t room = static_cast<size_t>(-1)) {
  Text out;
  text.WriteTo(out, room);
  return out;
}

// What Ends gives, read from the whole text.
Text EndsOf(TextView text) {
  const TextView trimmed = TrimView(text);
  if (trimmed.size() <= RebuiltText::kEdge) return Text(trimmed);
  return Text(trimmed.substr(0, RebuiltText::kEdge)) + Text(trimmed.substr(trimmed.size() - RebuiltText::kEdge));
}

// Texts joined from stretches (some all blanks) and from one another, at
// random: each writes out as its pieces joined, and tells its ends as the
// whole text does.
TEST(RebuiltTextTest, JoinedTextsWriteOutAndTellTheirEndsAsTheWholeText) {
  const std::vector<Text> stretches = {U"'", U"N'.'", U"   ", U" ", U"'[x].' + ", U"QUOTENAME(@t)", U" + ",
                                       U"abcdefghijklmnop", U".'", U"  a  ", U"@v"};
  std::mt19937 random(7);
  std::vector<std::pair<RebuiltText, Text>> made;
  for (int round = 0; round < 3000; ++round) {
    RebuiltText::Builder builder;
    Text expected;
    const int pieces = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < pieces; ++i) {
      if (!made.empty() && random() % 2 == 0) {
        const auto& [text, whole] = made[random() % made.size()];
        builder.Append(text);
        expected += whole;
      } else {
        const Text& stretch = stretches[random() % stretches.size()];
        builder.Append(stretch);
        expected += stretch;
      }
    }
    RebuiltText text = builder.Done();
    ASSERT_EQ(text.size(), expected.size());
    ASSERT_EQ(Written(text), expected);
    ASSERT_EQ(text.Ends(), EndsOf(expected)) << platform::ToUtf8(expected);
    if (expected.size() < 2000) made.emplace_back(std::move(text), std::move(expected));
  }
}

// Writing stops before the first piece that does not fit.
TEST(RebuiltTextTest, WritingOutStopsAtTheFirstPieceThatDoesNotFit) {
  RebuiltText::Builder inner;
  inner.Append(U"abc");
  inner.Append(U"defg");
  const RebuiltText shared = inner.Done();
  RebuiltText::Builder outer;
  outer.Append(shared);
  outer.Append(U"hi");
  const RebuiltText text = outer.Done();
  Text out;
  EXPECT_TRUE(text.WriteTo(out, 9));
  EXPECT_EQ(out, U"abcdefghi");
  out.clear();
  EXPECT_FALSE(text.WriteTo(out, 8));
  EXPECT_EQ(out, U"abcdefg");
  out.clear();
  EXPECT_FALSE(text.WriteTo(out, 5));
  EXPECT_EQ(out, U"abc");
  EXPECT_FALSE(text.WriteTo(out, 0));
  EXPECT_TRUE(RebuiltText().WriteTo(out, 0));
}

// A chain as long as a script's assignments is written out without
// recursion, and a text that doubles at every step tells a length that
// stops growing, without being written.
TEST(RebuiltTextTest, LongChainsAndDoublingTexts) {
  RebuiltText chain;
  for (int i = 0; i < 200000; ++i) {
    RebuiltText::Builder link;
    link.Append(chain);
    link.Append(U"x");
    chain = link.Done();
  }
  EXPECT_EQ(Written(chain), Text(200000, U'x'));
  EXPECT_EQ(chain.Ends(), Text(16, U'x'));

  RebuiltText doubled = [] {
    RebuiltText::Builder start;
    start.Append(U"ab");
    return start.Done();
  }();
  for (int i = 0; i < 200; ++i) {
    RebuiltText::Builder twice;
    twice.Append(doubled);
    twice.Append(doubled);
    doubled = twice.Done();
  }
  EXPECT_GT(doubled.size(), size_t{1} << 59);
  EXPECT_EQ(doubled.Ends(), U"abababababababab");
  EXPECT_EQ(Written(doubled, 7), U"ababab");
}

}  // namespace
}  // namespace fendrake
