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
  size_t answered = 0;
  for (const Text& text : texts) {
    for (size_t from = 0; from < text.size(); ++from) {
      for (size_t to = from + 1; to <= text.size(); ++to) {
        const TextView view = TextView(text).substr(from, to - from);
        for (size_t open = 0; open < view.size(); ++open) {
          if (view[open] != U'(') continue;
          const Answer scanned = Scan(view, open);
          ParenthesisIndex index(text);
          // Asked twice: the second answer comes from what the first read.
          for (int ask = 0; ask < 2; ++ask) {
            Answer indexed{};
            if (!index.Find(view, open, indexed.Match, indexed.LastClose)) continue;
            ++answered;
            EXPECT_EQ(indexed.Match, scanned.Match) << platform::ToUtf8(view) << " at " << open;
            EXPECT_EQ(indexed.LastClose, scanned.LastClose) << platform::ToUtf8(view) << " at " << open;
          }
        }
      }
    }
  }
  EXPECT_GT(answered, 1000u);
}

// A group that closes far from where it opens, or never: FindMatchingClose
// answers from the index in scope as a scan of the view does.
TEST(ParenthesisIndexTest, FarClosesAreAnsweredAsAScanOfTheViewDoes) {
  const Text far(3000, U'x');
  const Text texts[] = {
      U"exec (" + far + U" (a) ')' " + far + U")",
      U"select ((" + far + U") + (" + far,
      U"x [a(" + far + U"] (" + far + U"] )",
  };
  for (const Text& text : texts) {
    for (size_t from : {size_t{0}, size_t{2}, size_t{6}}) {
      for (size_t to : {text.size(), text.size() - 1, text.size() / 2}) {
        const TextView view = TextView(text).substr(from, to - from);
        for (size_t open = 0; open < view.size(); ++open) {
          if (view[open] != U'(') continue;
          const Answer scanned = Scan(view, open);
          ParenthesisIndex index(text);
          const ParenthesisIndex::Scope scope(index);
          const Answer indexed = Scan(view, open);
          EXPECT_EQ(indexed.Match, scanned.Match) << from << ".." << to << " at " << open;
          EXPECT_EQ(indexed.LastClose, scanned.LastClose) << from << ".." << to << " at " << open;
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

// The first "]" from any place of any view, near or far, is the one a
// search of the view finds, with or without an index in scope.
TEST(ParenthesisIndexTest, FindsTheClosingBracketAsASearchOfTheViewDoes) {
  Text text = U"select [a] from [dbo].[T] where [open ( ";
  text += Text(1500, U'x');
  text += U" ] tail [ never closed ";
  text += Text(1300, U'y');
  const auto check = [&](const char* label) {
    for (size_t from = 0; from < text.size(); from += 29) {
      for (size_t to : {from + 1, from + 40, from + 1400, text.size()}) {
        if (to > text.size()) continue;
        const TextView view = TextView(text).substr(from, to - from);
        for (size_t at = 0; at <= view.size(); at += 13) {
          EXPECT_EQ(FindClosingBracket(view, at), view.find(U']', at)) << label << " " << from << ".." << to << " at " << at;
        }
      }
    }
  };
  check("scanned");
  const IndexedTextScope indexed(text);
  check("indexed");
}

// Scopes nest: while an index of another text is current, a view into the
// text of an outer scope is still answered by that scope's index.
TEST(ParenthesisIndexTest, AnOuterScopeAnswersForItsOwnText) {
  const Text outer = U"exec( x (y) ]";
  const Text inner = U"(z";
  ParenthesisIndex outerIndex(outer);
  const ParenthesisIndex::Scope outerScope(outerIndex);
  {
    ParenthesisIndex innerIndex(inner);
    const ParenthesisIndex::Scope innerScope(innerIndex);
    EXPECT_EQ(ParenthesisIndex::Current(), &innerIndex);
    EXPECT_EQ(ParenthesisIndex::Covering(TextView(outer).substr(4)), &outerIndex);
    EXPECT_EQ(ParenthesisIndex::Covering(inner), &innerIndex);
    EXPECT_EQ(ParenthesisIndex::Covering(U"(unrelated)"), nullptr);
    EXPECT_EQ(FindMatchingClose(TextView(outer).substr(4), 4, U'(', U')'), 6u);
    EXPECT_EQ(FindMatchingClose(TextView(outer).substr(4), 0, U'(', U')'), TextView::npos);
  }
  EXPECT_EQ(ParenthesisIndex::Current(), &outerIndex);
}
