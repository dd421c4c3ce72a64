// The page templates carry exactly the placeholders their pages fill: one
// that nobody fills would show in every page, one that is missing would
// drop its piece.
#include <cctype>
#include <set>
#include <string>

#include "engine/run/RunContext.h"
#include "tests/engine/run/GeneratorFixture.h"

namespace {

using platform::T;

// Collects the distinct placeholders of a template, each with its leading "##" and in its own
// spelling. As the result is a set, order and repetition in the template do not matter to the
// tests.
std::set<std::string> PlaceholdersIn(const platform::Text& text) {
  std::set<std::string> found;
  for (size_t at = text.find(U"##"); at != platform::Text::npos; at = text.find(U"##", at + 2)) {
    // The name runs over letters, digits and underscores, so "##TemplateDesc</p>" gives
    // "##TemplateDesc". A "##" with no name behind it is recorded as "##" and fails the comparison
    // with the expected set.
    size_t end = at + 2;
    while (end < text.size() && (std::isalnum(static_cast<int>(text[end])) || text[end] == U'_')) ++end;
    found.insert(platform::ToUtf8(text.substr(at, end - at)));
  }
  return found;
}

// The values of the class attributes of a page text.
std::set<std::string> ClassesIn(const std::string& html) {
  std::set<std::string> found;
  // The 6 is the length of "class=".
  for (size_t at = html.find("class="); at != std::string::npos; at = html.find("class=", at + 6)) {
    size_t start = at + 6;
    // The value may stand in double quotes, in single quotes or in none; the engine's own markup
    // uses both kinds.
    if (start < html.size() && (html[start] == '"' || html[start] == '\'')) ++start;
    size_t end = start;
    while (end < html.size() && (std::isalnum(static_cast<unsigned char>(html[end])) || html[end] == '_')) ++end;
    // The name ends at the first character that is not a letter, digit or underscore, so class="a
    // b" gives "a". An empty value adds nothing.
    if (end > start) found.insert(html.substr(start, end - start));
  }
  return found;
}

// A rule of the style sheet names the class: "." and the class, not as the
// start of a longer name.
bool HasRuleFor(const std::string& sheet, const std::string& name) {
  const std::string selector = "." + name;
  // One hit is not enough to decide, as a longer name may come first. For "clsMenu" in
  // ".clsMenuLinks {} .clsMenu {}" the first hit is followed by "L" and passed over, and the
  // second by a blank and accepted.
  for (size_t at = sheet.find(selector); at != std::string::npos; at = sheet.find(selector, at + 1)) {
    const size_t after = at + selector.size();
    // The end of the sheet also ends a name; testing for it first keeps the index in range.
    if (after >= sheet.size() || !(std::isalnum(static_cast<unsigned char>(sheet[after])) || sheet[after] == '_')) {
      return true;
    }
  }
  return false;
}

class PageTemplatesTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    // The installation copy is in place before the generator is made, and the style sheet test
    // reads from the same copy through install_.
    UseInstallationCopy();
    generator_ = NewGenerator();
    // A fatal failure in SetUp keeps the test body from running, so no test compares templates of
    // a generator that did not start.
    ASSERT_TRUE(generator_->InitOK());
  }
  // Returns a reference into the generator's context, valid only as long as generator_ lives.
  const fendrake::TemplateSet& Templates() { return generator_->Context().Templates; }
  std::unique_ptr<fendrake::HTMLGenerator> generator_;
};

TEST_F(PageTemplatesTest, ProcedureTemplateHoldsWhatTheProcedurePageFills) {
  // Equality checks both directions, and the spelling counts, including case. A placeholder added
  // to or dropped from the template needs the same change here.
  const std::set<std::string> filled = {
      "##TemplateDesc",           "##TemplateDataSource",       "##TemplatePermissions",
      "##spTemplate",             "##TemplateObjectType",       "##TemplateParameters",
      "##TemplateParameterDescription", "##TemplateReturnValues", "##TemplateResultSet",
      "##TemplateCopy",           "##TemplateCalledProcs",      "##TemplateHeader",
      "##TemplateErrors",         "##StyleSheet",               "##TemplateDataManipulation",
      "##TemplateCalledFunctions", "##TemplateCallingFunctions", "##TemplateCallingViews",
      "##TemplateCallingReports", "##TemplateCallingProcs",     "##TemplateCallingTriggers",
      "##TemplateCallingGenerics", "##TopMenu",                 "##BottomMenu",
      "##divOutputType",          "##TemplateSyntax",           "##TemplateProperties",
      "##TemplateOverride",       "##TemplateFilename"};
  EXPECT_EQ(PlaceholdersIn(Templates().Procedure), filled);
}

// The called procedures' placeholder is filled with its trailing blank, so
// the template writes one behind it.
TEST_F(PageTemplatesTest, FunctionTemplateHoldsWhatTheFunctionPageFills) {
  // The same names as for procedures; what sets this template apart is checked by the two searches
  // below.
  const std::set<std::string> filled = {
      "##TemplateDesc",           "##TemplateDataSource",       "##TemplatePermissions",
      "##spTemplate",             "##TemplateObjectType",       "##TemplateParameters",
      "##TemplateParameterDescription", "##TemplateReturnValues", "##TemplateResultSet",
      "##TemplateCopy",           "##TemplateCalledProcs",      "##TemplateHeader",
      "##TemplateErrors",         "##StyleSheet",               "##TemplateDataManipulation",
      "##TemplateCalledFunctions", "##TemplateCallingFunctions", "##TemplateCallingViews",
      "##TemplateCallingReports", "##TemplateCallingProcs",     "##TemplateCallingTriggers",
      "##TemplateCallingGenerics", "##TopMenu",                 "##BottomMenu",
      "##divOutputType",          "##TemplateSyntax",           "##TemplateProperties",
      "##TemplateOverride",       "##TemplateFilename"};
  EXPECT_EQ(PlaceholdersIn(Templates().Function), filled);
  // PlaceholdersIn drops whatever follows a name, so the blank needs a search of its own.
  EXPECT_NE(Templates().Function.find(U"##TemplateCalledProcs "), platform::Text::npos);
  // The set does not show where a placeholder stands either; this fixes the syntax line, with the
  // parameters between the parentheses.
  EXPECT_NE(Templates().Function.find(U"<b>##spTemplate</b> ( ##TemplateParameters )"), platform::Text::npos);
}

TEST_F(PageTemplatesTest, TableTemplateHoldsWhatTheTablePageFills) {
  // A table has columns, constraints and references in place of parameters and results, so
  // ##TemplateParameters or ##TemplateSyntax in this template would fail the test.
  const std::set<std::string> filled = {
      "##TemplatePermissions",      "##TemplateDesc",           "##spTemplate",
      "##TemplateObjectType",       "##TemplateColumnDescription", "##TemplateConstraintDescription",
      "##TemplateIndexDescription", "##TemplateTriggerDescription", "##TemplateReferencedDescription",
      "##TemplateCopy",             "##TemplateHeader",         "##StyleSheet",
      "##TemplateDataSource",       "##TopMenu",                "##BottomMenu",
      "##divOutputType",            "##TemplateOverride",       "##TemplateFilename"};
  EXPECT_EQ(PlaceholdersIn(Templates().Table), filled);
}

TEST_F(PageTemplatesTest, IndexTemplateHoldsWhatTheIndexPageFills) {
  // Names are compared whole, so ##TemplateColumns here is distinct from the
  // ##TemplateColumnDescription of the table template.
  EXPECT_EQ(PlaceholdersIn(Templates().Index),
            (std::set<std::string>{"##TemplateDesc", "##spTemplate", "##TemplateObjectType", "##TemplateCopy",
                                   "##TemplateTitle", "##TemplateColumns", "##StyleSheet", "##TemplateHeader",
                                   "##TemplateProperties", "##TopMenu", "##BottomMenu", "##divOutputType",
                                   "##TemplateOverride", "##TemplateFilename"}));
}

TEST_F(PageTemplatesTest, ViewTemplateHoldsWhatTheViewPageFills) {
  // A view has one placeholder each for procedures and functions, where the procedure and function
  // templates separate called from calling objects. Index and trigger descriptions are shared with
  // the table template.
  const std::set<std::string> filled = {
      "##TemplatePermissions", "##TemplateDesc",        "##spTemplate",
      "##TemplateObjectType",  "##TemplateParameters",  "##TemplateParameterDescription",
      "##TemplateReturnValues", "##TemplateResultSet",  "##TemplateCopy",
      "##TemplateProcs",       "##TemplateHeader",      "##TemplateErrors",
      "##TemplateIndexDescription", "##TemplateTriggerDescription", "##TemplateDataManipulation",
      "##StyleSheet",          "##TemplateFunctions",   "##TemplateDataSource",
      "##TemplateProperties",  "##TopMenu",             "##BottomMenu",
      "##divOutputType",       "##TemplateOverride",    "##TemplateFilename"};
  EXPECT_EQ(PlaceholdersIn(Templates().View), filled);
}

TEST_F(PageTemplatesTest, ExampleTemplateHoldsWhatTheExamplePageFills) {
  // Also the classic start page: it fills "##spTemplate" alone, so the
  // title must not be "##spTemplateTitle".
  EXPECT_EQ(PlaceholdersIn(Templates().Example),
            (std::set<std::string>{"##spTemplate", "##divOutputType", "##StyleSheet", "##TemplateDesc",
                                   "##TemplateCopy", "##TemplateHeader", "##TopMenu", "##TemplateLinks"}));
}

TEST_F(PageTemplatesTest, SourceAndGroupTemplateHoldsWhatTheirPagesFill) {
  // The example template's names plus ##spTemplateTitle. Neither of the two has a ##BottomMenu.
  EXPECT_EQ(PlaceholdersIn(Templates().Source),
            (std::set<std::string>{"##spTemplateTitle", "##spTemplate", "##divOutputType", "##StyleSheet",
                                   "##TemplateDesc", "##TemplateCopy", "##TemplateHeader", "##TopMenu",
                                   "##TemplateLinks"}));
}

// The page classes that had no rule (the menu bar, the syntax line) and
// those of the menus the engine writes into the pages.
TEST_F(PageTemplatesTest, EveryClassOfThePagesHasAStyleRule) {
  // An unreadable file becomes empty text, which the assertion below turns into a single failure
  // instead of one for each class.
  const std::string sheet = platform::ReadFileBytes(install_.Path() / "stylesheet.css").value_or("");
  ASSERT_FALSE(sheet.empty());
  // These are listed by hand because a scan of the templates cannot find classes that appear only
  // in markup written by the engine.
  std::set<std::string> classes = {"clsMenuLinks", "clsMenuHeader", "clsSectionLink", "clsSource"};
  for (const platform::Text* page :
       {&Templates().Procedure, &Templates().Example, &Templates().Source, &Templates().Index}) {
    for (const std::string& name : ClassesIn(platform::ToUtf8(*page))) classes.insert(name);
  }
  // Guards the scan itself: had ClassesIn found nothing, the loop below would check only the names
  // listed by hand and could still pass.
  EXPECT_TRUE(classes.count("clsTopMenu") && classes.count("clsSyntax"));
  // EXPECT goes on after a failure, so one run names every class without a rule.
  for (const std::string& name : classes) EXPECT_TRUE(HasRuleFor(sheet, name)) << name;
}

}  // namespace
