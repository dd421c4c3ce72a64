// Where the arms of the IF ... ELSE statements of a batch lie.
#include "engine/analysis/statements/ConditionalArms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// Each choice as "if-arm text | else-arm text", the texts cut from the batch.
std::vector<std::string> Arms(const std::string& sql) {
  // Positions refer to the converted text, so the pieces are cut from it and only then turned back
  // to UTF-8.
  const Text text = T(sql);
  std::vector<std::string> arms;
  const ConditionalArms found(text);
  for (const ConditionalChoice& c : found.Choices()) {
    // The two arms touch: ElseStart ends the first and begins the second, and ElseEnd lies just
    // past the last character. A blank before ELSE therefore belongs to the IF arm.
    arms.push_back(platform::ToUtf8(text.substr(c.IfStart, c.ElseStart - c.IfStart)) + "| " +
                   platform::ToUtf8(text.substr(c.ElseStart, c.ElseEnd - c.ElseStart)));
  }
  return arms;
}

class ConditionalArmsTest : public testing::AnalysisTest {};

TEST_F(ConditionalArmsTest, ArmsOfStatementsBlocksAndChains) {
  struct Case {
    const char* sql;
    std::vector<std::string> arms;
  };
  // An ELSE arm takes in its closing semicolon, or else runs up to the next statement with the
  // blank before it. An ELSE IF chain gives one choice per IF, the outer arm covering the rest of
  // the chain, and outer choices come before inner ones. The SELECT of an INSERT belongs to that
  // INSERT and ends no arm.
  const std::vector<Case> cases = {
      {"if @a = 1 set @s = 'x' else set @s = 'y'; exec (@s)", {"if @a = 1 set @s = 'x' | else set @s = 'y';"}},
      {"if @a = 1 set @s = 'x'; else set @s = 'y' exec (@s)", {"if @a = 1 set @s = 'x'; | else set @s = 'y' "}},
      {"if exists (select 1 from t) begin set @s = 'x' end else begin set @s = 'y' end select 1",
       {"if exists (select 1 from t) begin set @s = 'x' end | else begin set @s = 'y' end"}},
      {"if @a = 1 set @s = '1' else if @a = 2 set @s = '2' else set @s = '3' select 1",
       {"if @a = 1 set @s = '1' | else if @a = 2 set @s = '2' else set @s = '3' ",
        "if @a = 2 set @s = '2' | else set @s = '3' "}},
      {"if @a = 1 begin if @b = 1 set @x = 1 else set @x = 2 end else set @x = 3",
       {"if @a = 1 begin if @b = 1 set @x = 1 else set @x = 2 end | else set @x = 3",
        "if @b = 1 set @x = 1 | else set @x = 2 "}},
      {"if @a = 1 insert t select 1 else update t set a = 2 from u where 1 = 1 delete v",
       {"if @a = 1 insert t select 1 | else update t set a = 2 from u where 1 = 1 "}},
      {"begin try if @a = 1 set @x = 1 else begin set @x = 2 end end try begin catch end catch",
       {"if @a = 1 set @x = 1 | else begin set @x = 2 end"}},
      // No arms: CASE ... ELSE, keywords in literals, DROP ... IF EXISTS,
      // an IF without ELSE.
      {"select case when a = 1 then 'x' else 'y' end from t", {}},
      {"set @s = 'if x else y'", {}},
      {"drop table if exists #t else", {}},
      {"if @a = 1 set @x = 1 set @y = 2", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Arms(c.sql), c.arms) << c.sql;
}

TEST_F(ConditionalArmsTest, EnclosingListsTheInnermostFirst) {
  const Text sql = T("if @a = 1 begin if @b = 1 set @x = 1 else set @x = 2 end else set @x = 3 set @y = 4");
  const ConditionalArms arms(sql);
  ASSERT_EQ(arms.Choices().size(), 2u);
  // The numbers are indexes into Choices(). "@x = 2" lies in the ELSE arm of the inner choice 1,
  // which itself lies in the IF arm of the outer choice 0.
  EXPECT_EQ(arms.Enclosing(sql.find(U"@x = 2")), (std::vector<size_t>{1, 0}));
  EXPECT_EQ(arms.Enclosing(sql.find(U"@x = 3")), (std::vector<size_t>{0}));
  // The statement after the last arm is in no choice.
  EXPECT_TRUE(arms.Enclosing(sql.find(U"@y")).empty());
}

TEST_F(ConditionalArmsTest, HostileNestingStaysBounded) {
  Text sql;
  // These blocks are opened and, but for one, never closed, so the nesting is still thousands deep
  // when the text ends.
  for (int i = 0; i < 20000; ++i) sql += T("if @a = 1 begin ");
  sql += T("set @x = 1 end else set @x = 2");
  // Each turn ends in an ELSE that the next turn's IF follows, which makes one long chain with two
  // choices per turn.
  for (int i = 0; i < 20000; ++i) sql += T(" if @b = 1 set @y = 1 else if @c = 1 set @y = 2 else");
  const ConditionalArms arms(sql);
  EXPECT_GT(arms.Choices().size(), 20000u);
  // The choices are still found in great number, but the list for one position is capped at
  // kMaxDepth.
  EXPECT_LE(arms.Enclosing(sql.find(U"@x = 1")).size(), ConditionalArms::kMaxDepth);
}

}  // namespace
}  // namespace fendrake
