/*
 * Checks the markup of the formatters for links, permissions, roles, errors and messages. Link and
 * Permission remember the text given to Title and print it as the summary of a later Header, so
 * the order of those calls shows in the output. Error, Role and Message use their own captions
 * instead. Some methods return a fragment and others append to a Text owned by the caller, which
 * is why several tests start with text already in the output.
 */
#include <gtest/gtest.h>

#include "FormatterTestSupport.h"
#include "formatter/Error.h"
#include "formatter/Link.h"
#include "formatter/Message.h"
#include "formatter/Permission.h"
#include "formatter/Role.h"

namespace vossary {
namespace {

using platform::T;
using platform::Text;
using testing::FreshCaptions;
using testing::Section;
using testing::U8;
const std::string& kFoot = testing::kCloseTableBlock;
using testing::TableBlock;
using testing::WidthCell;


// The first Header runs before Title and has an empty summary; the second picks up the stored
// title. The flag only changes the table width from 90 to 100 percent, and the cells stay at 22
// and 68.
TEST(LinkFormatter, TitleBecomesTheSummaryOfTheNextHeader) {
  Link link(FreshCaptions());
  EXPECT_EQ(U8(link.Header(T("Name"), false)),
            TableBlock("") + " <tr valign='top'> " + WidthCell("Name", 22) +
                WidthCell("Description", 68) + " </tr> ");
  // The second argument is joined directly to the class name, so the caller must supply the
  // leading blank; without it the class would read clsSectionHeaderx.
  EXPECT_EQ(U8(link.Title(T("Called procedures"), T(" x"))),
            "<p class='clsSectionHeader x'>Called procedures&nbsp;</p>");
  EXPECT_EQ(U8(link.Header(T("Name"), true)),
            TableBlock("Called procedures", "100%") + " <tr valign='top'> " + WidthCell("Name", 22) +
                WidthCell("Description", 68) + " </tr> ");
  Text output = T("a");
  // The name is inserted as markup, so the anchor works as a link. Plain text with special
  // characters has to be escaped before it gets here.
  link.Row(T("<a href='1_1.html'>p</a>"), T("d"), output);
  EXPECT_EQ(U8(output),
            "a <tr valign='top'>  <td class='clsTableBorderKey'><a href='1_1.html'>p</a>&nbsp;</td> "
            " <td class='clsTableBorder'>d&nbsp;</td>  </tr> ");
  EXPECT_EQ(U8(link.Footer()), kFoot);
}

// Both kinds of quote are replaced, so the title cannot end the attribute, whichever quote
// encloses it.
TEST(LinkFormatter, ApostropheInTitleCannotBreakTheSummaryAttribute) {
  Link link(FreshCaptions());
  link.Title(T("Kevin's \"tables\""), T(""));
  std::string header = U8(link.Header(T("Name"), false));
  EXPECT_NE(header.find("summary='Kevin&#39;s &quot;tables&quot;'> "), std::string::npos);
}

TEST(PermissionFormatter, FragmentsAreExact) {
  auto shared = FreshCaptions();
  shared->Description = T("Beschreibung");
  Permission permission;
  permission.Title(T("Permissions granted"), T(""));
  // The second header is the class's own caption, untouched by the shared one.
  EXPECT_EQ(U8(permission.Header(T("ignored"), T(" class='p'"))),
            "<blockquote class='p'> <table border='0' cellpadding='3' cellspacing='0' "
            "width='90%' summary='Permissions granted'> " +
                std::string(" <tr valign='top'> ") + WidthCell("Access", 17) +
                WidthCell("Description", 63) + " </tr> ");
  // Footer ends only the table and leaves the blockquote open for further content, to be closed
  // later with AppendCloseBlock; BlockFooter ends both at once.
  EXPECT_EQ(U8(permission.Footer()), "</table>");
  EXPECT_EQ(U8(permission.BlockFooter()), kFoot);
  Text output = T("a");
  // An empty description appends nothing, so the output is still just the a it started with.
  permission.ObjectDescription(output, T(""));
  EXPECT_EQ(U8(output), "a");
  permission.ObjectDescription(output, T("d"));
  permission.AppendCloseBlock(output);
  EXPECT_EQ(U8(output), "a<blockquote class='clsObjectDescription'>d&nbsp;</blockquote> </blockquote>");
}

// Header, Row and Footer all append to the same output, so they must be called in this order for
// the table to nest correctly.
TEST(RoleFormatter, HeaderAppendsToWhatTheOutputHeld) {
  Role role;
  Text output = T("<p>role</p>");
  role.Header(output, T(""));
  role.Row(T("alice"), output);
  role.Footer(output);
  EXPECT_EQ(U8(output),
            "<p>role</p><p class='clsSectionHeader'>Members&nbsp;</p>" + TableBlock("Members") +
                " <tr valign='top'> <td class='clsTableHeader'> Name&nbsp;</td>  </tr> "
                " <tr valign='top'>  <td class='clsTableBorderKey'>alice&nbsp;</td>  </tr> " +
                kFoot);
  EXPECT_EQ(U8(role.AllowedObject()), "Allowed object access");
  EXPECT_EQ(U8(role.AllowedStatement()), "Allowed statement operations");
  EXPECT_EQ(U8(role.DeniedObject()), "Denied object access");
  EXPECT_EQ(U8(role.DeniedStatement()), "Denied statement operations");
}

// The message column starts at 80 percent and gives up 15 for severity and 10 for state, so with
// both it is 80 - 15 - 10 = 55. The row total stays at 90 in all four cases.
TEST(ErrorFormatter, MessageColumnTakesWhatTheOptionalColumnsLeave) {
  Error error;
  const struct {
    bool severity, state;
    std::string cells;
  } cases[] = {
      {false, false, WidthCell("Message", 80) + WidthCell("ID", 10)},
      {true, true,
       WidthCell("Message", 55) + WidthCell("ID", 10) + WidthCell("Severity", 15) +
           WidthCell("State", 10)},
      {true, false, WidthCell("Message", 65) + WidthCell("ID", 10) + WidthCell("Severity", 15)},
      {false, true, WidthCell("Message", 70) + WidthCell("ID", 10) + WidthCell("State", 10)},
  };
  for (const auto& c : cases) {
    // The streamed flags print as digits, so 10 in a failure means severity without state.
    EXPECT_EQ(U8(error.Header(c.severity, c.state)),
              TableBlock("Errors raised") + " <tr valign='top'> " + c.cells + " </tr> ")
        << c.severity << c.state;
  }
}

TEST(ErrorFormatter, RowTitleFooter) {
  Error error;
  Text output;
  // The state text is passed but its flag is off, so it gets no cell. These flags must match the
  // ones given to Header.
  error.Row(T("m"), T("50001"), T("16"), T("1"), true, false, output);
  EXPECT_EQ(U8(output),
            " <tr valign='top'>  <td class='clsTableBorderKey'>m&nbsp;</td>  <td "
            "class='clsTableBorder'>50001&nbsp;</td>  <td class='clsTableBorder'>16&nbsp;</td>  "
            "</tr> ");
  EXPECT_EQ(U8(error.Title(T(""))), "<p class='clsSectionHeader'>Errors raised&nbsp;</p>");
  EXPECT_EQ(U8(error.Footer()), kFoot);
}

// Title takes the message text itself and sets it in a block below the heading. TSQLSummaryRow
// returns a complete table, closing tags included, so adding Footer after it would close the table
// twice.
TEST(MessageFormatter, FragmentsAreExact) {
  Message message;
  EXPECT_EQ(U8(message.Title(T("Text"))),
            "<p class='clsSectionHeader'>Message&nbsp;</p><blockquote> Text </blockquote>");
  EXPECT_EQ(U8(message.TSQLSummaryRow(50001, T("16"), T(""))),
            TableBlock("Message") + " <tr valign='top'> " + WidthCell("ID", 50) +
                WidthCell("Severity", 50) +
                " </tr>  <tr valign='top'>  <td class='clsTableBorder'>50001&nbsp;</td>  <td "
                "class='clsTableBorder'>16&nbsp;</td>  </tr> " +
                kFoot);
  EXPECT_EQ(U8(message.ObjectsUsing()), "Objects using this message");
  EXPECT_EQ(U8(message.Footer()), kFoot);
  message.LoadCaptions(Section({{"objectsusing", "Verwendet von"}}));
  EXPECT_EQ(U8(message.ObjectsUsing()), "Verwendet von");
}

}  // namespace
}  // namespace vossary
