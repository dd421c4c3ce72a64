#include "console/ConsoleRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console/ConsoleSwitches.h"
#include "console/PasswordProtector.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/support/ProtectedSecret.h"
#include "fendrake/Parser.h"
#include "tests/ScratchFolder.h"

namespace {

using console::ReadSwitches;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fendrake::RegisterParser(factory_);
  }
  int Run(std::vector<std::string> args) {
    out_.str({});
    return console::RunConsole(args, out_, factory_);
  }
  using Keys = std::initializer_list<std::pair<std::string, std::string>>;
  // A project file of procedures in .sql files to plain pages, with these
  // keys besides; its path.
  std::string WriteProject(const std::filesystem::path& path, Keys keys,
                           std::initializer_list<std::string> files = {}) {
    auto settings = fendrake::NewSettingsList();
    for (const auto& [key, value] : Keys{{"Project", "T.chm"}, {"CHM", "0"}, {"HTMLOutput", "1"}, {"Procs", "1"},
                                         {"SQL", "1"}}) {
      settings->Add(platform::T(key), platform::T(value));
    }
    for (const auto& [key, value] : keys) settings->Add(platform::T(key), platform::T(value));
    auto selected = fendrake::NewSelectedFilesList();
    for (const std::string& file : files) selected->Add(platform::T(file), platform::T(file));
    std::string bytes;
    EXPECT_TRUE(platform::ToWindows1252(fendrake::ProjectFileText(*settings, *selected), bytes));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  ScratchFolder scratch_{"console"};
  platform::ProgIdFactory factory_;
  std::ostringstream out_;
};

TEST(ConsoleSwitchesTest, SwitchesAreReadByTheirSecondCharacter) {
  auto s = ReadSwitches({"-f:proj.Cartalune", "/Oout", "/e:4096", "/D:1", "/p", "/Fother"});
  EXPECT_EQ(s.Project, "proj.Cartalune");
  EXPECT_EQ(s.Output, "out");
  EXPECT_EQ(s.Level, 4096);
  EXPECT_TRUE(s.Display);
  EXPECT_TRUE(s.Pipe);
  EXPECT_FALSE(s.Log);
  EXPECT_EQ(ReadSwitches({"/Fproj.Cartalune"}).Project, "proj.Cartalune");
  EXPECT_EQ(ReadSwitches({"/E:abc"}).Level, 0);
  EXPECT_EQ(ReadSwitches({"/E:99999999999"}).Level, 2147483647);
  EXPECT_FALSE(ReadSwitches({"/D:0"}).Display);
  EXPECT_FALSE(ReadSwitches({"/Dx"}).Display);
  EXPECT_FALSE(ReadSwitches({"/D:0", "/D:1"}).Display);
  EXPECT_TRUE(console::WantsUsage({}));
  // However many arguments: what they are decides.
  EXPECT_FALSE(console::WantsUsage({"/F", "/O", "/L", "/E", "/D", "/P", "/X"}));
  EXPECT_TRUE(console::WantsUsage({"/F", "/O", "/L", "/E", "/D", "/P", "/?"}));
  EXPECT_TRUE(console::WantsUsage({"/Fx", "-?"}));
  EXPECT_FALSE(console::WantsUsage({"/Fx"}));
}

TEST_F(ConsoleTest, UsageAndMissingEngine) {
  EXPECT_EQ(Run({}), console::kExitOk);
  EXPECT_EQ(out_.str().rfind("USAGE:\n\r", 0), 0u);
  platform::ProgIdFactory empty;
  std::ostringstream out;
  EXPECT_EQ(console::RunConsole({"/Fx.Cartalune"}, out, empty), console::kExitNoEngine);
  EXPECT_NE(out.str().find("Cartalune processing engine was not registered."), std::string::npos);
}

// A command line the console cannot run says what is wrong in it, then
// gives the usage, and fails; asking for the usage is no failure. None of
// these reaches the engine (its factory here is empty).
TEST(ConsoleCommandLineTest, SlipsAreNamedBeforeTheUsage) {
  const struct {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> says;  // before the usage, in order
  } cases[] = {
      {{}, console::kExitOk, {}},
      {{"/?"}, console::kExitOk, {}},
      {{"/F:p.Cartalune", "-?"}, console::kExitOk, {}},
      {{"--help"}, console::kExitWrongCommandLine,
       {"The argument [--help] was not understood.", "No project file was supplied; name it with /F."}},
      {{"-h"}, console::kExitWrongCommandLine,
       {"The argument [-h] was not understood.", "No project file was supplied; name it with /F."}},
      {{"/F:p.Cartalune", "/X:1"}, console::kExitWrongCommandLine, {"The argument [/X:1] was not understood."}},
      // A path without /F is not read as a switch by its second letter.
      {{"p.Cartalune"}, console::kExitWrongCommandLine,
       {"The argument [p.Cartalune] was not understood.", "No project file was supplied; name it with /F."}},
      {{"afile.Cartalune", "/O:out"}, console::kExitWrongCommandLine,
       {"The argument [afile.Cartalune] was not understood.", "No project file was supplied; name it with /F."}},
      {{"/F:p.Cartalune", "/E:abc"}, console::kExitWrongCommandLine,
       {"The error level [abc] given with /E is not a decimal number."}},
      {{"/F:p.Cartalune", "/E:12x"}, console::kExitWrongCommandLine,
       {"The error level [12x] given with /E is not a decimal number."}},
      {{"/F:", "/E"}, console::kExitWrongCommandLine,
       {"The error level [] given with /E is not a decimal number.", "No project file was supplied; name it with /F."}},
      {{"/O:out"}, console::kExitWrongCommandLine, {"No project file was supplied; name it with /F."}},
      // A switch given twice is named, whatever the number of arguments,
      // and so is each argument of it: which one was meant cannot be told.
      {{"/F:p.Cartalune", "/O:out", "/L:s.log", "/E:0", "/D:0", "/P", "/P"}, console::kExitWrongCommandLine,
       {"The switch /P was given more than once: [/P], [/P]."}},
      {{"/F:a.Cartalune", "/O:out", "-f:b.Cartalune"}, console::kExitWrongCommandLine,
       {"The switch /F was given more than once: [/F:a.Cartalune], [-f:b.Cartalune]."}},
      {{"/D:1", "/F:p.Cartalune", "--x", "/E:1", "/d:0", "/e:1", "/D1"}, console::kExitWrongCommandLine,
       {"The argument [--x] was not understood.", "The switch /D was given more than once: [/D:1], [/d:0], [/D1].",
        "The switch /E was given more than once: [/E:1], [/e:1]."}},
      {{"/F:p.Cartalune", "/O:out", "/L:s.log", "/E:0", "/D:0", "/P", "/P", "/?"}, console::kExitOk, {}},
  };
  const platform::ProgIdFactory noEngine;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::ostringstream out;
    EXPECT_EQ(console::RunConsole(c.args, out, noEngine), c.code);
    std::string expected;
    for (const std::string& line : c.says) expected += "\n\r" + line;
    if (!expected.empty()) expected += "\n\r\n\r";
    EXPECT_EQ(out.str().substr(0, expected.size()), expected) << out.str();
    EXPECT_EQ(out.str().find("USAGE:\n\r"), expected.size()) << out.str();
  }
}

TEST_F(ConsoleTest, MissingProjectExitsWithTwo) {
  const std::string project = (scratch_ / "absent.Cartalune").string();
  EXPECT_EQ(Run({"/F:" + project}), console::kExitProjectFailed);
  EXPECT_NE(out_.str().find("\n\rError processing project [" + project + "]: \r\nThe project file"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("Error code: 0x80040005\n\r"), std::string::npos);
}

// A script named as the project, or a project that names no output
// folder, is told as such, not as an output folder "[]" that is missing.
TEST_F(ConsoleTest, AFileThatIsNoRunnableProjectSaysWhy) {
  const std::string script = (scratch_ / "a.sql").string();
  std::ofstream(script) << "CREATE PROCEDURE dbo.p1 AS SELECT 1\nGO\n";
  const std::string project =
      WriteProject(scratch_ / "noout.Cartalune", {{"LoadDirectory", scratch_.Path().string()}}, {"a.sql"});
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"/F:" + script}, "]: \r\nThe file [" + script + "] is not a Cartalune project file.\n\r"},
      {{"/F:" + project},
       "]: \r\nThe project file " + project + " names no output folder.\r\nPlease give one with /O.\n\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), console::kExitProjectFailed);
    EXPECT_NE(out_.str().find(c.says), std::string::npos) << out_.str();
    EXPECT_EQ(out_.str().find("validate that the output path"), std::string::npos) << out_.str();
  }
  EXPECT_EQ(Run({"/F:" + project, "/O:" + scratch_.Path().string()}), console::kExitOk) << out_.str();
}

// A source folder that is not there (mistyped, moved away) is read from
// the project file's folder, as a project tree copied elsewhere is, but
// never in silence: the console and the log name both folders, and a run
// that finds no script there names them in its error.
TEST_F(ConsoleTest, AMissingSourceFolderIsNamedWithTheFolderReadInstead) {
  const auto beside = scratch_ / "beside";
  const auto empty = scratch_ / "empty";
  std::filesystem::create_directories(beside / "sub");
  std::filesystem::create_directories(empty);
  std::ofstream(beside / "notes.sql") << "CREATE PROCEDURE dbo.unrelated AS SELECT 1\nGO\n";
  std::ofstream(beside / "sub" / "b.sql") << "CREATE PROCEDURE dbo.deeper AS SELECT 1\nGO\n";
  const std::string typo = (scratch_ / "scrpits").string();
  const std::string log = (scratch_ / "run.log").string();
  const Keys allFiles{{"LoadDirectory", typo}, {"AllFiles", "1"}, {"Recurse", "1"}};
  const struct {
    const char* name;
    std::filesystem::path folder;
    Keys keys;
    std::initializer_list<std::string> files;
    int code;
    const char* error;  // what the error begins with; none for a run
  } cases[] = {
      {"all files, scripts beside", beside, allFiles, {}, console::kExitOk, nullptr},
      {"all files, none beside", empty, allFiles, {}, console::kExitProjectFailed,
       "You have not selected any files to process."},
      {"selected files, none beside", empty, {{"LoadDirectory", typo}}, {"a.sql"}, console::kExitProjectFailed,
       "None of the input files could be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string project = WriteProject(c.folder / "typo.Cartalune", c.keys, c.files);
    const std::string notice =
        "The source folder [" + typo + "] was not found; the project file's folder [" + c.folder.string() +
        "] is used instead.";
    std::filesystem::remove_all(scratch_ / "out");
    std::filesystem::create_directories(scratch_ / "out");
    EXPECT_EQ(Run({"/F:" + project, "/O:" + (scratch_ / "out").string(), "/L:" + log}), c.code) << out_.str();
    const std::string said = out_.str();
    EXPECT_NE(ReadText(log).find(notice), std::string::npos) << ReadText(log);
    EXPECT_EQ(said.find(notice), said.rfind(notice)) << "said once: " << said;
    if (c.error) {
      EXPECT_NE(said.find(std::string(c.error)), std::string::npos) << said;
      EXPECT_NE(said.find("\r\n" + notice + "\n\rError code: 0x80040005"), std::string::npos) << said;
    } else {
      EXPECT_NE(said.find("\n\r" + notice + "\n\r"), std::string::npos) << said;
      EXPECT_TRUE(std::filesystem::exists(scratch_ / "out" / "1_2.html")) << "both scripts documented";
    }
  }
}

TEST_F(ConsoleTest, LogFileIsWrittenAndPiped) {
  const std::string log = (scratch_ / "run.log").string();
  EXPECT_EQ(Run({"/F:" + (scratch_ / "absent.Cartalune").string(), "/L:" + log, "/P", "/E:1"}),
            console::kExitProjectFailed);
  EXPECT_NE(out_.str().find("\n\rProcessing log written to: " + log + ".\n\r"), std::string::npos);
  EXPECT_NE(out_.str().find("\n\rProcessing output: \n\r"), std::string::npos);
  EXPECT_NE(out_.str().find("was not found."), std::string::npos);

  const std::string nowhere = (scratch_ / "no" / "such" / "run.log").string();
  Run({"/F:" + (scratch_ / "absent.Cartalune").string(), "/L:" + nowhere, "/P"});
  EXPECT_NE(out_.str().find("Unable to set the log file to " + nowhere + ".  No log file will be used."),
            std::string::npos);
  EXPECT_EQ(out_.str().find("Processing output:"), std::string::npos);
}

TEST_F(ConsoleTest, ProtectorSealsWhatTheEngineOpens) {
  const auto key = scratch_ / "keys" / "cartalune.key";
  std::istringstream in("my password\n");
  std::ostringstream out, err;
  ASSERT_EQ(console::ProtectPassword(in, out, err, key), 0);
  std::string sealed = out.str();
  sealed.pop_back();
  EXPECT_EQ(sealed.find("my password"), std::string::npos);
  EXPECT_EQ(fendrake::UnprotectSecret(platform::T(sealed), key), platform::T("my password"));
  std::istringstream none("");
  EXPECT_EQ(console::ProtectPassword(none, out, err, key), 1);
}

}  // namespace
