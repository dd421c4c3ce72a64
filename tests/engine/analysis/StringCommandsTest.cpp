/*
 * Checks the masking of SQL keywords inside string literals, which keeps later tests of a batch
 * from taking quoted text for code. The first letter of a keyword is swapped for a placeholder, so
 * the length stays the same and UnmaskLetters can restore the text.
 */
#include <gtest/gtest.h>

#include "engine/analysis/BatchTests.h"
#include "engine/analysis/StringCommands.h"
#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "tests/engine/support/EngineLogCapture.h"

namespace fendrake {
namespace {

using platform::T;

class HideStringCommandsTest : public testing::EngineLogCapture {};

TEST_F(HideStringCommandsTest, KeywordsInsideLiteralsLoseTheirFirstLetter) {
  Text batch = T("select 'the create procedure section' as x");
  HideStringCommands(batch, T("f.sql"));
  EXPECT_EQ(batch[0], U's');
  EXPECT_EQ(batch[batch.find(U"reate")- 1], kCode183);
  EXPECT_FALSE(IsProcedureBatch(batch));
  UnmaskLetters(batch);
  EXPECT_EQ(batch, T("select 'the create procedure section' as x"));
}

// Upper and lower case have placeholders of their own, since unmasking must bring back the letter
// as it was written.
TEST_F(HideStringCommandsTest, LetterCaseDecidesThePlaceholder) {
  Text batch = T("exec ('CREATE PROCEDURE p AS SELECT 1 BEGIN END')");
  SetLogMask(2);
  HideStringCommands(batch, T("f.sql"));
  SetLogMask(0);
  EXPECT_EQ(batch[0], U'e');  // outside the literal
  EXPECT_NE(batch.find(Text(1, kCode181) + T("REATE")), Text::npos);
  EXPECT_NE(batch.find(Text(1, kCode182) + T("ELECT")), Text::npos);
  EXPECT_NE(batch.find(Text(1, kCode197) + T("EGIN")), Text::npos);
  EXPECT_NE(batch.find(Text(1, kCode195) + T("ND")), Text::npos);
  const std::string log = LogText();
  // The offset counts from 0: the C of CREATE follows the seven characters "exec ('".
  EXPECT_NE(log.find("Located potential dynamic create at batch offset of [7] in file [f.sql]."), std::string::npos);
  EXPECT_NE(log.find("Located potential dynamic BEGIN at batch offset of ["), std::string::npos);
}

// The literal here holds no keyword, so not one character may change.
TEST_F(HideStringCommandsTest, CodeOutsideLiteralsIsUntouched) {
  const Text original = T("create procedure p as if 1=1 begin select 'x' end");
  Text batch = original;
  HideStringCommands(batch, T("f.sql"));
  EXPECT_EQ(batch, original);
}

}  // namespace
}  // namespace fendrake
