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

std::set<std::string> PlaceholdersIn(const platform::Text& text) {
  std::set<std::string> found;
  for (size_t at = text.find(U"##"); at != platform::Text::npos; at = text.find(U"##", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() && (std::isalnum(static_cast<int>(text[end])) || text[end] == U'_')) ++end;
    found.insert(platform::ToUtf8(text.substr(at, end - at)));
  }
  return found;
}

class PageTemplatesTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    UseInstallationCopy();
    generator_ = NewGenerator();
    ASSERT_TRUE(generator_->InitOK());
  }
  const fendrake::TemplateSet& Templates() { return generator_->Context().Templates; }
  std::unique_ptr<fendrake::HTMLGenerator> generator_;
};

TEST_F(PageTemplatesTest, ProcedureTemplateHoldsWhatTheProcedurePageFills) {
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

TEST_F(PageTemplatesTest, ExampleTemplateHoldsWhatTheExamplePageFills) {
  // Also the classic start page: it fills "##spTemplate" alone, so the
  // title must not be "##spTemplateTitle".
  EXPECT_EQ(PlaceholdersIn(Templates().Example),
            (std::set<std::string>{"##spTemplate", "##divOutputType", "##StyleSheet", "##TemplateDesc",
                                   "##TemplateCopy", "##TemplateHeader", "##TopMenu", "##TemplateLinks"}));
}

TEST_F(PageTemplatesTest, SourceAndGroupTemplateHoldsWhatTheirPagesFill) {
  EXPECT_EQ(PlaceholdersIn(Templates().Source),
            (std::set<std::string>{"##spTemplateTitle", "##spTemplate", "##divOutputType", "##StyleSheet",
                                   "##TemplateDesc", "##TemplateCopy", "##TemplateHeader", "##TopMenu",
                                   "##TemplateLinks"}));
}

}  // namespace
