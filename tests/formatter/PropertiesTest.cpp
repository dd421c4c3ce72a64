/*
 * Compares the property tables that Properties builds for views, procedures, functions, user types
 * and synonyms with their exact markup. A call returns a complete block: heading, table opening,
 * column widths, one header row, one value row and the closing tags. The expected strings are
 * assembled in that same order from the small helpers below, which use the default captions. What
 * varies between tables is the set of columns, and the width list has to change with it.
 */
#include "formatter/Properties.h"

#include <gtest/gtest.h>

#include "FormatterTestSupport.h"

namespace vossary {
namespace {

using platform::T;
using platform::Text;
using testing::FreshCaptions;
using testing::Section;
using testing::U8;

// The caption appears twice, as the heading and as the summary, so this prefix only fits a
// Properties whose title has not been translated.
const std::string kHead =
    "<p class='clsSectionHeader'>Properties&nbsp;</p>"
    "<blockquote> <table border='0' cellpadding='3' cellspacing='0' width='90%' "
    "summary='Properties'> ";
const std::string kFoot = "</table></blockquote>";

// Header cell for a column of Yes or No values, which are centred. Like the other helpers it ends
// in one blank, and the row markup adds its own, so two blanks before a closing row tag are
// intended.
std::string Centred(const char* caption) {
  return std::string("<td align='center' class='clsTableHeader'> ") + caption + "&nbsp;</td> ";
}
// Header cell for a column of text, which carries no align attribute.
std::string Plain(const char* caption) {
  return std::string("<td class='clsTableHeader'> ") + caption + "&nbsp;</td> ";
}
// Uses the literal default words, so it cannot be compared with output from a set where Yes or No
// was translated.
std::string YesNoCell(bool flag) {
  return std::string("<td align='center' class='clsTableBorder'> ") + (flag ? "Yes" : "No") +
         " </td> ";
}

// Written out in full, without the helpers, so a mistake in them cannot hide here. Four columns of
// 25 percent follow the order of the first four flags: true, false, false, true gives Yes, No, No,
// Yes.
TEST(Properties, ViewTableIsExact) {
  Properties properties(FreshCaptions());
  EXPECT_EQ(U8(properties.TSQLView(true, false, false, true, false, false)),
            "<p class='clsSectionHeader'>Properties&nbsp;</p>"
            "<blockquote> <table border='0' cellpadding='3' cellspacing='0' width='90%' "
            "summary='Properties'> "
            "<colgroup> <col width='25%'>  <col width='25%'> <col width='25%'>  <col width='25%'> "
            "</colgroup>"
            " <tr valign='top'> "
            "<td align='center' class='clsTableHeader'> Transactional&nbsp;</td> "
            "<td align='center' class='clsTableHeader'> Uses Cursors&nbsp;</td> "
            "<td align='center' class='clsTableHeader'> Executes procedures&nbsp;</td> "
            "<td align='center' class='clsTableHeader'> Dynamic content&nbsp;</td> "
            " </tr> "
            " <tr valign='top'> "
            "<td align='center' class='clsTableBorder'> Yes </td> "
            "<td align='center' class='clsTableBorder'> No </td> "
            "<td align='center' class='clsTableBorder'> No </td> "
            "<td align='center' class='clsTableBorder'> Yes </td> "
            " </tr> "
            "</table></blockquote>");
}

// The last flag says whether encryption is supported and the one before it whether the object is
// encrypted. Without support the column is gone even if the object is marked encrypted, as in the
// first case.
TEST(Properties, EncryptionColumnOnlyWhenSupported) {
  Properties properties(FreshCaptions());
  // Used whenever five columns result: four flags plus either a leading column or the encryption
  // column.
  const std::string fifths =
      "<colgroup> <col width='20%'>  <col width='20%'> <col width='20%'>  <col width='20%'> "
      "<col width='20%'>  </colgroup>";
  // For six columns, that is a leading column, four flags and encryption. The widths add up to 90
  // and not to 100.
  const std::string sixths =
      "<colgroup> <col width='15%'> <col width='15%'>  <col width='15%'> <col width='15%'>  "
      "<col width='15%'> <col width='15%'>  </colgroup>";
  const std::string flagHeaders = Centred("Transactional") + Centred("Uses Cursors") +
                                  Centred("Executes procedures") + Centred("Dynamic content");
  // The four common flags are off in all cases, so a Yes in the expected row can only come from
  // the modifies or the encryption column.
  const std::string falseFlags = YesNoCell(false) + YesNoCell(false) + YesNoCell(false) + YesNoCell(false);
  const struct {
    const char* name;
    Text actual;
    std::string expected;
  } cases[] = {
      {"procedure without encryption", properties.TSQLProcedure(true, false, false, false, false, true, false),
       kHead + fifths + " <tr valign='top'> " + Centred("Modifies data") + flagHeaders + " </tr> " +
           " <tr valign='top'> " + YesNoCell(true) + falseFlags + " </tr> " + kFoot},
      {"procedure with encryption", properties.TSQLProcedure(false, false, false, false, false, true, true),
       kHead + sixths + " <tr valign='top'> " + Centred("Modifies data") + flagHeaders +
           Centred("Encrypted") + " </tr> " + " <tr valign='top'> " + YesNoCell(false) + falseFlags +
           YesNoCell(true) + " </tr> " + kFoot},
      {"view with encryption", properties.TSQLView(false, false, false, false, true, true),
       kHead + fifths + " <tr valign='top'> " + flagHeaders + Centred("Encrypted") + " </tr> " +
           " <tr valign='top'> " + falseFlags + YesNoCell(true) + " </tr> " + kFoot},
      {"function with encryption", properties.TSQLFunction(T("int"), false, false, false, false, false, true),
       kHead + sixths + " <tr valign='top'> " + Plain("Output data type") + flagHeaders +
           Centred("Encrypted") + " </tr> " +
           " <tr valign='top'>  <td nowrap class='clsTableBorderDataType'>int&nbsp;</td> " +
           falseFlags + YesNoCell(false) + " </tr> " + kFoot},
      {"function without encryption", properties.TSQLFunction(T("int"), false, false, false, false, true, false),
       kHead + fifths + " <tr valign='top'> " + Plain("Output data type") + flagHeaders + " </tr> " +
           " <tr valign='top'>  <td nowrap class='clsTableBorderDataType'>int&nbsp;</td> " +
           falseFlags + " </tr> " + kFoot},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.actual), c.expected) << c.name;
}

// An empty text is shown as a dash, so the cell is not mistaken for one that failed to fill. Both
// kinds of type table share the first three columns and differ in what follows: the user in one,
// default and check constraint in the other.
TEST(Properties, TypeTablesShowDashForEmptyTexts) {
  Properties properties(FreshCaptions());
  const std::string typeHeaders = Plain("New data type") + Plain("Derived from") + Centred("Nullable");
  const std::string typeCells =
      " <td nowrap class='clsTableBorderDataType'>Money2&nbsp;</td> "
      " <td nowrap class='clsTableBorderDataType'>money&nbsp;</td> " + YesNoCell(true);
  const std::string dashCell = " <td class='clsTableBorder'>&mdash;&nbsp;</td> ";
  EXPECT_EQ(U8(properties.TSQLUDT(T("Money2"), T("money"), true, T(""))),
            kHead +
                "<colgroup> <col width='30%'>  <col width='30%'> <col width='20%'>  <col "
                "width='20%'> </colgroup>" +
                " <tr valign='top'> " + typeHeaders + Plain("User") + " </tr> " +
                " <tr valign='top'> " + typeCells + dashCell + " </tr> " + kFoot);
  // The last col has no width and takes the remaining 20 percent after 20, 30, 10 and 20. The
  // check constraint goes out as given, with its > not turned into an entity.
  EXPECT_EQ(U8(properties.FBUDT(T("Money2"), T("money"), true, T(""), T("VALUE > 0"))),
            kHead +
                "<colgroup> <col width='20%'>  <col width='30%'> <col width='10%'>  <col "
                "width='20%'> <col> </colgroup>" +
                " <tr valign='top'> " + typeHeaders + Plain("Default") + Plain("Check constraint") +
                " </tr> " + " <tr valign='top'> " + typeCells + dashCell +
                " <td class='clsTableBorder'>VALUE > 0&nbsp;</td> " + " </tr> " + kFoot);
}

TEST(Properties, ThreeColumnTables) {
  auto shared = FreshCaptions();
  // Description is the one header here that comes from the shared set, so the translation shows up
  // in the synonym table, while the function table has no such column and keeps its own captions.
  shared->Description = T("Beschreibung");
  Properties properties(shared);
  const std::string thirds =
      "<colgroup> <col width='33%'>  <col width='33%'> <col width='33%'> </colgroup>";
  EXPECT_EQ(U8(properties.IBFunction(T("INTEGER"), T("abs"), T("ib_udf"))),
            kHead + thirds + " <tr valign='top'> " + Plain("Output data type") +
                Plain("Entry point") + Plain("Module") + " </tr> " +
                " <tr valign='top'>  <td nowrap class='clsTableBorderDataType'>INTEGER&nbsp;</td> "
                " <td class='clsTableBorder'>abs&nbsp;</td>  <td "
                "class='clsTableBorder'>ib_udf&nbsp;</td>  </tr> " +
                kFoot);
  // The first cell uses the key style for the aliased object, where the function table uses the
  // data type style with nowrap; the widths are the same thirds.
  EXPECT_EQ(U8(properties.TSQLSynonym(T("dbo.T"), T("Table"), T("d"))),
            kHead + thirds + " <tr valign='top'> " + Plain("Aliased object") + Plain("Object type") +
                Plain("Beschreibung") + " </tr> " +
                " <tr valign='top'>  <td class='clsTableBorderKey'>dbo.T&nbsp;</td> "
                " <td class='clsTableBorder'>Table&nbsp;</td>  <td "
                "class='clsTableBorder'>d&nbsp;</td>  </tr> " +
                kFoot);
}

// The summary attribute is enclosed in apostrophes, so a raw one in the title would end it early;
// the heading is element text and keeps the character. The accented letters are written as UTF-8
// bytes and must pass through both places unchanged.
TEST(Properties, TranslatedTitleIsEscapedInTheSummaryOnly) {
  Properties properties(FreshCaptions());
  properties.LoadCaptions(Section({{"properties", "Propri\xC3\xA9t\xC3\xA9s d'objet"}}));
  std::string table = U8(properties.TSQLView(false, false, false, false, false, false));
  EXPECT_EQ(table.rfind("<p class='clsSectionHeader'>Propri\xC3\xA9t\xC3\xA9s d'objet&nbsp;</p>", 0), 0u);
  EXPECT_NE(table.find("summary='Propri\xC3\xA9t\xC3\xA9s d&#39;objet'> "), std::string::npos);
}

}  // namespace
}  // namespace vossary
