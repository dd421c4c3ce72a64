/*
 * Checks how page names are derived from an object's page name and joined to the destination
 * folder, by comparing plain strings; no file is written.
 */
#include <gtest/gtest.h>

#include "engine/run/output/PageNames.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {
namespace {

using platform::T;

TEST(PageNamesTest, SidePagesKeepTheObjectPageNameWhole) {
  EXPECT_EQ(ExamplePageName(T("1_12.html")), T("1_12.html_EX.html"));
  EXPECT_EQ(SourcePageName(T("1_12.html")), T("1_12.html_src.html"));
  EXPECT_EQ(PageKeyOfPageName(T("1_12.html")), T("1_12"));
  EXPECT_EQ(PageKeyOfPageName(T("2_1_6_3.html")), T("2_1_6_3"));
  EXPECT_EQ(PageKeyOfPageName(T("nodot")), T("nodot"));
}

// Separators in a name become underscores, so "../../etc/passwd" cannot climb. A bare ".." has
// none, so its dots are replaced instead.
TEST(PageNamesTest, PagePathsStayInTheDestinationFolder) {
  HTMLGenerator generator;
  generator.Settings().DestinationPath = T("/out");
  EXPECT_EQ(PagePath(generator, T("1_12.html")), T("/out/1_12.html"));
  EXPECT_EQ(PagePath(generator, T("../../etc/passwd")), T("/out/.._.._etc_passwd"));
  EXPECT_EQ(PagePath(generator, T("..")), T("/out/__"));
  EXPECT_EQ(PagePath(generator, T("a\\b")), T("/out/a_b"));
  // In the separator style of the folder as given.
  generator.Settings().DestinationPath = T("/out/");
  // The separator already at the end of the folder is not doubled.
  EXPECT_EQ(PagePath(generator, T("1_12.html")), T("/out/1_12.html"));
  generator.Settings().DestinationPath = T("C:\\out");
  EXPECT_EQ(PagePath(generator, T("1_12.html")), T("C:\\out\\1_12.html"));
}

}  // namespace
}  // namespace fendrake
