// Every folder of the shared SQL corpus documented through the console
// runner; skipped when the corpus is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "fendrake/Parser.h"
#include "tests/ScratchFolder.h"
#include "tests/engine/CorpusFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::T;

TEST(CorpusRunTest, EveryCorpusFolderRunsWithoutACrash) {
  const fs::path corpus = fendrake::testing::CorpusFolder();
  // The skip leaves the test before a scratch folder is made or a parser registered.
  if (!fs::is_directory(corpus)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus);
  ScratchFolder scratch("console-corpus");
  ::setenv("CARTALUNE_MACHINE_STORE", (scratch / "machine.store").c_str(), 1);
  platform::ProgIdFactory factory;
  // Registered once; the same factory then serves the runs of all the folders.
  fendrake::RegisterParser(factory);
  const std::pair<const char*, const char*> folders[] = {{"tsql2000", "0"}, {"tsql2005", "3"}, {"firebird", "1"}};
  for (const auto& [folder, dialect] : folders) {
    const fs::path source = corpus / folder;
    // A corpus that has just some of these folders still passes; a missing one is passed over
    // without a message.
    if (!fs::is_directory(source)) continue;
    auto settings = fendrake::NewSettingsList();
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"AllFiles", "1"}, {"Recurse", "1"}, {"SQL", "1"}, {"Procs", "1"}, {"Tables", "1"},
             {"Views", "1"}, {"Functions", "1"}, {"Triggers", "1"}, {"Indicies", "1"}, {"UDT", "1"},
             {"CHM", "0"}, {"Project", "Corpus.chm"}}) {
      // AllFiles and Recurse stand in for a selection, which is why the list of selected files
      // handed over below is empty.
      settings->Add(T(key), T(value));
    }
    settings->Add(T("Dialect"), T(dialect));
    settings->Add(T("LoadDirectory"), T(source.string()));
    const fs::path output = scratch / folder;
    fs::create_directories(output);
    settings->Add(T("SaveDirectory"), T(output.string()));
    std::string bytes;
    // The project file is written in Windows-1252. A text that fails to convert ends the whole
    // test, since there would be no usable project to run.
    ASSERT_TRUE(platform::ToWindows1252(
        fendrake::ProjectFileText(*settings, *fendrake::NewSelectedFilesList()), bytes));
    const fs::path project = scratch / (std::string(folder) + ".Cartalune");
    // The unnamed stream is closed by the end of the line, before the console opens the project.
    std::ofstream(project, std::ios::binary) << bytes;
    std::ostringstream out;
    // A steady clock is not moved by changes of the system time. The duration is printed for
    // information and has no limit to meet.
    const auto start = std::chrono::steady_clock::now();
    const int code = console::RunConsole({"/F:" + project.string()}, out, factory);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A failing folder does not end the loop, so the remaining dialects are still run.
    EXPECT_EQ(code, console::kExitOk) << folder << out.str();
    std::cout << folder << ": " << seconds << " s\n";
  }
}

}  // namespace
