/*
 * Compares the HTML fragments of the formatters for columns, constraints, indexes, parameters,
 * result sets and triggers with literal markup. A formatter is built on a fresh caption set and
 * called directly, without General in between. Fragments come in two styles: titles, headers and
 * footers are returned, while rows are appended to a Text that the caller passes in. For a table,
 * a caller takes the header, then the rows, then the footer, and in some classes Title comes first
 * because the header reuses its text as the summary. Blanks between tags are part of the
 * comparison.
 */
#include <gtest/gtest.h>

#include "FormatterTestSupport.h"
#include "formatter/Column.h"
#include "formatter/Constraint.h"
#include "formatter/Index.h"
#include "formatter/Parameter.h"
#include "formatter/ResultSet.h"
#include "formatter/Trigger.h"

namespace vossary {
namespace {

using platform::T;
using platform::Text;
using testing::FreshCaptions;
using testing::Section;
using testing::U8;
// Inside this namespace testing means vossary::testing, not the GoogleTest namespace. This only
// binds a reference and copies nothing, so it does not depend on the string being constructed
// first.
const std::string& kFoot = testing::kCloseTableBlock;
using testing::TableBlock;
using testing::WidthCell;


// The description cell is put together from optional parts, and a part that is present ends in a
// line break: default value first, then identity, then the description. An empty default drops its
// label too, instead of showing an empty value.
TEST(ColumnFormatter, RowsAreExact) {
  Column column(FreshCaptions());
  const struct {
    const char* name;
    const char* defaultValue;
    bool identity;
    const char* lastCell;
  } cases[] = {
      {"default and identity", "0", true,
       "Default value: <i>0</i><br/>Column has identity seed value of 1 with a step value of "
       "1.<br/>d"},
      {"nothing but the description", "", false, "d"},
      {"identity only", "", true,
       "Column has identity seed value of 1 with a step value of 1.<br/>d"},
  };
  for (const auto& c : cases) {
    // Starts with text already in it, so a row that assigned to the output instead of appending
    // would lose the marker and fail.
    Text output = T("<x>");
    // The seed and step of 1 are passed in all three cases but are printed only when the identity
    // flag is set.
    column.TSQLRow(T("id"), T("int"), false, T(c.defaultValue), T("d"), c.identity, 1, 1, output);
    EXPECT_EQ(U8(output),
              std::string("<x> <tr valign='top'>  <td class='clsTableBorderKey'>id&nbsp;</td>  "
                          "<td nowrap class='clsTableBorderDataType'>int&nbsp;</td> <td "
                          "align='center' class='clsTableBorder'> No </td>  <td "
                          "class='clsTableBorder'>") +
                  c.lastCell + "&nbsp;</td>  </tr> ")
        << c.name;
  }
}

// Same arguments as the first case above, with the full row spelled out and the output empty at
// the start, so the leading blank is seen to belong to the row itself.
TEST(ColumnFormatter, GoldenRowFromTheIssue) {
  Column column(FreshCaptions());
  Text output;
  column.TSQLRow(T("id"), T("int"), false, T("0"), T("d"), true, 1, 1, output);
  EXPECT_EQ(U8(output),
            " <tr valign='top'>  <td class='clsTableBorderKey'>id&nbsp;</td>  <td nowrap "
            "class='clsTableBorderDataType'>int&nbsp;</td> <td align='center' "
            "class='clsTableBorder'> No </td>  <td class='clsTableBorder'>Default value: "
            "<i>0</i><br/>Column has identity seed value of 1 with a step value of 1.<br/>d&nbsp;</td>"
            "  </tr> ");
}

// The last col has no width, so the browser gives the description what is left: 100 - 20 - 17 - 10
// = 53 percent of the table. The caption Columns serves both as the heading and as the summary.
TEST(ColumnFormatter, TitleHeaderFooter) {
  Column column(FreshCaptions());
  EXPECT_EQ(U8(column.Title(T(""))), "<p class='clsSectionHeader'>Columns&nbsp;</p>");
  EXPECT_EQ(U8(column.Header(T(""))),
            TableBlock("Columns") +
                "<colgroup> <col width='20%'> <col width='17%'> <col width='10%'> <col> "
                "</colgroup> <tr valign='top'> <td class='clsTableHeader'> Name&nbsp;</td> <td "
                "class='clsTableHeader'> Data type&nbsp;</td> <td align='center' "
                "class='clsTableHeader'> Nullable&nbsp;</td> <td class='clsTableHeader'> "
                "Description&nbsp;</td>  </tr> ");
  EXPECT_EQ(U8(column.Footer()), kFoot);
}

TEST(ConstraintFormatter, RowsAndHeader) {
  Constraint constraint(FreshCaptions());
  Text output;
  constraint.Row(T("CK_x"), T(""), T(""), T(""), T(""), T("d"), output);
  EXPECT_EQ(U8(output),
            " <tr valign='top'>  <td class='clsTableBorderKey'>CK_x&nbsp;</td>  <td nowrap "
            "class='clsTableBorderDataType'>Unknown&nbsp;</td>  <td "
            "class='clsTableBorderKey'>N/A&nbsp;</td>  <td class='clsTableBorder'>d&nbsp;</td>  "
            "</tr> ");
  // Row appends, so the first row must go before the output is used for the second.
  output.clear();
  constraint.Row(T("FK_x"), T("FOREIGN KEY"), T("a, b"), T("v"), T("dbo.T"), T("d"), output);
  EXPECT_NE(U8(output).find(" <td class='clsTableBorder'>Value: <i>v</i><br/>Referenced table: "
                            "<i>dbo.T</i><br/>d&nbsp;</td> "),
            std::string::npos);
  EXPECT_EQ(U8(constraint.Header(T(""))),
            TableBlock("Constraints") +
                "<colgroup> <col width='20%'> <col width='15%'> <col width='15%'> <col> "
                "</colgroup> <tr valign='top'> <td class='clsTableHeader'> Name&nbsp;</td> <td "
                "class='clsTableHeader'> Type&nbsp;</td> <td class='clsTableHeader'> "
                "Columns&nbsp;</td> <td class='clsTableHeader'> Description&nbsp;</td>  </tr> ");
}

// Loads two keys with similar names, name and na. The Columns header was not in the section and
// must stay, and the text for na appears only because Row is given an empty column list.
TEST(ConstraintFormatter, SectionKeysChangeOnlyTheirOwnCaption) {
  Constraint constraint(FreshCaptions());
  constraint.LoadCaptions(Section({{"name", "Bezeichnung"}, {"na", "k. A."}}));
  std::string header = U8(constraint.Header(T("")));
  EXPECT_NE(header.find("> Bezeichnung&nbsp;"), std::string::npos);
  EXPECT_NE(header.find("> Columns&nbsp;"), std::string::npos);
  Text output;
  constraint.Row(T("c"), T("CHECK"), T(""), T(""), T(""), T(""), output);
  EXPECT_NE(U8(output).find("k. A.&nbsp;"), std::string::npos);
}

// The last flag decides whether there is an XML column at all, and the flag before it supplies the
// value. The first call passes true for the value and still shows no such column. With the column
// the widths go from 50, 25, 25 to 40, 20, 20, 20, so both add up to 100.
TEST(IndexFormatter, PropertiesWithAndWithoutXml) {
  Index index(FreshCaptions());
  const std::string head = "<p class='clsSectionHeader'>Details&nbsp;</p>" + TableBlock("Details");
  EXPECT_EQ(U8(index.Properties(T("Table"), T("dbo.T"), true, false, true, false)),
            head +
                "<colgroup> <col width='50%'>  <col width='25%'> <col width='25%'> </colgroup> "
                "<tr valign='top'> <td class='clsTableHeader'> Table&nbsp;</td> <td "
                "align='center' class='clsTableHeader'> Unique&nbsp;</td> <td align='center' "
                "class='clsTableHeader'> Clustered&nbsp;</td>  </tr>  <tr valign='top'>  <td "
                "class='clsTableBorderKey'>dbo.T&nbsp;</td> <td align='center' "
                "class='clsTableBorder'> Yes </td> <td align='center' class='clsTableBorder'> No "
                "</td>  </tr> " +
                kFoot);
  std::string withXml = U8(index.Properties(T("Table"), T("dbo.T"), true, false, true, true));
  EXPECT_NE(withXml.find("<colgroup> <col width='40%'> <col width='20%'>  <col width='20%'> <col "
                         "width='20%'>  </colgroup>"),
            std::string::npos);
  EXPECT_NE(withXml.find("class='clsTableHeader'> XML&nbsp;</td>  </tr> "), std::string::npos);
  // Checks the neighbouring cells together: No for clustered directly followed by Yes for XML and
  // the end of the row, which fixes the order as well as the values.
  EXPECT_NE(withXml.find("> No </td> <td align='center' class='clsTableBorder'> Yes </td>  </tr> "),
            std::string::npos);
}

// The column list sets its widths on the header cells, 22 and 68 percent, and has no colgroup,
// unlike the table from Properties. Both tables open the same way, so Footer and ColumnFooter
// return the same closing markup.
TEST(IndexFormatter, ColumnListAndCaptions) {
  Index index(FreshCaptions());
  EXPECT_EQ(U8(index.OnName()), " on ");
  EXPECT_EQ(U8(index.Clustered()), "Clustered");
  EXPECT_EQ(U8(index.NonClustered()), "Non clustered");
  EXPECT_EQ(U8(index.Title(T(""))), "<p class='clsSectionHeader'>Columns&nbsp;</p>");
  EXPECT_EQ(U8(index.ColumnHeader(T(""))),
            TableBlock("Columns") +
                " <tr valign='top'> <td class='clsTableHeader' width='22%'> Column&nbsp;</td> <td "
                "class='clsTableHeader' width='68%'> Description&nbsp;</td>  </tr> ");
  Text output;
  index.ColumnRow(T("a"), T("b"), output);
  EXPECT_EQ(U8(output),
            " <tr valign='top'>  <td class='clsTableBorderKey'>a&nbsp;</td>  <td "
            "class='clsTableBorder'>b&nbsp;</td>  </tr> ");
  EXPECT_EQ(U8(index.Footer()), kFoot);
  EXPECT_EQ(U8(index.ColumnFooter()), kFoot);
}

// With all flags off, only the name and description columns remain and the table is 90 percent
// wide; with all on there are five columns at 100 percent, and the name column shrinks from 22 to
// 20. The first summary is empty because Title has not been called yet.
TEST(ParameterFormatter, HeaderColumnsFollowTheFlags) {
  Parameter parameter(FreshCaptions());
  EXPECT_EQ(U8(parameter.Header(false, false, false, false, T("Variable"), T(""))),
            TableBlock("") +
                " <colgroup> <col width='22%'/>  <col/> </colgroup>  <tr valign='top'> <td "
                "class='clsTableHeader'> Variable&nbsp;</td> <td class='clsTableHeader'> "
                "Description&nbsp;</td>  </tr> ");
  // Has to precede the next Header, which takes its summary from the text stored here.
  parameter.Title(T("Parameters"), T(""));
  EXPECT_EQ(U8(parameter.Header(true, true, true, true, T("Variable"), T(""))),
            TableBlock("Parameters", "100%") +
                " <colgroup> <col width='20%'/>  <col width='20%'/>  <col width='12%'/>  <col "
                "width='10%'/>  <col/> </colgroup>  <tr valign='top'> <td class='clsTableHeader'> "
                "Variable&nbsp;</td> <td class='clsTableHeader'> Data Type&nbsp;</td> <td "
                "align='center' class='clsTableHeader'> Required&nbsp;</td> <td align='center' "
                "class='clsTableHeader'> Output&nbsp;</td> <td class='clsTableHeader'> "
                "Description&nbsp;</td>  </tr> ");
}

// A row must be given the same column choices as its header, or the cells no longer line up. The
// second call still passes true for required, but with the column flags off neither that nor the
// data type leaves a cell.
TEST(ParameterFormatter, RowAndDescription) {
  Parameter parameter(FreshCaptions());
  Text output;
  parameter.Row(T("@a"), T("int"), true, false, T("5"), T("d"), true, true, output, true);
  EXPECT_EQ(U8(output),
            " <tr valign='top'>  <td class='clsTableBorderKey'>@a&nbsp;</td>  <td nowrap "
            "class='clsTableBorderDataType'>int&nbsp;</td> <td align='center' "
            "class='clsTableBorder'> Yes </td> <td align='center' class='clsTableBorder'> No "
            "</td>  <td class='clsTableBorder'>Default value: <i>5</i><br/>d&nbsp;</td>  </tr> ");
  output.clear();
  parameter.Row(T("@a"), T("int"), true, false, T(""), T("d"), false, false, output, false);
  EXPECT_EQ(U8(output),
            " <tr valign='top'>  <td class='clsTableBorderKey'>@a&nbsp;</td>  <td "
            "class='clsTableBorder'>d&nbsp;</td>  </tr> ");
  EXPECT_EQ(U8(parameter.Description(T("x"))), "<blockquote>x</blockquote> ");
  // No text means no markup at all, so a caller can append the result without checking and gets no
  // empty block on the page.
  EXPECT_EQ(parameter.Description(T("")), Text());
  EXPECT_EQ(U8(parameter.TitleName()), "Parameters");
  EXPECT_EQ(U8(parameter.VariableName()), "Variable");
  EXPECT_EQ(U8(parameter.Footer()), kFoot);
}

// The first argument decides whether the number is shown: with 1 the heading stays plain even when
// "2" is passed, with 3 it becomes Output Recordset 2. Title and ParameterizedHeader follow the
// same rule, one with markup and the other as bare text.
TEST(ResultSetFormatter, TitlesAndHeaders) {
  ResultSet resultSet(FreshCaptions());
  EXPECT_EQ(U8(resultSet.Title(1, T("1"), T(""))),
            "<p class='clsSectionHeader'>Output Recordset&nbsp;</p>");
  // The summary comes from the Title call just above, so swapping the two would change it.
  EXPECT_EQ(U8(resultSet.Header(false, T(""))),
            TableBlock("Output Recordset") +
                " <tr valign='top'> <td class='clsTableHeader' width='22%'> Column&nbsp;</td> <td "
                "class='clsTableHeader' width='68%'> Description&nbsp;</td>  </tr> ");
  EXPECT_EQ(U8(resultSet.Title(3, T("2"), T(""))),
            "<p class='clsSectionHeader'>Output Recordset 2&nbsp;</p>");
  EXPECT_EQ(U8(resultSet.ParameterizedHeader(3, T("2"))), "Output Recordset 2");
  EXPECT_EQ(U8(resultSet.ParameterizedHeader(1, T("2"))), "Output Recordset");
  // Opens a table without a blockquote around it, and its summary is empty although Title has been
  // called twice by now.
  EXPECT_EQ(U8(resultSet.DataSourceHeader(true, T(""))),
            "<table  border='0' cellpadding='3' cellspacing='0' width='100%' summary=''> "
            " <tr valign='top'> <td class='clsTableHeader' width='22%'> Data source&nbsp;</td> "
            "<td class='clsTableHeader' width='68%'> Description&nbsp;</td>  </tr> ");
}

// The closings differ in what they end: Footer closes table and blockquote, NoDSFooter only the
// blockquote, and CloseTable only the table. A caller has to pick the one that matches what is
// still open, or the page is left with unbalanced tags.
TEST(ResultSetFormatter, ClosingsAndDescription) {
  ResultSet resultSet(FreshCaptions());
  EXPECT_EQ(U8(resultSet.Footer()), kFoot);
  EXPECT_EQ(U8(resultSet.NoDSFooter()), "</blockquote>");
  EXPECT_EQ(U8(resultSet.CloseTable()), "</table> <br/> ");
  EXPECT_EQ(U8(resultSet.Description(T("x"))),
            "<blockquote class='clsObjectDescription'>x</blockquote> ");
  EXPECT_EQ(resultSet.Description(T("")), Text());
  EXPECT_EQ(U8(resultSet.ColumnName()), "Column");
}

// Summary returns the whole block in one call, from the heading to the closing tags, so no
// separate header or footer is needed. The middle flag belongs to Update, hence Yes, No, Yes. The
// widths are 40 plus four times 15, which makes 100.
TEST(TriggerFormatter, SummaryTable) {
  Trigger trigger(FreshCaptions());
  EXPECT_EQ(U8(trigger.Summary(T("Table"), T("dbo.T"), true, false, true, T("After"))),
            "<p class='clsSectionHeader'>Summary&nbsp;</p>" + TableBlock("Summary") +
                "<colgroup> <col width='40%'> <col width='15%'>  <col width='15%'> <col "
                "width='15%'>  <col width='15%'> </colgroup> <tr valign='top'> <td "
                "class='clsTableHeader'> Table&nbsp;</td> <td align='center' "
                "class='clsTableHeader'> Delete&nbsp;</td> <td align='center' "
                "class='clsTableHeader'> Update&nbsp;</td> <td align='center' "
                "class='clsTableHeader'> Insert&nbsp;</td> <td class='clsTableHeader'> "
                "Type&nbsp;</td>  </tr>  <tr valign='top'>  <td "
                "class='clsTableBorderKey'>dbo.T&nbsp;</td> <td align='center' "
                "class='clsTableBorder'> Yes </td> <td align='center' class='clsTableBorder'> No "
                "</td> <td align='center' class='clsTableBorder'> Yes </td>  <td "
                "class='clsTableBorder'>After&nbsp;</td>  </tr> " +
                kFoot);
  EXPECT_EQ(U8(trigger.InsteadOf()), "Instead of");
  EXPECT_EQ(U8(trigger.Unknown()), "Unknown");
}

}  // namespace
}  // namespace vossary
