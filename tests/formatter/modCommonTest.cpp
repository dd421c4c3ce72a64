/*
 * Pins the exact markup of the small building blocks for tables, cells and titles, then their
 * rules for quotes, captions and missing text. Some builders return their text and others write to
 * an output parameter. For the latter, helpers put a marker in the output first: it must survive a
 * builder that appends and vanish under an opener that starts afresh.
 */
#include "formatter/modCommon.h"

#include <gtest/gtest.h>

#include "FormatterTestSupport.h"

namespace vossary {
namespace {

using platform::T;
using platform::Text;
using testing::U8;

// One row of the markup table. The builder has already run when the row is made, so the loop just
// compares, and name tells which row failed.
struct BuilderCase {
  const char* name;
  Text actual;
  const char* expected;
};

// Runs a builder on an output that already holds "x". The expected texts begin with that "x",
// which proves the builder adds to the end instead of replacing: "a" through AppendCell gives "x
// <td class='clsTableBorder'>a&nbsp;</td> ".
Text Appended(void (*builder)(Text&, TextView), const char* text) {
  Text output = T("x");
  builder(output, T(text));
  return output;
}

// Runs an opener on an output that holds "discarded". No expected text contains that word, so
// openers must overwrite the output, and anything a caller gathered there before is lost. With
// fullWidth the table is 100% wide, otherwise 90%.
Text Opened(void (*opener)(Text&, TextView, TextView, bool), const char* summary,
            const char* pagination, bool fullWidth) {
  Text output = T("discarded");
  opener(output, T(summary), T(pagination), fullWidth);
  return output;
}

TEST(modCommon, BuildersGiveExactMarkup) {
  Text width = T("x");
  // Called directly because its extra number does not fit the signature Appended takes. The number
  // is a percentage: 22 becomes width='22%', while AppendColumnWidth below is given text that
  // already carries its percent sign.
  AppendHeaderCellWidth(width, T("Name"), 22);
  Text rows = T("x");
  AppendOpenRow(rows);
  AppendCloseRow(rows);
  Text columnWidth;
  AppendColumnWidth(columnWidth, T("12%"));
  // The pagination text is inserted as given, so its leading blank matters. Block openers need "
  // class='p'" with the blank, OpenTable supplies one itself and takes "class='p'", and
  // SectionTitle puts " clsPageBreak" inside its class attribute. Empty pagination therefore
  // leaves two blanks after "<table".
  const BuilderCase cases[] = {
      {"CloseTableBlock", CloseTableBlock(), "</table></blockquote>"},
      {"CloseTableTag", CloseTableTag(), "</table>"},
      {"CloseBlock", CloseBlock(), "</blockquote>"},
      {"OpenBlock", OpenBlock(T("")), "<blockquote >"},
      {"SectionTitle", SectionTitle(T("Columns"), T("")),
       "<p class='clsSectionHeader'>Columns&nbsp;</p>"},
      {"SectionTitle pagination", SectionTitle(T("Columns"), T(" clsPageBreak")),
       "<p class='clsSectionHeader clsPageBreak'>Columns&nbsp;</p>"},
      {"rows", rows, "x <tr valign='top'>  </tr> "},
      {"AppendCell", Appended(AppendCell, "a"), "x <td class='clsTableBorder'>a&nbsp;</td> "},
      {"AppendKeyCell", Appended(AppendKeyCell, "a"),
       "x <td class='clsTableBorderKey'>a&nbsp;</td> "},
      {"AppendDataTypeCell", Appended(AppendDataTypeCell, "int"),
       "x <td nowrap class='clsTableBorderDataType'>int&nbsp;</td> "},
      {"AppendHeaderCell", Appended(AppendHeaderCell, "Name"),
       "x<td class='clsTableHeader'> Name&nbsp;</td> "},
      {"AppendCenteredHeaderCell", Appended(AppendCenteredHeaderCell, "Nullable"),
       "x<td align='center' class='clsTableHeader'> Nullable&nbsp;</td> "},
      {"AppendHeaderCellWidth", width, "x<td class='clsTableHeader' width='22%'> Name&nbsp;</td> "},
      {"AppendColumnWidth", columnWidth, "<col width='12%'/>  "},
      {"OpenTableBlock", Opened(OpenTableBlock, "S", "", false),
       "<blockquote> <table border='0' cellpadding='3' cellspacing='0' width='90%' summary='S'> "},
      {"OpenTableBlock full", Opened(OpenTableBlock, "S", " class='p'", true),
       "<blockquote class='p'> <table border='0' cellpadding='3' cellspacing='0' width='100%' "
       "summary='S'> "},
      {"OpenInnerTableBlock", Opened(OpenInnerTableBlock, "", "", false),
       "<blockquote> <table border='0' cellpadding='0' cellspacing='0' width='90%' summary='' "
       "class='innerBlock'> "},
      {"OpenInnerTableBlock full", Opened(OpenInnerTableBlock, "S", "", true),
       "<blockquote> <table border='0' cellpadding='0' cellspacing='0' width='100%' summary='S' "
       "class='innerBlock'> "},
      {"OpenTable", Opened(OpenTable, "S", "", false),
       "<table  border='0' cellpadding='3' cellspacing='0' width='90%' summary='S'> "},
      {"OpenTable full", Opened(OpenTable, "", "class='p'", true),
       "<table class='p' border='0' cellpadding='3' cellspacing='0' width='100%' summary=''> "},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.actual), c.expected) << c.name;
}

TEST(modCommon, SummaryQuotesAreEscapedButMarkupIsLeftAlone) {
  // The summary sits in an attribute delimited by single quotes, so a raw one would end it early.
  // Ampersands and angle brackets pass through unchanged, which keeps "&amp;" from becoming
  // "&amp;amp;".
  const struct {
    const char* summary;
    const char* expected;
  } cases[] = {
      {"O'Brien's list", "summary='O&#39;Brien&#39;s list'"},
      {"say \"hi\"", "summary='say &quot;hi&quot;'"},
      {"A &amp; <b>B</b>", "summary='A &amp; <b>B</b>'"},
  };
  for (const auto& c : cases) {
    // The three openers share a signature, so each summary is tried with each of them. Searching
    // for the attribute alone leaves out the markup in which they differ.
    for (auto opener : {&OpenTableBlock, &OpenInnerTableBlock, &OpenTable}) {
      EXPECT_NE(U8(Opened(opener, c.summary, "", false)).find(c.expected), std::string::npos)
          << c.summary;
    }
  }
}

TEST(modCommon, YesNoCellUsesSharedCaptions) {
  SharedCaptions captions;
  Text output;
  // Both cells go to the same output, so the second must follow the first without disturbing it.
  AppendYesNoCell(output, captions, true);
  AppendYesNoCell(output, captions, false);
  EXPECT_EQ(U8(output),
            "<td align='center' class='clsTableBorder'> Yes </td> "
            "<td align='center' class='clsTableBorder'> No </td> ");
  // YesNo reads the captions at the time of the call, so a changed field shows at once.
  captions.Yes = T("Ja");
  EXPECT_EQ(U8(YesNo(captions, true)), "Ja");
}

TEST(modCommon, SetCaptionIgnoresEmptyAndBlankValues) {
  const struct {
    const char* value;
    const char* expected;
  } cases[] = {
      {"", "Yes"},
      {"   ", "Yes"},
      {"Ja", "Ja"},
      {" J a ", " J a "},  // kept as given, inner and outer blanks included
      {"\t", "\t"},        // only the blank counts as blank
  };
  for (const auto& c : cases) {
    // Starts from the default in each case, so a value that is ignored shows as "Yes".
    Text caption = T("Yes");
    SetCaption(caption, T(c.value));
    EXPECT_EQ(U8(caption), c.expected) << '"' << c.value << '"';
  }
}

TEST(modCommon, LabelledNoteAndDashAppearOnlyForText) {
  Text output;
  // Without text nothing is written, not even the label, so the output is still empty for the next
  // call.
  AppendLabelledNote(output, T("Value"), T(""));
  EXPECT_EQ(output, Text());
  // "0" is text like any other and must not be mistaken for a missing value.
  AppendLabelledNote(output, T("Value"), T("0"));
  EXPECT_EQ(U8(output), "Value: <i>0</i><br/>");
  EXPECT_EQ(U8(TextOrDash(T(""))), "&mdash;");
  EXPECT_EQ(U8(TextOrDash(T("dbo"))), "dbo");
}

}  // namespace
}  // namespace vossary
