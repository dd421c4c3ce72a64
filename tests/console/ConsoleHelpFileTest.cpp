// Compiled help through the console runner: the sample databases of the
// corpus become help files that hold every page the run wrote, with every
// procedure in the contents (skipped without the corpus or the help
// compiler); a compiler that leaves no help file fails the run.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "fendrake/Parser.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "tests/CompiledHelpIndex.h"
#include "tests/ScratchFolder.h"
#include "tests/engine/CorpusFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::T;

bool HelpToolsInstalled() {
  const auto found = platform::RunProcess({"sh", "-c", "command -v chmcmd && command -v chmls"});
  return found.started && found.exitCode == 0;
}

fs::path WriteProject(const ScratchFolder& scratch, const fs::path& source, const char* file, const char* dialect,
                      const fs::path& output) {
  auto settings = fendrake::NewSettingsList();
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Procs", "1"}, {"Tables", "1"}, {"Views", "1"}, {"Functions", "1"}, {"Triggers", "1"},
           {"Indicies", "1"}, {"UDT", "1"}, {"Source", "1"}, {"CHM", "1"}, {"Cleanup", "0"},
           {"Project", "Corpus.chm"}, {"ProjectName", "Corpus"}}) {
    settings->Add(T(key), T(value));
  }
  settings->Add(T("Dialect"), T(dialect));
  settings->Add(T("LoadDirectory"), T(source.string()));
  settings->Add(T("SaveDirectory"), T(output.string()));
  auto files = fendrake::NewSelectedFilesList();
  files->Add(T(file), T(file));
  std::string bytes;
  EXPECT_TRUE(platform::ToWindows1252(fendrake::ProjectFileText(*settings, *files), bytes));
  const fs::path project = scratch / (output.filename().string() + ".Cartalune");
  std::ofstream(project, std::ios::binary) << bytes;
  return project;
}

// Every name inside the help file, with how often it is stored.
std::map<std::string, int> HelpFileNames(const fs::path& help, const ScratchFolder& scratch) {
  const compiled_help::ChmlsRun listing = compiled_help::RunChmls({"-n", "list", help.string()}, scratch.Path());
  EXPECT_TRUE(compiled_help::Ran(listing)) << help;
  return compiled_help::ListedNames(listing.output);
}

// The titles of the pages a help viewer's whole-word search finds for
// word, one a line, as the CHM library's Python binding searches; nothing
// when that binding is not installed.
std::optional<std::string> WholeWordSearch(const fs::path& help, const std::string& word) {
  const auto probe = platform::RunProcess({"/usr/bin/python3", "-c", "import chm.chm"});
  if (!probe.started || probe.exitCode != 0) return std::nullopt;
  platform::ProcessOptions options;
  options.captureOutput = true;
  const auto found = platform::RunProcess(
      {"/usr/bin/python3", "-c",
       "import sys\nfrom chm import chm\nf = chm.CHMFile()\nf.LoadCHM(sys.argv[1])\n"
       "for t in sorted(f.Search(sys.argv[2].encode(), 1, 0)[1]): print(t.decode())\n",
       help.string(), word},
      options);
  EXPECT_EQ(found.exitCode, 0) << found.output;
  return found.output;
}

TEST(ConsoleHelpFileTest, AWholeWordSearchFindsEveryPageThatShowsAWordSomeTitleHolds) {
  if (!HelpToolsInstalled()) GTEST_SKIP() << "chmcmd/chmls are not installed (scripts/install-deps)";
  ScratchFolder scratch("console-help-search");
  ::setenv("CARTALUNE_MACHINE_STORE", (scratch / "machine.store").c_str(), 1);
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  const fs::path source = scratch / "sql";
  fs::create_directories(source);
  std::ofstream(source / "orders.sql") << "CREATE TABLE dbo.Orders (OrderId int NOT NULL, OrderedOn datetime NOT NULL)\r\n"
                                           "GO\r\nCREATE INDEX IX_Orders_OrderedOn ON dbo.Orders (OrderedOn)\r\nGO\r\n"
                                           "CREATE PROCEDURE dbo.Recent AS SELECT OrderId, OrderedOn FROM dbo.Orders\r\n"
                                           "GO\r\n";
  const fs::path output = scratch / "out";
  fs::create_directories(output);
  const fs::path project = WriteProject(scratch, source, "orders.sql", "3", output);
  std::ostringstream out;
  ASSERT_EQ(console::RunConsole({"/F:" + project.string()}, out, factory), console::kExitOk) << out.str();
  const fs::path help = output / "Corpus.chm";
  const std::optional<std::string> found = WholeWordSearch(help, "OrderedOn");
  if (!found) GTEST_SKIP() << "the CHM library's Python binding is not installed (scripts/install-deps)";
  // The index's title holds the word; the table and the procedure show it
  // in their text only.
  for (const char* title : {"IX_Orders_OrderedOn\n", "dbo.Orders\n", "dbo.Recent\n"}) {
    EXPECT_NE(found->find(title), std::string::npos) << title << "not found in:\n" << *found;
  }
}

TEST(ConsoleHelpFileTest, SampleDatabasesBecomeCompiledHelpFiles) {
  const fs::path corpus = fendrake::testing::CorpusFolder();
  if (!fs::is_directory(corpus)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus);
  if (!HelpToolsInstalled()) GTEST_SKIP() << "chmcmd/chmls are not installed (scripts/install-deps)";
  ScratchFolder scratch("console-help");
  ::setenv("CARTALUNE_MACHINE_STORE", (scratch / "machine.store").c_str(), 1);
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  struct Database {
    const char* folder;
    const char* file;
    const char* dialect;
  } databases[] = {{"tsql2000/pubs", "instpubs.sql", "0"}, {"tsql2005/adventureworks", "instawdb.sql", "3"}};
  for (const Database& database : databases) {
    const fs::path source = corpus / database.folder;
    if (!fs::is_regular_file(source / database.file)) continue;
    const fs::path output = scratch / fs::path(database.folder).filename();
    fs::create_directories(output);
    const fs::path project = WriteProject(scratch, source, database.file, database.dialect, output);
    std::ostringstream out;
    ASSERT_EQ(console::RunConsole({"/F:" + project.string()}, out, factory), console::kExitOk) << out.str();

    const std::map<std::string, int> inside = HelpFileNames(output / "Corpus.chm", scratch);
    for (const auto& [name, count] : inside) EXPECT_EQ(count, 1) << database.folder << ": " << name;
    const std::string contents = platform::ReadFileBytes(output / "Corpus.chm.hhc").value_or("");
    size_t pages = 0;
    for (const auto& entry : fs::directory_iterator(output)) {
      const std::string name = entry.path().filename().string();
      if (name.size() < 5 || name.substr(name.size() - 5) != ".html") continue;
      ++pages;
      EXPECT_TRUE(inside.count(name)) << database.folder << ": " << name << " is not in the help file";
      // Procedure pages ("1_<n>.html") are all in the contents.
      if (name.rfind("1_", 0) == 0 && name.find('_', 2) == std::string::npos) {
        EXPECT_NE(contents.find("value=\"" + name + "\""), std::string::npos) << database.folder << ": " << name;
      }
    }
    EXPECT_GT(pages, 1u) << database.folder;
  }
}

TEST(ConsoleHelpFileTest, ACompilerThatLeavesNoHelpFileFailsTheRun) {
  ScratchFolder scratch("console-help-fail");
  ::setenv("CARTALUNE_MACHINE_STORE", (scratch / "machine.store").c_str(), 1);
  const fs::path tools = scratch / "tools";
  const fs::path source = scratch / "source";
  const fs::path output = scratch / "output";
  for (const auto& folder : {tools, source, output}) fs::create_directories(folder);
  std::ofstream(tools / "chmcmd") << "#!/bin/sh\necho 'no help today'\nexit 0\n";
  fs::permissions(tools / "chmcmd", fs::perms::owner_all);
  std::ofstream(source / "a.sql") << "CREATE PROCEDURE p AS SELECT 1\nGO\n";
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (tools.string() + ":" + path).c_str(), 1);
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  std::ostringstream out;
  const int code = console::RunConsole({"/F:" + WriteProject(scratch, source, "a.sql", "0", output).string()}, out,
                                       factory);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(code, console::kExitProjectFailed) << out.str();
  EXPECT_NE(out.str().find("CompileOutput"), std::string::npos) << out.str();
  EXPECT_FALSE(fs::exists(output / "Corpus.chm"));
}

}  // namespace
