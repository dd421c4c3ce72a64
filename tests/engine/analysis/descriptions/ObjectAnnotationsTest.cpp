/*
 * Checks the annotations that act on a single object: its icon number, its exclude mark and its
 * filing under custom sections. The section tests first fill CustomSections, then call
 * AddToAppliesToGroups or AddAppliesToHelp, and read the entries back from CustomGroupData by
 * section key. A path written with ^^ between its steps is found under a key with two underscores
 * there, so A^^B is filed under A__B.
 */
#include <gtest/gtest.h>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/descriptions/ObjectAnnotations.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// Rounding comes before the range test: 42.5 becomes 42 and is accepted. Ties go to the even
// neighbour, so 1.5 and 2.5 both give 2. Text that is no number, a value too large such as 1e400
// and a result outside the range leave the icon as it was.
TEST(SetIconIndexTest, RoundsToEvenAndKeepsOnlyOneToFortyTwo) {
  struct Case {
    const char* value;
    int32_t expected;
  };
  // 7 is the icon the object had before.
  const Case cases[] = {{"42.5", 42}, {"1.5", 2}, {"2.5", 2}, {"42", 42}, {" 3 ", 3}, {"43", 7},
                        {"0", 7},     {"word", 7}, {"", 7},   {"-1", 7},  {"1e400", 7}, {"nan", 7}};
  for (const Case& c : cases) {
    ProcDetail proc;
    proc.IconIndex = 7;
    SetIconIndex(T(c.value), proc);
    EXPECT_EQ(proc.IconIndex, c.expected) << c.value;
  }
}

TEST(MarkExcludedTest, SetsExcludeAndIgnoresNoObject) {
  ProcDetail proc;
  MarkExcluded(&proc);
  EXPECT_TRUE(proc.Exclude);
  MarkExcluded(nullptr);
}

class AppliesToTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    // The sections must be there before anything is filed, since a path to a section that does not
    // exist is dropped.
    Run().Model.CustomSections = std::make_shared<TOCSections>();
    for (const char* key : {"A__B", "C", "Sales__Orders", "Reports"}) {
      Run().Model.CustomSections->Add(T(key), T(key), false, 0);
    }
  }
  std::vector<TOCDatumPtr> Group(const char* key) {
    // The group data can still be null when nothing was filed, which counts as an empty group.
    if (!Run().Model.CustomGroupData) return {};
    return Run().Model.CustomGroupData->Item(T(key))->Members();
  }
};

TEST_F(AppliesToTest, ValueWithSeveralPathsFilesUnderEachExistingSection) {
  ProcDetail proc;
  proc.Name = T("dbo.p");
  proc.ObjectType = 1;
  proc.IndexKey = 3;
  proc.IconIndex = 5;
  AddToAppliesToGroups(Ctx(), 1, T("A^^B;C;Missing"), proc);
  ASSERT_EQ(Group("A__B").size(), 1u);
  ASSERT_EQ(Group("C").size(), 1u);
  EXPECT_TRUE(Group("Missing").empty());
  const TOCDatumPtr entry = Group("A__B").front();
  EXPECT_EQ(platform::FromUtf8(entry->Key()), T("dbo.p"));
  // The index key joins object type and index number, 1 and 3 giving 1_3, and the entry's value is
  // the page of that name.
  EXPECT_EQ(platform::FromUtf8(entry->Value()), T("1_3.html"));
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), T("1_3"));
  EXPECT_EQ(entry->IconIndex, 5);
  EXPECT_EQ(entry->ObjectType, 1);
  EXPECT_FALSE(entry->FixedContent);
}

TEST_F(AppliesToTest, EveryAppliesToLineNamesOnePath) {
  const Text comments = T(" \r\n-- ##AT Sales ^^ Orders \r\n-- ##AT Reports \r\n-- ##AT Nowhere \r\n");
  AddAppliesToHelp(Ctx(), comments, T("p"), 1, 0, T("1_9"));
  EXPECT_EQ(Group("Sales__Orders").size(), 1u);
  EXPECT_EQ(Group("Reports").size(), 1u);
  EXPECT_TRUE(Group("Nowhere").empty());
}

TEST_F(AppliesToTest, AnEmptyTagTakesNothingFromTheNextLine) {
  // Reports alone on the next line is an existing section, so a read across the line break would
  // file an entry there and show up.
  AddAppliesToHelp(Ctx(), T(" \r\n-- ##AT \r\nReports \r\n"), T("p"), 1, 0, T("1_9"));
  EXPECT_TRUE(Group("Reports").empty());
  AddAppliesToHelp(Ctx(), T(" \r\n-- ##AT Reports \r\n"), T(""), 1, 0, T("1_9"));
  EXPECT_TRUE(Group("Reports").empty());  // no name, no entry
}

}  // namespace
}  // namespace fendrake
