/*
 * Formats report items and captions through a fresh formatter in each test, converts the result to
 * UTF-8 and compares it with the whole literal, so a changed blank, quote or attribute order
 * fails. No state passes between tests. Where captions are loaded, the defaults are read first,
 * because loading changes the formatter for every later read.
 */
#include <gtest/gtest.h>

#include "FormatterTestSupport.h"
#include "formatter/RDL.h"
#include "formatter/TypeName.h"

namespace vossary {
namespace {

using platform::T;
using platform::Text;
using testing::FreshCaptions;
using testing::Section;
using testing::U8;

// Builds the expected row around a fixed name "n" and description "t", so callers must format
// exactly those two. An empty typeCell leaves a cell that holds just the &nbsp;.
std::string ItemRow(const std::string& typeCell) {
  return " <tr valign='top'>  <td class='clsTableBorderKey'>n&nbsp;</td>  <td nowrap "
         "class='clsTableBorderDataType'>" +
         typeCell + "&nbsp;</td>  <td class='clsTableBorder'>t&nbsp;</td>  </tr> ";
}

TEST(RDLFormatter, ItemRowShowsTheCaptionOfItsType) {
  RDL rdl(FreshCaptions());
  // The last three types, 0, 13 and -1, have no caption and must still give a complete row with an
  // empty type cell.
  const struct {
    int type;
    const char* caption;
  } cases[] = {{7, "Textbox"},   {1, "Chart"},     {9, "Sub-report"},
               {12, "Parameter valid value"}, {0, ""}, {13, ""}, {-1, ""}};
  for (const auto& c : cases) {
    Text output;
    rdl.ItemRow(T("n"), T("t"), c.type, output);
    EXPECT_EQ(U8(output), ItemRow(c.caption)) << c.type;
  }
}

TEST(RDLFormatter, HeaderHoldsDescriptionOnlyWhenGiven) {
  RDL rdl(FreshCaptions());
  // The third argument is not empty here, yet without a description nothing of it may reach the
  // markup.
  EXPECT_EQ(U8(rdl.Header(T("DS"), T(""), T(" ignored"))),
            "<blockquote ><p class='clsSectionHeader'>DS </p></blockquote>");
  EXPECT_EQ(U8(rdl.Header(T("DS"), T("d"), T(""))),
            "<blockquote ><p class='clsSectionHeader'>DS </p><p "
            "class='clsObjectDescription'>d&nbsp;</p></blockquote>");
}

TEST(RDLFormatter, ItemListAndSectionsNest) {
  RDL rdl(FreshCaptions());
  // Title ends its text with &nbsp;, where Header above ends the same kind of paragraph with a
  // plain blank.
  EXPECT_EQ(U8(rdl.Title(T("Report"), T(""))), "<p class='clsSectionHeader'>Report&nbsp;</p>");
  EXPECT_EQ(U8(rdl.ItemHeader()),
            "<blockquote> <table border='0' cellpadding='3' cellspacing='0' width='100%' "
            "summary='Used in: '>  <colgroup> <col width='20%'/> <col width='20%'/> <col/> "
            "</colgroup> <tr valign='top'> <td class='clsTableHeader'> Report item "
            "name&nbsp;</td> <td align='center' class='clsTableHeader'> Report type&nbsp;</td> "
            "<td class='clsTableHeader'> Description&nbsp;</td>  </tr> ");
  // One text gathers all four calls, so their order shows in the result. It opens one table block
  // but closes two: the second closing belongs to the block that ItemHeader opened, which was
  // compared separately above.
  Text output;
  rdl.SectionHeader(output);
  rdl.SectionFooter(output);
  rdl.Footer(output);
  rdl.ItemFooter(output);
  EXPECT_EQ(U8(output),
            "<blockquote> <table border='0' cellpadding='0' cellspacing='0' width='90%' "
            "summary='' class='innerBlock'>  <tr valign='top'> <td></td> </tr> "
            "</table></blockquote></table></blockquote>");
}

TEST(RDLFormatter, CaptionsAndLoading) {
  RDL rdl(FreshCaptions());
  EXPECT_EQ(U8(rdl.DataSetName()), "Queries");
  // The trailing blank belongs to the caption, as it does in "Author: " below.
  EXPECT_EQ(U8(rdl.SourceFor()), "Source for query: ");
  EXPECT_EQ(U8(rdl.Author()), "Author: ");
  EXPECT_EQ(U8(rdl.DrillDownReports()), "Drill down reports");
  EXPECT_EQ(U8(rdl.DrillInReports()), "Drill in reports");
  // One key is all upper case and the other all lower, and both must reach their caption. The row
  // for type 7 then shows the loaded text in place of "Textbox".
  rdl.LoadCaptions(Section({{"TEXTBOX", "Textfeld"}, {"usedin", "Verwendet in:"}}));
  Text output;
  rdl.ItemRow(T("n"), T("t"), 7, output);
  EXPECT_EQ(U8(output), ItemRow("Textfeld"));
  EXPECT_EQ(U8(rdl.UsedIn()), "Verwendet in:");
}

TEST(TypeNameFormatter, DefaultsAndLoading) {
  TypeName names;
  const struct {
    const char* name;
    // Filled while the table is built, so it holds the default even though captions are loaded
    // further down.
    Text actual;
    const char* expected;
  } cases[] = {
      {"RDL", names.RDL(), "Reporting Services report"}, {"SeeAlso", names.SeeAlso(), "See also"},
      {"AppliesTo", names.AppliesTo(), "Applies to"},    {"UDF", names.UDF(), "User defined function"},
      {"View", names.View(), "Data view"},               {"CTE", names.CTE(), "Common table expression"},
      {"Triggers", names.Triggers(), "Triggers"},        {"Indices", names.Indices(), "Indices"},
      {"UDT", names.UDT(), "User defined type"},         {"Trigger", names.Trigger(), "Trigger"},
      {"Table", names.Table(), "Table"},                 {"Role", names.Role(), "Database role"},
      {"Generic", names.Generic(), "Generic batch"},     {"Procedure", names.Procedure(), "Stored procedure"},
      {"Message", names.Message(), "System message"},    {"Index", names.Index(), "Index"},
      {"Overview", names.Overview(), "Overview"},        {"ObjectName", names.ObjectName(), "Object"},
      {"Example", names.Example(), "Example"},           {"Examples", names.Examples(), "Examples"},
      {"Synonym", names.Synonym(), "Synonym"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.actual), c.expected) << c.name;
  // A value of one blank counts as no caption, so Procedure keeps its default while ObjectName
  // changes.
  names.LoadCaptions(Section({{"object", "Objekt"}, {"procedure", " "}}));
  EXPECT_EQ(U8(names.ObjectName()), "Objekt");
  EXPECT_EQ(U8(names.Procedure()), "Stored procedure");
}

}  // namespace
}  // namespace vossary
