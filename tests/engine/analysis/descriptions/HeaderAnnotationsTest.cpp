/*
 * Checks how ##OV and ##NOV markers in a comment text combine with the override flag passed in,
 * and how a page header is chosen from ##PH lines, a ##PH_BEGIN block, the header held before and
 * the project's header. The marker tests call OverrideMarker directly and need no fixture. The
 * header tests run on the analysis fixture, because GetPageHeaderHelp takes its context and can
 * fall back on the run's state.
 */
#include <gtest/gtest.h>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/support/RegExpObject.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

TEST(OverrideMarkerTest, OverrideAndItsUndoing) {
  EXPECT_TRUE(OverrideMarker(T("-- ##OV"), false));
  EXPECT_TRUE(OverrideMarker(T("-- ##ov\r\n"), false));
  EXPECT_FALSE(OverrideMarker(T("-- ##OV ##NOV"), false));
  EXPECT_FALSE(OverrideMarker(T("-- nothing"), false));
  EXPECT_FALSE(OverrideMarker(T("-- ##OVER"), false));
  EXPECT_TRUE(OverrideMarker(T("-- nothing"), true));
  EXPECT_FALSE(OverrideMarker(T("-- ##NOV"), true));
}

// The markers are read without a pattern; the answers are those of the
// patterns «##NOV\b» and «##OV\b» (ASCII case folding and word characters).
TEST(OverrideMarkerTest, ReadsTheMarkersAsThePatternsDo) {
  // Most texts probe the end of the marker: a digit, an underscore or an ASCII letter after it
  // spoils the match, while a letter such as é is no word character, so the ##Ov before it still
  // counts.
  const char32_t* const texts[] = {
      U"", U"##", U"#", U"##O", U"##ov", U"x##OV_", U"##ov1", U"##Ov\u00E9", U"##oV-", U"###OV",
      U"##NOV", U"##nov2 ##ov", U"##no ##OV\n", U"##\u212Aov ##NOVx", U"#NOV ##N0V", U"a ##OV ##nov\t",
      U"## OV", U"##OV\u0131", U"##ovx ##OVy ##Ov.", U"##ı ##ºov ##nov",
  };
  for (const char32_t* text : texts) {
    const bool notOverridden = TestPattern(U"##NOV\\b", text);
    const bool overridden = TestPattern(U"##OV\\b", text);
    // With false passed in, the answer needs ##OV and no ##NOV; with true, only ##NOV can change
    // it.
    EXPECT_EQ(OverrideMarker(text, false), !notOverridden && overridden) << platform::ToUtf8(text);
    EXPECT_EQ(OverrideMarker(text, true), !notOverridden) << platform::ToUtf8(text);
  }
}

class PageHeaderTest : public testing::AnalysisTest {};

TEST_F(PageHeaderTest, HeaderLinesAreJoinedAfterABlank) {
  const Text comments = T(" \r\n-- ##PH first \r\n-- ##PH second \r\n");
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), comments, T("old")), T(" first second"));
}

TEST_F(PageHeaderTest, AnEmptyHeaderLineTakesNothingFromTheNextLine) {
  // Reading past the line end after the first ##PH would bring in "-- not a header". The empty
  // line adds not even a blank, so the result is " real" with one blank in front.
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
  // The project's header is set for both calls, so "mine" shows that an old header goes before it.
  Run().State.ProjectPageHeader = T("project");
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), T(" \r\n-- nothing"), T("mine")), T("mine"));
  EXPECT_EQ(GetPageHeaderHelp(Ctx(), T(" \r\n-- nothing"), T("")), T("project"));
}

}  // namespace
}  // namespace fendrake
