/*
 * Checks examples that stand apart from the object they belong to, in blocks from ##EX_BEGIN to
 * ##EX_END with the object's name before ^^ and the example after it. The object must already be
 * in the model when its block is read, so tests either run a creating batch first or add the
 * object by hand and call ProcessSoloExamples directly. The last test covers the clean-up of the
 * example text alone.
 */
#include <gtest/gtest.h>

#include "engine/analysis/descriptions/FormatExamples.h"
#include "engine/analysis/descriptions/DescriptionReaders.h"
#include "engine/support/Masking.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

class SoloExamplesTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetLogMask(4);
    Settings().ParseProcs = true;
  }
  void TearDown() override {
    SetLogMask(0);
    AnalysisTest::TearDown();
  }
  void Batch(const char* sql) { ProcessOneBatch(sql); }
};

TEST_F(SoloExamplesTest, ALaterBatchAddsToTheExampleOfTheNamedObject) {
  Batch(" create procedure dbo.p @a int as select @a");
  Batch(" /* ##EX_BEGIN dbo.p ^^ exec dbo.p 1 ##EX_END */");
  const ProcDetailPtr p = Procedures().Find(T("dbo.p"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Example, T("exec dbo.p 1"));
  // The name without its owner still reaches dbo.p, and the new text is appended after one blank.
  // The comment dashes before ##EX_END do not get into the example.
  Batch(" -- ##EX_BEGIN p ^^ exec p 2\r\n-- ##EX_END\r\n");
  EXPECT_EQ(p->Example, T("exec dbo.p 1 exec p 2"));
}

TEST_F(SoloExamplesTest, AnUnknownObjectIsLogged) {
  ProcessSoloExamples(Ctx(), T(" /* ##EX_BEGIN x ^^ select 1 ##EX_END */"));
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      T("Attempt to process a solo example for object [x] failed.  The object was not found to have "
                        "been previously processed, and will not be added.")),
            lines.end());
}

TEST_F(SoloExamplesTest, EachKindIsSearchedAndBlocksWithoutNameOrEndAreSkipped) {
  Run().Model.Current.DocumentedTables->Add(T("t"), {}, true, 0);
  Run().Model.Current.DocumentedViews->Add(T("v"));
  Run().Engine->UDTs().Add(T("ty"));
  // The fourth block has no ^^ and the fifth no end mark. The fifth names t, whose example must
  // stay "a".
  ProcessSoloExamples(Ctx(), T(" /* ##EX_BEGIN t ^^ a ##EX_END ##EX_BEGIN [dbo].[v] ^^ b ##EX_END "
                               "##EX_BEGIN ty ^^ c ##EX_END ##EX_BEGIN no name ##EX_END ##EX_BEGIN t ^^ open */"));
  EXPECT_EQ(Run().Model.Current.DocumentedTables->Find(T("t"))->Example, T("a"));
  EXPECT_EQ(Run().Model.Current.DocumentedViews->Find(T("v"))->Example, T("b"));
  EXPECT_EQ(Run().Engine->UDTs().Find(T("ty"))->Example, T("c"));
}

// The text has 20000 opening marks and no end mark, about 260000 characters. The test asks only
// that the call returns.
TEST_F(SoloExamplesTest, ManyOpenBlocksEnd) {
  Text comments;
  for (int i = 0; i < 20000; ++i) comments += U"##EX_BEGIN x ";
  ProcessSoloExamples(Ctx(), comments);
  SUCCEED();
}

TEST(FormatExamplesTest, LinesAreJoinedAndMasksAreUndone) {
  // The masked literal comes back as 'x', and the line break goes without leaving a blank before
  // the comma.
  Text example = T("exec p ") + MaskSingleQuotes(U"'x'") + T("\r\n, 2");
  FormatExamples(example);
  EXPECT_EQ(example, T("exec p 'x', 2"));
}

}  // namespace
}  // namespace fendrake
