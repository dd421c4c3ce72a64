/*
 * Drives General, the object that hands out captions, finished label markup and the part
 * formatters, through GoogleTest. A test builds a General over a caption set, feeds it sections
 * with Load and reads the result back through accessors, mostly converted to UTF-8. Two kinds of
 * state matter: the SharedCaptions set, which several General objects can hold at once, and the
 * captions and formatter objects that belong to one General. Because of the shared set, the tests
 * that load captions start from FreshCaptions, and a Load must come before the read that expects
 * its effect.
 */
#include "formatter/General.h"

#include <gtest/gtest.h>

#include "FormatterTestSupport.h"

namespace vossary {
namespace {

using platform::T;
using platform::Text;
using testing::FreshCaptions;
using testing::Section;
using testing::U8;

// Nothing is loaded, so the expected texts are the built-in captions plus whatever the accessor
// adds. UsedInReport shows the difference: its caption is empty, yet the result is a single blank,
// because the accessor puts one in front.
TEST(General, DefaultsWithoutLoad) {
  General general(FreshCaptions());
  const struct {
    const char* name;
    Text actual;
    const char* expected;
  } cases[] = {
      {"Categorization", general.Categorization(), ""},
      {"UsedInReport", general.UsedInReport(), " "},
      {"UsedInView", general.UsedInView(), " used in view: "},
      {"UsedInTrigger", general.UsedInTrigger(), " used in trigger: "},
      {"UsedInProcedure", general.UsedInProcedure(), " used in procedure: "},
      {"UsedInFunction", general.UsedInFunction(), " used in function: "},
      {"LinkName", general.LinkName(), "Name"},
      {"BookmarkTitle", general.BookmarkTitle(), "Bookmark page"},
      {"PrintTitle", general.PrintTitle(), "Print page"},
      {"Synchronize", general.Synchronize(), "Locate in contents"},
      {"ToCContents", general.ToCContents(), "Contents"},
      {"ToCContentsTitle", general.ToCContentsTitle(), "Table of Contents"},
      {"ToCIndex", general.ToCIndex(), "Index"},
      {"ToCIndexTitle", general.ToCIndexTitle(), "Index"},
      {"DefinedSynonyms", general.DefinedSynonyms(), "Defined synonyms"},
      {"CompiledOn", general.CompiledOn(), "Document was prepared on:"},
      {"CallingGenerics", general.CallingGenerics(), "Calling generic batches"},
      {"CallingReports", general.CallingReports(), "Called by reports"},
      {"OnTable", general.OnTable(), "On table:"},
      {"DataSourceActivity", general.DataSourceActivity(), "Data Source Activity"},
      {"Syntax", general.Syntax(), "Syntax"},
      {"OverrideMessage", general.OverrideMessage(),
       "<font class='clsLabelDescription'>Note: Documentation was produced using overrides.  "
       "Actual SQL may or may not match this documentation.</font> <br/>"},
      {"ObjectTypeString", general.ObjectTypeString(T("Stored procedure")),
       "<font class='clsLabelHeader'>Object type:</font>&nbsp;<font "
       "class='clsLabelDescription'>Stored procedure</font>"},
      {"SourceLocation", general.SourceLocation(T("a.sql")),
       "<p><font class='clsLabelHeader'>Source is located in: </font>&nbsp;<font "
       "class='clsLabelDescription'>a.sql</font></p>"},
      {"TypeName.ObjectName", general.TypeName().ObjectName(), "Object"},
      {"TypeName.Procedure", general.TypeName().Procedure(), "Stored procedure"},
  };
  // The accessors already ran while the table was being filled, so the loop only compares. The
  // name is streamed because a failure would otherwise give the same source line for whichever row
  // broke.
  for (const auto& c : cases) EXPECT_EQ(U8(c.actual), c.expected) << c.name;
}

// The value for No consists of blanks, which trimming reduces to nothing, and an empty value
// leaves the caption as it was. That is why the second cell below still reads No while the first
// reads Ja.
TEST(General, GeneralSectionSetsSharedAndOwnCaptions) {
  General general(FreshCaptions());
  general.Load(Section({{"Yes", "Ja"},
                        {"No", "   "},
                        {"used in report", "im Bericht: "},
                        {"Categorization", "Kategorie"},
                        {"Object type", "Objekttyp"},
                        {"Called by reports", "Von Berichten aufgerufen"}}),
               T("General"));
  Text output;
  AppendYesNoCell(output, *general.Shared(), true);
  AppendYesNoCell(output, *general.Shared(), false);
  EXPECT_EQ(U8(output),
            "<td align='center' class='clsTableBorder'> Ja </td> "
            "<td align='center' class='clsTableBorder'> No </td> ");
  EXPECT_EQ(U8(general.UsedInReport()), " im Bericht:");  // values are trimmed by the list
  EXPECT_EQ(U8(general.Categorization()), "Kategorie");
  EXPECT_EQ(U8(general.CallingReports()), "Von Berichten aufgerufen");
  // The label starts right after the opening tag "<font class='clsLabelHeader'>", which is 29
  // characters long, so offset 29 proves that nothing stands between them. The colon is added by
  // ObjectTypeString, as the loaded value has none.
  EXPECT_EQ(U8(general.ObjectTypeString(T("x"))).find("Objekttyp:"), 29u);
}

// "COLUMN" finds the column section, but "columns" is no section name and its load is dropped
// without an error, so Spalten must survive Kolonnen.
TEST(General, SectionNamesCompareWithoutCaseAndUnknownNamesChangeNothing) {
  General general(FreshCaptions());
  general.Load(Section({{"column", "Spalten"}}), T("COLUMN"));
  general.Load(Section({{"column", "Kolonnen"}}), T("columns"));
  general.Load(Section({{"Yes", "Ja"}}), T("GENERAL"));
  EXPECT_EQ(U8(general.Column().Title(T(""))), "<p class='clsSectionHeader'>Spalten&nbsp;</p>");
  EXPECT_EQ(U8(general.Shared()->Yes), "Ja");
}

// Loads a one-key section under each name in the table and looks for Z in the formatter that
// should own it. A new section needs a row here and a check below, since a name that Load does not
// route is ignored silently.
TEST(General, EverySectionReachesItsFormatter) {
  General general(FreshCaptions());
  const struct {
    const char* section;
    const char* key;
  } sections[] = {{"rdl", "author"},        {"column", "column"},     {"constraint", "constraint"},
                  {"error", "errors raised"}, {"index", "on"},          {"message", "objectsusing"},
                  {"parameter", "title"},    {"permission", "access"}, {"properties", "properties"},
                  {"resultset", "title"},    {"trigger", "before"},    {"typename", "view"},
                  {"role", "member"}};
  for (const auto& s : sections) general.Load(Section({{s.key, "Z"}}), T(s.section));
  EXPECT_EQ(U8(general.RDL().Author()), "Z");
  EXPECT_EQ(U8(general.Column().Title(T(""))), "<p class='clsSectionHeader'>Z&nbsp;</p>");
  EXPECT_EQ(U8(general.Constraint().Title(T(""))), "<p class='clsSectionHeader'>Z&nbsp;</p>");
  EXPECT_EQ(U8(general.Error().Title(T(""))), "<p class='clsSectionHeader'>Z&nbsp;</p>");
  // The accessor surrounds the caption with blanks so that it can be placed between two names; the
  // loaded Z has none.
  EXPECT_EQ(U8(general.Index().OnName()), " Z ");
  EXPECT_EQ(U8(general.Message().ObjectsUsing()), "Z");
  EXPECT_EQ(U8(general.Parameter().TitleName()), "Z");
  EXPECT_NE(U8(general.Permission().Header(T(""), T(""))).find("width='17%'> Z&nbsp;"),
            std::string::npos);
  // Searching backwards from position 0 can only match at position 0, so this is a test for a
  // prefix and not for a mere occurrence.
  EXPECT_EQ(U8(general.Properties().IBFunction(T(""), T(""), T(""))).rfind("<p class='clsSectionHeader'>Z&nbsp;</p>", 0), 0u);
  EXPECT_EQ(U8(general.ResultSet().ParameterizedHeader(1, T(""))), "Z");
  EXPECT_EQ(U8(general.Trigger().Before()), "Z");
  EXPECT_EQ(U8(general.TypeName().View()), "Z");
  Text roleHead;
  general.Role().Header(roleHead, T(""));
  EXPECT_EQ(U8(roleHead).rfind("<p class='clsSectionHeader'>Z&nbsp;</p>", 0), 0u);
}

// A repeated section is merged key by key: Davor replaces Vorher, while the empty value for after
// keeps Nachher from the first load.
TEST(General, LaterLoadOfTheSameSectionWins) {
  General general(FreshCaptions());
  general.Load(Section({{"before", "Vorher"}, {"after", "Nachher"}}), T("trigger"));
  general.Load(Section({{"before", "Davor"}, {"after", ""}}), T("trigger"));
  EXPECT_EQ(U8(general.Trigger().Before()), "Davor");
  EXPECT_EQ(U8(general.Trigger().After()), "Nachher");
}

// Title stores its text in the formatter and Header prints it as the summary. If Parameter()
// returned a new object for each call, Params would be lost between the two statements.
TEST(General, FormatterObjectsAreCreatedOnceAndKept) {
  General general(FreshCaptions());
  EXPECT_EQ(&general.Link(), &general.Link());
  general.Parameter().Title(T("Params"), T(""));
  EXPECT_NE(U8(general.Parameter().Header(false, false, false, false, T("V"), T("")))
                .find("summary='Params'"),
            std::string::npos);
}

// The translation is loaded before Link, Parameter and ResultSet are first asked for. A formatter
// that wrote its own default into the shared Description while being set up would undo the load,
// and the last check would catch it.
TEST(General, TranslatedDescriptionSurvivesCreatingListFormatters) {
  General general(FreshCaptions());
  general.Load(Section({{"Description", "Beschreibung"}}), T("general"));
  general.Link().Title(T("T"), T(""));
  EXPECT_NE(U8(general.Link().Header(T("Name"), false)).find("Beschreibung"), std::string::npos);
  EXPECT_NE(U8(general.Parameter().Header(false, false, false, false, T("V"), T("")))
                .find("Beschreibung"),
            std::string::npos);
  EXPECT_NE(U8(general.ResultSet().Header(false, T(""))).find("Beschreibung"), std::string::npos);
  EXPECT_EQ(U8(general.Shared()->Description), "Beschreibung");
}

TEST(General, SecondGeneralKeepsCaptionsTheFirstLoaded) {
  auto shared = FreshCaptions();
  General first(shared);
  first.Load(Section({{"Yes", "Ja"}, {"used in view", "in Sicht: "}}), T("general"));
  // Built after the load, so a constructor that reset the set it receives would turn Ja back into
  // Yes.
  General second(shared);
  EXPECT_EQ(U8(YesNo(*second.Shared(), true)), "Ja");
  EXPECT_EQ(U8(first.UsedInView()), " in Sicht:");
  EXPECT_EQ(U8(second.UsedInView()), " in Sicht:");
  // The per-object captions belong to each General alone.
  first.Load(Section({{"LinkName", "Bezeichnung"}}), T("general"));
  EXPECT_EQ(U8(second.LinkName()), "Name");
}

// Compares the pointers, not the texts, so two equal but separate sets would fail.
TEST(General, WithoutACaptionSetUsesTheProcessDefault) {
  General first;
  General second;
  EXPECT_EQ(first.Shared(), second.Shared());
  EXPECT_EQ(first.Shared(), SharedCaptions::ProcessDefault());
}

}  // namespace
}  // namespace vossary

namespace vossary {
namespace {

using platform::T;
using platform::Text;
using testing::FreshCaptions;
using testing::U8;

// The two real keys come after 100000 noise entries, about 20 million characters, so a limit on
// entries or value length would show. The odd value begins and ends with visible characters, so
// trimming leaves it whole, and its markup must come back unescaped.
TEST(General, LargeSectionsAndUnusualTextLoadUnchanged) {
  CaptionList section;
  for (int i = 0; i < 100000; ++i) section.Add(T("noise ") + platform::ToText(i), Text(200, U'x'));
  const Text odd = Text(U"\u00C0 \u00B5 ") + platform::Placeholder(3) + U" <b>&amp;</b>";
  section.Add(T("Value"), odd);
  section.Add(T("Syntax"), Text(100000, U'y'));
  General general(FreshCaptions());
  general.Load(section, T("general"));
  EXPECT_EQ(general.Value(), odd);
  EXPECT_EQ(general.Syntax().size(), 100000u);
  EXPECT_EQ(U8(general.LinkName()), "Name");
}

// The General is not told about the reset, so it has to read the shared set at the time of the
// call; a copy taken during Load would still give im Bericht.
TEST(SharedCaptions, ResetToDefaultsRestoresEveryCaption) {
  auto shared = FreshCaptions();
  General general(shared);
  general.Load(testing::Section({{"Yes", "Ja"}, {"used in report", "im Bericht:"}}), T("general"));
  shared->ResetToDefaults();
  EXPECT_EQ(U8(shared->Yes), "Yes");
  EXPECT_EQ(U8(general.UsedInReport()), " ");
}

}  // namespace
}  // namespace vossary
