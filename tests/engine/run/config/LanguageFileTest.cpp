#include "engine/run/config/LanguageFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatter/General.h"
#include "platform/EngineError.h"
#include "platform/Paths.h"

using namespace fendrake;
using platform::T;
using platform::Text;

namespace {

struct Loaded {
  Text name;
  vossary::CaptionList captions;
};

class RecordingFormatter : public vossary::LanguageSink {
 public:
  void Load(const vossary::CaptionList& section, const Text& sectionName) override {
    loads.push_back({sectionName, section});
  }
  std::vector<Loaded> loads;
};

TEST(LanguageFileTest, EachSectionGoesToTheFormatterInFileOrder) {
  RecordingFormatter formatter;
  InitFormatter(formatter, T("[General]\r\nYes=Ja\r\nNo=Nein\r\n[Column]\r\nname=Naam\r\n"));
  ASSERT_EQ(formatter.loads.size(), 2u);
  EXPECT_EQ(formatter.loads[0].name, T("General"));
  EXPECT_EQ(formatter.loads[0].captions.Count(), 2u);
  EXPECT_EQ(formatter.loads[0].captions.Value(T("no")), T("Nein"));
  EXPECT_EQ(formatter.loads[1].name, T("Column"));
  EXPECT_EQ(formatter.loads[1].captions.Count(), 1u);
}

TEST(LanguageFileTest, SectionsWithoutCaptionsAreSkipped) {
  const struct {
    const char* text;
    size_t loads;
  } cases[] = {
      {"", 0},
      {"Yes=Ja\r\n", 0},                             // no header
      {"[General]\r\nYes=Ja\r\n[Column]", 1},        // last header, nothing after it
      {"[General]\r\nYes=Ja\r\n[Column]\r\n  \r\n", 1},
      {"[General]\r\n[Column]\r\nname=N\r\n", 1},    // empty body between two headers
      {"  [General]  \r\nYes=Ja", 1},                // blanks around a header
      {"; comment\r\n[general]\r\nYes=Ja\r\n", 1},   // text before the first header
  };
  for (const auto& c : cases) {
    RecordingFormatter formatter;
    InitFormatter(formatter, T(c.text));
    EXPECT_EQ(formatter.loads.size(), c.loads) << c.text;
  }
}

TEST(LanguageFileTest, BracketedWordInsideACaptionIsNoHeader) {
  RecordingFormatter formatter;
  InitFormatter(formatter,
                T("[General]\r\nOverride Message=See the [Column] list.\r\nYes=Ja [x]\r\n"));
  ASSERT_EQ(formatter.loads.size(), 1u);
  EXPECT_EQ(formatter.loads[0].captions.Value(T("Override Message")), T("See the [Column] list."));
  EXPECT_EQ(formatter.loads[0].captions.Value(T("Yes")), T("Ja [x]"));
}

TEST(LanguageFileTest, FormatterFailureCarriesTheHandlerPrefix) {
  struct Failing : vossary::LanguageSink {
    void Load(const vossary::CaptionList&, const Text&) override {
      throw platform::EngineError(5, T("Vossary"), T("bad section"));
    }
  } formatter;
  try {
    InitFormatter(formatter, T("[General]\r\nYes=Ja\r\n"));
    FAIL() << "the error did not reach the caller";
  } catch (const platform::EngineError& e) {
    EXPECT_EQ(e.Description(), T("HTMLGenerator::InitFormatter::bad section"));
    EXPECT_EQ(e.Number(), 5);
  }
}

TEST(LanguageFileTest, InstalledLanguageFilesLoadEveryFormatterSection) {
  for (const char* folder : {"tsql", "firebird", "asa"}) {
    const auto text = platform::ReadTextFile(std::string(CARTALUNE_PROGRAM_DIR) + "/Templates/1033/" +
                                             folder + "/lang.ini");
    ASSERT_TRUE(text) << folder;
    RecordingFormatter recorder;
    InitFormatter(recorder, *text);
    EXPECT_EQ(recorder.loads.size(), 14u) << folder;

    vossary::General general(std::make_shared<vossary::SharedCaptions>());
    InitFormatter(general, *text);
    EXPECT_EQ(general.CompiledOn(), T("Document was prepared on:"));
    EXPECT_EQ(general.TypeName().Procedure(), T("Stored procedure"));
    EXPECT_EQ(general.OverrideMessage(),
              T("<font class='clsLabelDescription'>Note: Documentation was produced using "
                "overrides.  Actual SQL may or may not match this documentation.</font> <br/>"));
  }
}

}  // namespace
