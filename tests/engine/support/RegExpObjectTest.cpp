#include "engine/support/RegExpObject.h"

#include "tests/engine/support/EngineLogCapture.h"

using namespace fendrake;

namespace {
class RegExpObjectTest : public fendrake::testing::EngineLogCapture {};
}  // namespace

TEST_F(RegExpObjectTest, MatchesGiveOffsetsAndSubmatches) {
  auto matches = ExecutePattern(U"\\bcreate\\s+proc(edure)?\\s+", U"CREATE PROC a\ncreate  procedure b");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1].FirstIndex, 14u);
  EXPECT_EQ(Submatches(matches[0]), (std::vector<Text>{U""}));
  EXPECT_EQ(Submatches(matches[1]), (std::vector<Text>{U"edure"}));
  EXPECT_TRUE(TestPattern(U"^\\s*go\\s*$", U" GO "));
  EXPECT_EQ(ReplacePattern(U"(\\w+)\\.(\\w+)", U"dbo.t", U"[$1].[$2]"), U"[dbo].[t]");
}

TEST_F(RegExpObjectTest, AMatchLimitHitInTheEngineIsWrittenToTheEngineLog) {
  const Text line = Text(30000, U'a') + U"!";
  EXPECT_TRUE(ExecutePattern(U"(a+)+$", line).empty());
  const std::string log = LogText();
  EXPECT_NE(log.find("match limit"), std::string::npos) << log;
  EXPECT_NE(log.find("(a+)+$"), std::string::npos) << log;
}

TEST_F(RegExpObjectTest, TheFactoryMakesAFreshObject) {
  platform::ProgIdFactory factory;
  RegisterRegExp(factory);
  auto re = factory.Create<RegExp>(U"vbscript.regexp");
  ASSERT_TRUE(re);
  re->Pattern = platform::Text(U"x");
  EXPECT_TRUE(re->Test(U"axb"));
}
