/*
 * Checks how marks in comments set the override switch and the page header. The header comes from
 * the ##PH lines first, then from a ##PH_BEGIN block, then from the old header, and last from the
 * project's header.
 */
#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "engine/analysis/HeaderAnnotations.h"

namespace fendrake {
namespace {

using platform::T;

// The second argument is the state so far, which stays when the comment has no mark. ##NOV wins
// over ##OV in the same comment, and ##OVER is not a mark.
TEST(OverrideMarkerTest, OverrideAndItsUndoing) {
  EXPECT_TRUE(OverrideMarker(T("-- ##OV"), false));
  EXPECT_TRUE(OverrideMarker(T("-- ##ov\r\n"), false));
  EXPECT_FALSE(OverrideMarker(T("-- ##OV ##NOV"), false));
  EXPECT_FALSE(OverrideMarker(T("-- nothing"), false));
  EXPECT_FALSE(OverrideMarker(T("-- ##OVER"), false));
  EXPECT_TRUE(OverrideMarker(T("-- nothing"), true));
  EXPECT_FALSE(OverrideMarker(T("-- ##NOV"), true));
}

class PageHeaderTest : public testing::AnalysisTest {};

TEST_F(PageHeaderTest, HeaderLinesAreJoinedAfterABlank) {
  const Text comments = T(" \r\n-- ##PH first \r\n-- ##PH second \r\n");
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), comments, T("old")), T(" first second"));
}

// An empty ##PH line still counts as a line but adds nothing; it must not run on over the line
// break and take "-- not a header" as its text.
TEST_F(PageHeaderTest, AnEmptyHeaderLineTakesNothingFromTheNextLine) {
  const Text comments = T(" \r\n-- ##PH \r\n-- not a header \r\n-- ##PH real \r\n");
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), comments, T("")), T(" real"));
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), T(" \r\n/* ##PH */"), T("")), T(""));
}

TEST_F(PageHeaderTest, BlockGivesTheHeaderWhenThereAreNoLines) {
  const Text comments = T(" \r\n/* ##PH_BEGIN the block ##PH_END */");
  EXPECT_NE(GetPageHeaderHelp(Ctx(), comments, T("old")).find(T("the block")), Text::npos);
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), comments, T("old")).find(T("old")), Text::npos);
}

TEST_F(PageHeaderTest, WithoutLinesTheOldHeaderOrTheProjectHeaderStays) {
  Run().State.ProjectPageHeader = T("project");
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), T(" \r\n-- nothing"), T("mine")), T("mine"));
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), T(" \r\n-- nothing"), T("")), T("project"));
}

}  // namespace
}  // namespace fendrake
