// The user manual: its source agrees with the contexts the programs open,
// its pages link only to pages it has, the build compiles every topic into
// the help file at its context, and help opens the topic's page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "desktop/form/ManualTopics.h"
#include "desktop/form/SystemPorts.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "tests/CompiledHelpIndex.h"
#include "tests/ScratchFolder.h"
#include "tests/desktop/WizardFixture.h"

namespace desktop::testing {
namespace {

namespace fs = std::filesystem;
using form::ManualTopic;
using form::ManualTopics;

const fs::path kSource = fs::path(CARTALUNE_SOURCE_DIR) / "manual";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of one [SECTION] of a help project file.
std::vector<std::string> Section(const std::string& project, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(project);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + name + "]";
    } else if (inside && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The local pages and style sheets a text names in href="..." or
// value="..." (links to other sites and anchors are not pages).
std::vector<std::string> LinkedFiles(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string opener : {"href=\"", "value=\""}) {
    for (size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at + 1)) {
      const size_t start = at + opener.size();
      std::string name = text.substr(start, text.find('"', start) - start);
      name = name.substr(0, name.find('#'));
      const std::string ext = fs::path(name).extension().string();
      if (name.find(':') == std::string::npos && (ext == ".html" || ext == ".css")) names.push_back(name);
    }
  }
  return names;
}

// Context number -> page, as the help project maps them.
std::map<int, std::string> ProjectContexts() {
  std::map<std::string, int> numbers;
  std::istringstream header(ReadAll(kSource / "HelpContexts.h"));
  for (std::string line; std::getline(header, line);) {
    std::istringstream words(line);
    std::string define, name;
    int number = 0;
    if (words >> define >> name >> number && define == "#define") numbers[name] = number;
  }
  std::map<int, std::string> pages;
  for (const std::string& line : Section(ReadAll(kSource / "Manual.hhp"), "ALIAS")) {
    const size_t eq = line.find('=');
    EXPECT_TRUE(numbers.count(line.substr(0, eq))) << "no number for " << line;
    pages[numbers[line.substr(0, eq)]] = line.substr(eq + 1);
  }
  EXPECT_EQ(pages.size(), numbers.size()) << "a context without a page";
  return pages;
}

// Whether chmls (fp-utils) can be run at all.
bool ChmlsInstalled() {
  platform::ProcessOptions capture;
  capture.captureOutput = true;
  return platform::RunProcess({"chmls", "--help"}, capture).started;
}

TEST(ManualSourceTest, TheProgramsAndTheHelpProjectMapEveryContextToTheSamePage) {
  const std::map<int, std::string> project = ProjectContexts();
  std::map<int, std::string> programs;
  for (const ManualTopic& topic : ManualTopics()) programs[topic.context] = std::string(topic.page);
  EXPECT_EQ(programs, project);
  // Every step of the wizard (n * 1000) and every tab of the settings editor.
  for (int context : {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 2001, 2002, 2003, 2004, 2005}) {
    EXPECT_FALSE(form::ManualTopicPage(context).empty()) << context;
  }
  EXPECT_TRUE(form::ManualTopicPage(9000).empty());
}

TEST(ManualSourceTest, EveryPageIsCompiledAndLinksOnlyToPagesOfTheManual) {
  const std::string project = ReadAll(kSource / "Manual.hhp");
  const std::vector<std::string> listed = Section(project, "FILES");
  const std::set<std::string> files(listed.begin(), listed.end());
  for (const auto& entry : fs::directory_iterator(kSource)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (ext == ".html" || ext == ".css") {
      EXPECT_TRUE(files.count(name)) << name << " is not in [FILES]";
    }
  }
  for (const std::string& file : listed) {
    ASSERT_TRUE(fs::is_regular_file(kSource / file)) << file;
    if (fs::path(file).extension() != ".html") continue;
    const std::string page = ReadAll(kSource / file);
    EXPECT_NE(page.find("<title>"), std::string::npos) << file;
    for (const std::string& linked : LinkedFiles(page)) EXPECT_TRUE(files.count(linked)) << file << " links to " << linked;
  }
  for (const char* navigation : {"Manual.hhc", "Manual.hhk"}) {
    const std::vector<std::string> named = LinkedFiles(ReadAll(kSource / navigation));
    EXPECT_FALSE(named.empty()) << navigation;
    for (const std::string& name : named) EXPECT_TRUE(files.count(name)) << navigation << " names " << name;
  }
}

// Each step of the wizard opens a page of its own.
class WizardManualTest : public WizardFixture {};

TEST_F(WizardManualTest, EveryStepHasItsOwnPage) {
  Started();
  std::set<std::string> pages;
  for (int step = 1; step <= 8; ++step) {
    GoToStep(step);
    const std::string page = platform::ToUtf8(form::ManualTopicPage(S().mlngHelpContext));
    EXPECT_FALSE(page.empty()) << "step " << step;
    pages.insert(page);
  }
  EXPECT_EQ(pages.size(), 8u);
}

// The build's program folder: the pages for the browser, and the compiled
// manual holding every page with its context. Other tests read the build's
// manual at the same time, so chmls gets a copy of this test's own.
TEST(BuiltManualTest, TheProgramFolderHoldsThePagesAndTheCompiledManualAtItsContexts) {
  const fs::path manual = fs::path(CARTALUNE_PROGRAM_DIR) / "Manual";
  for (const ManualTopic& topic : ManualTopics()) {
    EXPECT_TRUE(fs::is_regular_file(manual / "html" / std::string(topic.page))) << topic.page;
  }
  if (!ChmlsInstalled()) GTEST_SKIP() << "chmls (fp-utils) is not installed";
  ASSERT_TRUE(fs::is_regular_file(manual / "Manual.chm"));
  ScratchFolder scratch("manual");
  const fs::path chm = compiled_help::OwnCopy(manual / "Manual.chm", scratch.Path());
  const compiled_help::ChmlsRun list = compiled_help::RunChmls({"-n", "list", chm.string()}, scratch.Path());
  ASSERT_TRUE(compiled_help::Ran(list));
  const std::map<std::string, int> listed = compiled_help::ListedNames(list.output);
  for (const ManualTopic& topic : ManualTopics()) {
    EXPECT_EQ(listed.count(std::string(topic.page)), 1u) << topic.page << "\n" << list.output;
  }
  // chmls writes the context map beside the file it reads, named after it.
  ASSERT_TRUE(compiled_help::Ran(compiled_help::RunChmls({"extractalias", chm.string()}, scratch.Path())));
  std::map<int, std::string> compiled;
  std::istringstream aliases(ReadAll(scratch / "Manual.ali"));
  for (std::string line; std::getline(aliases, line);) {
    const size_t eq = line.find('=');
    const size_t digits = line.find_last_not_of("0123456789", eq - 1) + 1;
    if (eq == std::string::npos || digits == eq) continue;
    compiled[std::stoi(line.substr(digits, eq - digits))] = fs::path(line.substr(eq + 1)).filename().string();
  }
  std::map<int, std::string> expected;
  for (const ManualTopic& topic : ManualTopics()) expected[topic.context] = std::string(topic.page);
  EXPECT_EQ(compiled, expected);
}

// The compiled manual can be searched, and its index reaches the help
// viewer whole: the entries of the manual's index, each with all of its
// name.
TEST(BuiltManualTest, TheCompiledManualIsSearchableAndItsIndexWhole) {
  const fs::path built = fs::path(CARTALUNE_PROGRAM_DIR) / "Manual" / "Manual.chm";
  if (!ChmlsInstalled()) GTEST_SKIP() << "chmls (fp-utils) is not installed";
  ASSERT_TRUE(fs::is_regular_file(built));
  ScratchFolder scratch("manual-index");
  const fs::path chm = compiled_help::OwnCopy(built, scratch.Path());
  const compiled_help::ChmlsRun list = compiled_help::RunChmls({"-n", "list", chm.string()}, scratch.Path());
  ASSERT_TRUE(compiled_help::Ran(list));
  EXPECT_TRUE(compiled_help::ListedNames(list.output).count("$FIftiMain")) << "no full-text search index\n"
                                                                           << list.output;
  const std::vector<std::string> listed = compiled_help::ViewerIndexNames(chm, scratch.Path());
  const std::vector<std::string> expected = compiled_help::SitemapNames(ReadAll(kSource / "Manual.hhk"));
  ASSERT_GT(expected.size(), 40u);  // more than one block of a compiled keyword tree
  EXPECT_EQ(compiled_help::Mismatch(listed, expected), "");
  EXPECT_EQ(listed.size(), expected.size());
}

// A help file that another chmls holds cannot be read: the failure says so
// in chmls's own words, not as pages missing from an empty listing.
TEST(BuiltManualTest, AChmlsThatCannotOpenTheFileFailsWithItsOwnWords) {
  const fs::path built = fs::path(CARTALUNE_PROGRAM_DIR) / "Manual" / "Manual.chm";
  if (!ChmlsInstalled()) GTEST_SKIP() << "chmls (fp-utils) is not installed";
  ASSERT_TRUE(fs::is_regular_file(built));
  ScratchFolder scratch("manual-held");
  const fs::path chm = compiled_help::OwnCopy(built, scratch.Path());
  const int held = ::open(chm.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const compiled_help::ChmlsRun list = compiled_help::RunChmls({"-n", "list", chm.string()}, scratch.Path());
  ::close(held);
  const ::testing::AssertionResult ran = compiled_help::Ran(list);
  ASSERT_FALSE(ran);
  EXPECT_NE(std::string(ran.message()).find("Unable to open file \"" + chm.string() + "\""), std::string::npos)
      << ran.message();
  EXPECT_TRUE(compiled_help::Ran(compiled_help::RunChmls({"-n", "list", chm.string()}, scratch.Path())));
}

// Help opens a context's page in the browser where the manual has it, the
// compiled manual otherwise; without either the user is told.
TEST(ManualHelpTest, AContextOpensItsPageOrTheCompiledManual) {
  ScratchFolder program("manual-help");
  const fs::path chm = program / "Manual" / "Manual.chm";
  const platform::Text manual = platform::PathText(chm);
  RecordingShell shell;
  form::ShellHelp help(shell);
  struct Case {
    bool chm;
    bool pages;
    int32_t context;
    std::string opened;  // "" none, "chm", or a page
  };
  const Case cases[] = {
      {true, true, 3000, "wizard-step3.html"}, {true, true, 2004, "settings-sql-objects.html"},
      {true, true, 42, "chm"},                 {true, false, 3000, "chm"},
      {false, true, 2001, "settings-project-options.html"}, {false, false, 1000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.context << " chm " << c.chm << " pages " << c.pages);
    fs::remove_all(program / "Manual");
    fs::create_directories(program / "Manual" / "html");
    if (c.chm) std::ofstream(chm) << "ITSF";
    if (c.pages) {
      for (const ManualTopic& topic : ManualTopics()) {
        std::ofstream(program / "Manual" / "html" / std::string(topic.page)) << "<html></html>";
      }
    }
    shell.opened.clear();
    const platform::Text message = form::ShowManual(help, manual, c.context, [](const platform::Text&) {});
    if (c.opened.empty()) {
      EXPECT_EQ(platform::ToUtf8(message), "The help file " + chm.string() + " was not found.");
      EXPECT_TRUE(shell.opened.empty());
      continue;
    }
    EXPECT_TRUE(message.empty());
    ASSERT_EQ(shell.opened.size(), 1u);
    const fs::path expected = c.opened == "chm" ? chm : program / "Manual" / "html" / c.opened;
    EXPECT_EQ(platform::ToUtf8(shell.opened[0]), expected.string());
  }
}

// When no viewer shows the manual, the user is told the file to open by
// hand: at once when no opener starts, when the opener ends when it fails.
TEST(ManualHelpTest, WhenNothingShowsTheManualTheUserIsToldWhatToOpen) {
  ScratchFolder program("manual-help");
  const fs::path page = program / "Manual" / "html" / "wizard-step4.html";
  fs::create_directories(page.parent_path());
  std::ofstream(page) << "<html></html>";
  const platform::Text manual = platform::PathText(program / "Manual" / "Manual.chm");
  struct Case {
    bool starts;
    bool endsWithFailure;
    bool toldAtOnce;
    bool toldAtTheEnd;
  };
  const Case cases[] = {
      {true, false, false, false},  // a browser showed it
      {false, false, true, false},  // no opener on this system
      {true, true, false, true},    // the opener found no browser
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "starts " << c.starts << " fails " << c.endsWithFailure);
    RecordingShell shell;
    shell.starts = c.starts;
    shell.endsWithFailure = c.endsWithFailure;
    form::ShellHelp help(shell);
    std::vector<platform::Text> told;
    EXPECT_TRUE(form::ShowManual(help, manual, 4000, [&](const platform::Text& m) { told.push_back(m); }).empty());
    EXPECT_EQ(told.size(), c.toldAtOnce ? 1u : 0u);
    shell.EndOpeners();
    const bool toldAtAll = c.toldAtOnce || c.toldAtTheEnd;
    ASSERT_EQ(told.size(), toldAtAll ? 1u : 0u);
    if (toldAtAll) {
      EXPECT_EQ(platform::ToUtf8(told[0]),
                "No program on this system could show the manual.  Open it yourself:\r\n\r\n" + page.string());
    }
  }
}

}  // namespace
}  // namespace desktop::testing
