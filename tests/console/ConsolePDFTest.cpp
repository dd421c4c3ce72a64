// The XML document and the PDF through the console runner: the sample
// databases of the corpus become an XML document whose contents name
// written pages and a PDF that holds every procedure at the asked page size
// (skipped without the corpus, weasyprint or the PDF tools).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "console/ConsoleRunner.h"
#include "engine/run/config/ProjectFile.h"
#include "fendrake/Parser.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/XmlDocument.h"
#include "tests/ScratchFolder.h"
#include "tests/engine/CorpusFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::T;
using Keys = std::initializer_list<std::pair<const char*, const char*>>;

bool PDFToolsInstalled() {
  for (const char* tool : {"weasyprint", "pdftotext", "pdfinfo"}) {
    if (platform::FindOnPath(tool).empty()) return false;
  }
  return true;
}

fs::path WriteProject(const ScratchFolder& scratch, const fs::path& source, const char* file, const char* dialect,
                      const fs::path& output, Keys extra) {
  auto settings = fendrake::NewSettingsList();
  for (const auto& [key, value] : Keys{{"Procs", "1"}, {"Tables", "1"}, {"Views", "1"}, {"Functions", "1"},
                                       {"Triggers", "1"}, {"Indicies", "1"}, {"UDT", "1"}, {"XML", "1"},
                                       {"PDFOutput", "1"}, {"Project", "Corpus.chm"}, {"ProjectName", "Corpus"}}) {
    settings->Add(T(key), T(value));
  }
  for (const auto& [key, value] : extra) settings->Add(T(key), T(value));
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

std::string ToolOutput(const std::vector<std::string>& argv) {
  return platform::RunProcess(argv, {.captureOutput = true, .workingDirectory = {}}).output;
}

std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

struct Database {
  const char* folder;
  const char* file;
  const char* dialect;
  const char* size;
  const char* sizeLine;  // as pdfinfo reports it
  size_t procedures;
};

class ConsolePDFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(corpus_)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus_);
    if (!PDFToolsInstalled()) GTEST_SKIP() << "weasyprint/pdftotext/pdfinfo are not installed (scripts/install-deps)";
    ::setenv("CARTALUNE_MACHINE_STORE", (scratch_ / "machine.store").c_str(), 1);
    fendrake::RegisterParser(factory_);
  }

  // Runs the console on the database and gives back the output folder.
  fs::path Document(const Database& database, Keys extra) {
    const fs::path source = corpus_ / database.folder;
    const fs::path output = scratch_ / fs::path(database.folder).filename();
    fs::create_directories(output);
    const fs::path project = WriteProject(scratch_, source, database.file, database.dialect, output, extra);
    std::ostringstream out;
    EXPECT_EQ(console::RunConsole({"/F:" + project.string()}, out, factory_), console::kExitOk) << out.str();
    return output;
  }

  void CheckPDF(const fs::path& pdf, const Database& database, const platform::XmlDocument& doc) {
    EXPECT_NE(ToolOutput({"pdfinfo", pdf.string()}).find(database.sizeLine), std::string::npos) << database.folder;
    const std::string text = ToolOutput({"pdftotext", pdf.string(), "-"});
    for (const auto& procedure : doc.selectNodes(U"/Brevamark/Objects/Procedures/Procedure/@name")) {
      const std::string name = platform::ToUtf8(procedure.text());
      const std::string shortName = name.substr(name.rfind('.') + 1);
      EXPECT_NE(text.find(shortName), std::string::npos) << database.folder << ": " << name;
    }
  }

  fs::path corpus_ = fendrake::testing::CorpusFolder();
  ScratchFolder scratch_{"console-pdf"};
  platform::ProgIdFactory factory_;
};

TEST_F(ConsolePDFTest, AdventureWorksBecomesAnXMLDocumentOfWrittenPagesAndAnA4PDF) {
  const Database database{"tsql2005/adventureworks", "instawdb.sql", "3", "A4", "595.276 x 841.89 pts (A4)", 10};
  const fs::path script = corpus_ / database.folder / database.file;
  if (!fs::is_regular_file(script)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(script);
  const fs::path output = Document(database, {{"HTMLOutput", "1"}, {"CHM", "0"}, {"PDFPage", database.size}});
  platform::XmlDocument doc;
  ASSERT_TRUE(doc.Load(platform::PathText(output / "Corpus.chm.xml"))) << platform::ToUtf8(doc.parseError().reason);
  EXPECT_EQ(doc.selectNodes(U"/Brevamark/Objects/Procedures/Procedure").size(), database.procedures);
  const auto files = doc.selectNodes(U"/Brevamark/toc//Entry/@file");
  EXPECT_GT(files.size(), database.procedures);
  for (const auto& file : files) {
    EXPECT_TRUE(fs::is_regular_file(output / platform::ToUtf8(file.text()))) << platform::ToUtf8(file.text());
  }
  CheckPDF(output / "Corpus.pdf", database, doc);
}

TEST_F(ConsolePDFTest, PubsWithCleanUpKeepsOnlyTheHelpFileTheXMLAndALetterPDF) {
  const Database database{"tsql2000/pubs", "instpubs.sql", "0", "Letter", "612 x 792 pts (letter)", 4};
  const fs::path script = corpus_ / database.folder / database.file;
  if (!fs::is_regular_file(script)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(script);
  const bool help = !platform::FindOnPath("chmcmd").empty();
  const fs::path output = Document(database, {{"HTMLOutput", "0"}, {"CHM", help ? "1" : "0"}, {"Cleanup", "1"},
                                              {"PDFPage", database.size}});
  platform::XmlDocument doc;
  ASSERT_TRUE(doc.Load(platform::PathText(output / "Corpus.chm.xml")));
  EXPECT_EQ(doc.selectNodes(U"/Brevamark/Objects/Procedures/Procedure").size(), database.procedures);
  // Views and triggers join the document once their readers parse them.
  for (const char32_t* group : {U"/Brevamark/Objects/Views", U"/Brevamark/Objects/Triggers"}) {
    if (const auto element = doc.selectSingleNode(group)) {
      EXPECT_EQ(element.childNodes().size(), 1u);
    }
  }
  EXPECT_EQ(doc.selectNodes(U"/Brevamark/Objects/Tables/Table").size(), 11u);
  std::set<std::string> expected = {"Corpus.chm.xml", "Corpus.pdf"};
  if (help) expected.insert("Corpus.chm");
  EXPECT_EQ(FilesIn(output), expected);
  CheckPDF(output / "Corpus.pdf", database, doc);
}

// Every run into a folder that holds an earlier run's PDF writes its own,
// whether the scripts changed since or not, and leaves nothing of its
// writer behind.
TEST_F(ConsolePDFTest, EveryRunIntoAFolderWithAnEarlierPDFWritesItsOwn) {
  const fs::path script = corpus_ / "tsql2000/pubs/instpubs.sql";
  if (!fs::is_regular_file(script)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(script);
  const fs::path source = scratch_ / "scripts";
  const fs::path output = scratch_ / "rerun";
  fs::create_directories(source);
  fs::create_directories(output);
  fs::copy_file(script, source / "instpubs.sql");
  const fs::path project = WriteProject(scratch_, source, "instpubs.sql", "0", output,
                                        {{"HTMLOutput", "0"}, {"CHM", "0"}, {"PDFPage", "Letter"}});
  const struct {
    const char* name;
    const char* added;  // a procedure added to the script before the run; nullptr: none
  } runs[] = {{"the first run", nullptr},
              {"a run over its PDF", nullptr},
              {"a run after the script changed", "\r\nGO\r\nCREATE PROCEDURE AddedSinceTheFirstRun AS SELECT 1\r\nGO\r\n"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    if (run.added) std::ofstream(source / "instpubs.sql", std::ios::binary | std::ios::app) << run.added;
    std::ostringstream out;
    EXPECT_EQ(console::RunConsole({"/F:" + project.string()}, out, factory_), console::kExitOk) << out.str();
    const std::string log = platform::ReadFileBytes(output / "pdf.log").value_or("");
    EXPECT_NE(log.find("The PDF [./Corpus.pdf] was written."), std::string::npos) << log;
    const std::string text = ToolOutput({"pdftotext", (output / "Corpus.pdf").string(), "-"});
    EXPECT_NE(text.find("byroyalty"), std::string::npos);
    EXPECT_EQ(text.find("AddedSinceTheFirstRun") != std::string::npos, run.added != nullptr);
    for (const std::string& name : FilesIn(output)) EXPECT_NE(name.rfind(".cartalune", 0), 0u) << name;
  }
}

}  // namespace
