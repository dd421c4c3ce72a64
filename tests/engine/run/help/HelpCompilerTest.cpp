// The help compilation through the build script: arguments, the
// compiler's log, the compiled flag, failures. A stand-in compiler shows
// what the script hands over; the real compiler, when installed, builds a
// small help file end to end.
#include "engine/run/help/HelpCompiler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/run/help/HelpContents.h"
#include "engine/run/help/HelpIndex.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/output/PageFile.h"
#include "platform/Process.h"
#include "tests/CompiledHelpIndex.h"
#include "tests/FolderNames.h"
#include "tests/engine/run/HelpOutputFixture.h"
#include "tests/engine/run/RunObjects.h"

namespace fendrake {
namespace {

using platform::T;
namespace fs = std::filesystem;

class HelpCompilerTest : public HelpOutputTest {
 protected:
  void SetUp() override {
    HelpOutputTest::SetUp();
    SetLogMask(1024);  // the compiler's output is logged at this level
  }
  void TearDown() override {
    SetLogMask(0);
    HelpOutputTest::TearDown();
  }

  // A compiler that runs the given shell text over a written project. As
  // the real one, it is to write the help file its project's "Compiled
  // file" line names: the text finds that path in $out.
  void UseStandInCompiler(const std::string& body) {
    WriteHHP(*generator_);
    const fs::path compiler = tools_.Path() / "chmcmd";
    std::ofstream(compiler) << "#!/bin/sh\n"
                            << "for project; do :; done\n"
                            << "out=$(sed -n 's/^Compiled file=//p' \"$project\" | tr -d '\\r')\n"
                            << body << "\n";
    fs::permissions(compiler, fs::perms::owner_all);
    Run().Engine->HelpCompilerFolder = platform::PathText(tools_.Path());
  }

  // Whatever the compilation left besides the outputs: its private folder
  // and its copy of the project go with it.
  std::vector<std::string> Leftovers() const { return NamesStartingWith(out_.Path(), ".cartalune"); }

  // The installed compiler (or the one in CARTALUNE_CHMCMD_FOLDER); false
  // when it or chmls is missing.
  bool UseRealCompiler() {
    const auto found = platform::RunProcess({"sh", "-c", "command -v chmcmd && command -v chmls"});
    if (!found.started || found.exitCode != 0) return false;
    Run().Engine->HelpCompilerFolder = T("/usr/bin");
    const char* chmcmd = std::getenv("CARTALUNE_CHMCMD_FOLDER");
    if (chmcmd) Run().Engine->HelpCompilerFolder = T(chmcmd);
    return true;
  }

  // The contents, index, project and start page of the run, compiled;
  // whether the help file was made.
  bool CompileProject() {
    WriteHHC(*generator_);
    WriteHHK(*generator_);
    WriteHHP(*generator_);
    WriteDefault(*generator_);
    CompileOutput(*generator_);
    return Run().HelpCompiled;
  }

  ScratchFolder tools_{"help-tools"};
};

TEST_F(HelpCompilerTest, EveryValueArrivesAsOneArgumentInTheOutputFolder) {
  // A folder name with blanks, quotes and a dollar sign.
  const fs::path folder = out_.Path() / "my \"out\" $HOME 'x'";
  fs::create_directories(folder);
  generator_->Settings().DestinationPath = platform::PathText(folder);
  generator_->SetProjectFile(T("-p $(id).chm"));
  UseStandInCompiler("printf '[%s]' \"$#\" \"$@\" \"$(pwd)\" \"$out\"; echo data > \"$out\"");
  CompileOutput(*generator_);
  EXPECT_TRUE(Run().HelpCompiled);
  const std::string log = LogText();
  const size_t at = log.find("[1][./.cartalune-chm-");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find(".hhp][" + folder.string() + "][.cartalune-chm-", at), std::string::npos) << log;
  EXPECT_NE(log.find("/-p $(id).chm]", at), std::string::npos) << log;
  EXPECT_EQ(platform::ReadFileBytes(folder / "-p $(id).chm"), "data\n");
  EXPECT_TRUE(fs::exists(folder / "hhc.log"));
  EXPECT_EQ(Run().CleanupFiles.Items().back(), platform::PathText(folder) + U"/hhc.log");
}

TEST_F(HelpCompilerTest, ACompilerThatLeavesNoHelpFileFailsTheStep) {
  UseStandInCompiler("echo 'broken project'; exit 3");
  EXPECT_THROW(CompileOutput(*generator_), EngineError);
  EXPECT_FALSE(Run().HelpCompiled);
  const std::string log = LogText();
  EXPECT_NE(log.find("Compilation returned error code: 3"), std::string::npos);
  EXPECT_NE(log.find("broken project"), std::string::npos);
  EXPECT_NE(log.find("Compile output error [HTMLGenerator::CompileOutput::"), std::string::npos);
}

TEST_F(HelpCompilerTest, AnEarlierHelpFileDoesNotPassForThisRuns) {
  std::ofstream(out_.Path() / "Project.chm") << "old";
  UseStandInCompiler("exit 0");
  EXPECT_THROW(CompileOutput(*generator_), EngineError);
  EXPECT_FALSE(Run().HelpCompiled);
}

// The compiler writes aside; the help file is replaced only by a complete
// new one. A compile that fails, leaves half a file, crashes or runs out of
// time leaves the previous help file whole, and nothing of its own behind.
TEST_F(HelpCompilerTest, TheEarlierHelpFileStaysUntilANewOneIsComplete) {
  // Only the hanging compiler meets the short limit: a busy machine may take
  // longer than a second to start any of the others.
  constexpr int kShortLimit = 1;
  constexpr int kAmpleLimit = 120;
  const struct {
    const char* name;
    const char* compiler;
    int timeLimit;
  } failures[] = {
      {"fails", "echo 'broken project'; exit 2", kAmpleLimit},
      {"leaves an empty file", "printf '' > \"$out\"", kAmpleLimit},
      {"crashes half-way", "echo half > \"$out\"; kill -SEGV $$", kAmpleLimit},
      {"hangs", "echo part > \"$out\"; sleep 30", kShortLimit},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    generator_->Settings().TimeLimit = failure.timeLimit;
    std::ofstream(out_.Path() / "Project.chm") << "old";
    UseStandInCompiler(failure.compiler);
    EXPECT_THROW(CompileOutput(*generator_), EngineError);
    EXPECT_FALSE(Run().HelpCompiled);
    EXPECT_EQ(Output("Project.chm"), "old");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
  EXPECT_NE(LogText().find("The help compiler did not finish within 1 second and was ended."), std::string::npos)
      << LogText();
  generator_->Settings().TimeLimit = kAmpleLimit;
  UseStandInCompiler("echo new > \"$out\"");
  CompileOutput(*generator_);
  EXPECT_TRUE(Run().HelpCompiled);
  EXPECT_EQ(Output("Project.chm"), "new\n");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// A link where the help file goes is replaced by the new file; what it
// leads to is not written, whatever the compiler does.
TEST_F(HelpCompilerTest, ALinkInPlaceOfTheHelpFileIsReplacedNotFollowed) {
  const fs::path elsewhere = tools_.Path() / "elsewhere.txt";
  std::ofstream(elsewhere) << "precious";
  fs::create_symlink(elsewhere, out_.Path() / "Project.chm");
  UseStandInCompiler("echo new > \"$out\"");
  CompileOutput(*generator_);
  EXPECT_FALSE(fs::is_symlink(out_.Path() / "Project.chm"));
  EXPECT_EQ(Output("Project.chm"), "new\n");
  EXPECT_EQ(platform::ReadFileBytes(elsewhere), "precious");
}

TEST_F(HelpCompilerTest, ExitCodeDoesNotDecideAndAnEmptyLogIsFine) {
  UseStandInCompiler("echo chm > \"$out\"; exit 1");
  CompileOutput(*generator_);
  EXPECT_TRUE(Run().HelpCompiled);
  EXPECT_NE(LogText().find("Compilation returned error code: 1"), std::string::npos);
}

TEST_F(HelpCompilerTest, AnyUserOpensTheHelpFileToEveryone) {
  generator_->Settings().AnyUser = true;
  UseStandInCompiler("echo chm > \"$out\"; chmod 600 \"$out\"");
  CompileOutput(*generator_);
  struct stat info {};
  ASSERT_EQ(::stat((out_.Path() / "Project.chm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0666, 0666u);
}

TEST_F(HelpCompilerTest, WithoutACompilerTheHostIsToldAndNothingRuns) {
  Run().Engine->HelpCompilerFolder.clear();
  generator_->Settings().SilentMode = false;
  CompileOutput(*generator_);
  EXPECT_FALSE(Run().HelpCompiled);
  ASSERT_EQ(sink_->Count("MessageBox"), 1u);
  EXPECT_FALSE(Exists("hhc.log"));
  generator_->Settings().CHMOutput = false;
  CompileOutput(*generator_);
  EXPECT_EQ(sink_->Count("MessageBox"), 1u);
}

// The pages the run wrote are added to the project's files before it is
// compiled, once each, and the compiler is told not to look for more by
// following links; with none recorded it follows them as before.
TEST_F(HelpCompilerTest, TheProjectListsEveryWrittenFileSoTheCompilerNeedNotScan) {
  AddStandard("Stored procedures", {"byroyalty"});
  UseStandInCompiler("printf '[%s]' \"$@\"; echo chm > \"$out\"");
  CompileOutput(*generator_);
  EXPECT_NE(LogText().find("[./.cartalune-chm-"), std::string::npos) << LogText();
  EXPECT_EQ(LogText().find("[--no-html-scan]"), std::string::npos) << LogText();

  for (const char* page : {"1_1.html", "Stored procedures_at.html", "1_1.html"}) {
    WritePageFile(*generator_, platform::PathText(out_.Path() / page), T("<html></html>"));
  }
  CompileOutput(*generator_);
  EXPECT_NE(LogText().find("[--no-html-scan][./.cartalune-chm-"), std::string::npos) << LogText();
  const std::string project = Output("Project.chm.hhp");
  EXPECT_NE(project.find("[FILES]\ndefault.html\nStored procedures_at.html\r\n"), std::string::npos) << project;
  // Listed once: the group page was in the list already, the page is added.
  EXPECT_EQ(project.find("Stored procedures_at.html"), project.rfind("Stored procedures_at.html")) << project;
  EXPECT_NE(project.find("\n1_1.html\r\n"), std::string::npos) << project;
  EXPECT_EQ(project.find("1_1.html"), project.rfind("1_1.html")) << project;
}

// The real compiler over a written help project: every page the contents
// and the index name is inside the compiled file, once.
TEST_F(HelpCompilerTest, RealCompilerBuildsTheHelpFile) {
  if (!UseRealCompiler()) GTEST_SKIP() << "chmcmd/chmls are not installed (scripts/install-deps)";
  AddStandard("Stored procedures", {"byroyalty", "reptq1"});
  AddStandard("Stored procedures__Uncategorized", {"byroyalty"});
  for (const char* page : {"1_1.html", "1_2.html"}) {
    WritePageFile(*generator_, platform::PathText(out_.Path() / page), T("<html>") + T(page) + T("</html>"));
  }
  ASSERT_TRUE(CompileProject()) << LogText();
  ScratchFolder scratch("help-list");
  const compiled_help::ChmlsRun listing =
      compiled_help::RunChmls({"-n", "list", (out_.Path() / "Project.chm").string()}, scratch.Path());
  ASSERT_TRUE(compiled_help::Ran(listing));
  std::map<std::string, int> listed = compiled_help::ListedNames(listing.output);
  for (const char* page : {"default.html", "1_1.html", "1_2.html", "Stored procedures_at.html",
                           "Stored procedures__Uncategorized_at.html", "stylesheet.css"}) {
    EXPECT_EQ(listed[page], 1) << page << " (0: missing)\n" << listing.output;
  }
}

// An index long enough to take several blocks of a compiled keyword tree
// reaches the help viewer whole: every entry once, with all of its name.
TEST_F(HelpCompilerTest, TheViewerListsEveryIndexEntryWhole) {
  if (!UseRealCompiler()) GTEST_SKIP() << "chmcmd/chmls are not installed (scripts/install-deps)";
  RunObjects objects(Run());
  const TableDetailPtr table = objects.Table("HumanResources.Department");
  WritePageFile(*generator_, platform::PathText(out_.Path() / platform::ToUtf8(table->HTMLFileName())),
                T("<html>HumanResources.Department</html>"));
  std::vector<std::string> expected{"HumanResources.Department"};
  for (int n = 1; n <= 60; ++n) {
    const std::string name = "AK_Department_Name_" + std::to_string(n);
    const IndexDetailPtr index = objects.Index(name.c_str(), "HumanResources.Department");
    WritePageFile(*generator_, platform::PathText(out_.Path() / platform::ToUtf8(index->HTMLFileName())),
                  T("<html>") + T(name) + T("</html>"));
    expected.push_back(name + " on HumanResources.Department");
  }
  ASSERT_TRUE(CompileProject()) << LogText();
  ScratchFolder scratch("help-index");
  const std::vector<std::string> listed =
      compiled_help::ViewerIndexNames(out_.Path() / "Project.chm", scratch.Path());
  EXPECT_EQ(compiled_help::Mismatch(listed, expected), "");
  EXPECT_EQ(listed.size(), expected.size());
}

}  // namespace
}  // namespace fendrake
