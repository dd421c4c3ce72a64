#include "engine/support/ParenthesisIndex.h"

#include <gtest/gtest.h>

#include "engine/support/QuotedValues.h"

using namespace fendrake;
using platform::Text;
using platform::TextView;

namespace {

struct Answer {
  size_t Match;
  size_t LastClose;
};

Answer Scan(TextView view, size_t open) {
  Answer answer{};
  answer.Match = FindMatchingClose(view, open, U'(', U')', &answer.LastClose);
  return answer;
}

}  // namespace

// While an index is current, FindMatchingClose answers from it: every "("
// of every view into the text gets the answer a scan of that view gives,
// quoted parentheses, unclosed groups and views that end inside a group
// or inside a literal included.
TEST(ParenthesisIndexTest, AnswersAsAScanOfTheViewDoes) {
  const Text texts[] = {
      U"select (a + (b)) from (select x from t where y in (select 1)) q",
      U"f('(', [a)], \"b(\", 'it''s (') + (g(')') ) x",
      U"((( unclosed (a) ",
      U"a) (b)) ((c)",
      U"(select ' (unclosed literal",
      U"x [bracket ( never closed",
  };
  for (const Text& text : texts) {
    for (size_t from = 0; from < text.size(); ++from) {
      for (size_t to = from + 1; to <= text.size(); ++to) {
        const TextView view = TextView(text).substr(from, to - from);
        for (size_t open = 0; open < view.size(); ++open) {
          if (view[open] != U'(') continue;
          const Answer scanned = Scan(view, open);
          ParenthesisIndex index(text);
          const ParenthesisIndex::Scope scope(index);
          // Asked twice: the second answer comes from what the first read.
          for (int ask = 0; ask < 2; ++ask) {
            const Answer indexed = Scan(view, open);
            EXPECT_EQ(indexed.Match, scanned.Match) << platform::ToUtf8(view) << " at " << open;
            EXPECT_EQ(indexed.LastClose, scanned.LastClose) << platform::ToUtf8(view) << " at " << open;
          }
        }
      }
    }
  }
}

// A text the index was not made for, and braces, are scanned as before;
// the scope ends with its block.
TEST(ParenthesisIndexTest, OtherTextsAndMarksAreScanned) {
  const Text indexed = U"(a)";
  const Text other = U"((b) c)";
  {
    ParenthesisIndex index(indexed);
    const ParenthesisIndex::Scope scope(index);
    EXPECT_EQ(ParenthesisIndex::Current(), &index);
    EXPECT_EQ(FindMatchingClose(other, 0, U'(', U')'), 6u);
    EXPECT_EQ(FindMatchingClose(U"{a{b}}", 0, U'{', U'}'), 5u);
  }
  EXPECT_EQ(ParenthesisIndex::Current(), nullptr);
}
