#include "fendrake/Parser.h"

#include <sys/stat.h>

#include "engine/run/ParserState.h"
#include "engine/run/ProjectRun.h"
#include "engine/support/ProtectedSecret.h"
#include "platform/SettingsStore.h"
#include "platform/modRegistry.h"
#include "tests/PermissionsHold.h"
#include "tests/engine/run/ProjectRunFixture.h"

namespace {

using platform::T;

class ParserTest : public ProjectRunTest {
 protected:
  // Runs the project; the error's description, or empty on success.
  std::string Run(fendrake::Parser& parser, const std::filesystem::path& project, int32_t* number = nullptr,
                  std::string* source = nullptr) {
    parser.SetProjectFile(T(project.string()));
    try {
      EXPECT_FALSE(parser.ProcessProject());
      return {};
    } catch (const platform::EngineError& error) {
      if (number) *number = error.Number();
      if (source) *source = platform::ToUtf8(error.Source());
      return platform::ToUtf8(error.Description());
    }
  }
};

TEST_F(ParserTest, SettersCleanTheirValues) {
  fendrake::Parser parser;
  parser.SetProjectFile(T("  \"C:\\p\\x.Cartalune\"  "));
  EXPECT_EQ(parser.State().ProjectFile, T("C:\\p\\x.Cartalune"));
  parser.SetProjectFile(T("  C:\\p\\x.Cartalune  "));
  EXPECT_EQ(parser.State().ProjectFile, T("C:\\p\\x.Cartalune"));
  parser.SetOutputPath(T("\" C:\\out\\\""));
  EXPECT_EQ(parser.State().OutputPath, T("C:\\out"));
  parser.SetOutputPath(T("C:\\out\\"));
  EXPECT_EQ(parser.State().OutputPath, T("C:\\out"));
}

TEST_F(ParserTest, HtmlKeepsOneGenerator) {
  fendrake::Parser parser;
  const auto first = parser.HTML(T("/usr/bin"), T("Msxml2.DOMDocument.3.0"));
  EXPECT_EQ(parser.HTML({}, {}), first);
  platform::ProgIdFactory factory;
  fendrake::RegisterParser(factory);
  EXPECT_NE(factory.Create<fendrake::Parser>(U"veltranefendrake.parser"), nullptr);
}

TEST_F(ParserTest, EmptySelectionFailsBeforeAnythingIsWritten) {
  fendrake::Parser parser;
  int32_t number = 0;
  std::string source;
  EXPECT_EQ(Run(parser, WriteProject({}, {}), &number, &source), "\r\nYou have not selected any files to process.");
  EXPECT_EQ(number, static_cast<int32_t>(0x80040005u));
  EXPECT_EQ(source, "Fendrake::Parser");
  EXPECT_TRUE(std::filesystem::is_empty(Output()));
}

TEST_F(ParserTest, MissingProjectAndOutputFolder) {
  fendrake::Parser parser;
  int32_t number = 0;
  EXPECT_NE(Run(parser, "nowhere.Cartalune", &number)
                .find("\r\nThe project file nowhere.Cartalune was not found."),
            std::string::npos);
  EXPECT_EQ(number, static_cast<int32_t>(0x80040005u));
  EXPECT_EQ(Run(parser, std::filesystem::path()), "\r\nNo project file was supplied.");
  const auto project = WriteProject({{"SaveDirectory", (work_ / "absent").string()}}, {"a.sql"});
  EXPECT_NE(Run(parser, project).find("validate that the output path"), std::string::npos);
}

TEST_F(ParserTest, RunReadsSelectedFilesAndLeavesNoTestFile) {
  WriteFile(Source() / "a.sql", "CREATE PROCEDURE dbo.A AS SELECT 1\nGO\n");
  fendrake::Parser parser;
  parser.SetLoggingLevel(-1);
  EXPECT_EQ(Run(parser, WriteProject({{"Procs", "1"}}, {"a.sql"})), "");
  EXPECT_FALSE(std::filesystem::exists(Output() / "Test.veltrane"));
  EXPECT_NE(LogText().find("Batch processing started on project [Test.chm]."), std::string::npos);
  EXPECT_NE(LogText().find("Reading source file ["), std::string::npos);
}

TEST_F(ParserTest, RunThatReadsNoFileFails) {
  fendrake::Parser parser;
  int32_t number = 0;
  const std::string message = Run(parser, WriteProject({}, {"missing.sql", "gone.sql"}), &number);
  EXPECT_EQ(message.rfind("\r\nNone of the input files could be read.", 0), 0u) << message;
  EXPECT_EQ(number, static_cast<int32_t>(0x80040005u));
}

TEST_F(ParserTest, ReadOnlyOutputFileStopsTheRun) {
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  WriteFile(Output() / "Test.chm", "old");
  ::chmod((Output() / "Test.chm").c_str(), 0444);
  fendrake::Parser parser;
  const std::string message = Run(parser, WriteProject({}, {"a.sql"}));
  ::chmod((Output() / "Test.chm").c_str(), 0644);
  if (::geteuid() == 0) GTEST_SKIP() << "root can write any file";
  EXPECT_NE(message.find("is currently either read-only or open"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::exists(Output() / "Test.chm"));
}

TEST_F(ParserTest, PageSizeIsCheckedOnlyForPdfOutput) {
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  fendrake::Parser parser;
  EXPECT_EQ(Run(parser, WriteProject({{"PDFPage", "Tabloid"}}, {"a.sql"})), "");
  const std::string refused = Run(parser, WriteProject({{"PDFPage", "Tabloid"}, {"PDFOutput", "1"}}, {"a.sql"}));
  EXPECT_NE(refused.find("The PDF page size [Tabloid] is not supported."), std::string::npos) << refused;
  EXPECT_EQ(Run(parser, WriteProject({{"PDFPage", "legal"}, {"PDFOutput", "1"}}, {"a.sql"})), "");
}

TEST_F(ParserTest, SettingsDoNotLeakIntoTheNextProject) {
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  fendrake::Parser parser;
  parser.SetOutputPath(T(Output().string()));
  parser.SetDisplayHelpFile(true);
  Run(parser, WriteProject({{"Tabs", "3"}, {"Recurse", "1"}, {"SQLServerName", "db1"}}, {"a.sql"}, "one.Cartalune"));
  EXPECT_EQ(parser.State().Settings.Tabs, 3);
  Run(parser, WriteProject({}, {"a.sql"}, "two.Cartalune"));
  EXPECT_EQ(parser.State().Settings.Tabs, 0);
  EXPECT_FALSE(parser.State().Settings.Recurse);
  EXPECT_TRUE(parser.State().ServerName.empty());
  EXPECT_TRUE(parser.State().DisplayHelpFile);
  EXPECT_EQ(parser.State().OutputPath, T(Output().string()));
}

TEST_F(ParserTest, PlainPasswordIsUsedButNeverLogged) {
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  fendrake::Parser parser;
  Run(parser, WriteProject({{"SQLPassword", "s3cr3t-Pw"}}, {"a.sql"}));
  EXPECT_EQ(parser.State().Password, T("s3cr3t-Pw"));
  EXPECT_NE(LogText().find("SQLPassword in plain text"), std::string::npos);
  EXPECT_EQ(LogText().find("s3cr3t-Pw"), std::string::npos);
}

TEST_F(ParserTest, ProtectedPasswordIsOpened) {
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  const auto key = fendrake::DefaultSecretKeyFile();
  const auto sealed = fendrake::ProtectSecret(T("pa ss"), key);
  ASSERT_TRUE(sealed);
  struct stat info{};
  ASSERT_EQ(::stat(key.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  fendrake::Parser parser;
  Run(parser, WriteProject({{"SQLPassword", platform::ToUtf8(*sealed)}}, {"a.sql"}));
  EXPECT_EQ(parser.State().Password, T("pa ss"));
  EXPECT_EQ(LogText().find("plain text"), std::string::npos);

  platform::Text tampered = *sealed;
  tampered.back() = tampered.back() == U'A' ? U'B' : U'A';
  EXPECT_FALSE(fendrake::UnprotectSecret(tampered, key));
}

TEST_F(ParserTest, AllFilesWalkTakesSubFoldersFirstAndSortsByName) {
  WriteFile(Source() / "b.sql", "SELECT 1\n");
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  WriteFile(Source() / "notes.doc", "x");
  WriteFile(Source() / "sub" / "c.SQL", "SELECT 1\n");
  WriteFile(Source() / "sub" / "d.txt", "SELECT 1\n");
  fendrake::ParserState state;
  fendrake::LoadProjectFile(state, T(WriteProject({{"AllFiles", "1"}, {"Recurse", "1"}, {"SQL", "1"}}, {}).string()));
  std::vector<std::string> names;
  for (const auto& item : state.SelectedFiles->Items()) {
    names.push_back(std::filesystem::path(platform::ToUtf8(item->Value)).filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"c.SQL", "a.sql", "b.sql"}));
}

// A folder of the walk that may not be read is named in the log with the
// system's reason, as an unreadable file is; the rest of the walk is taken.
TEST_F(ParserTest, AnUnreadableFolderOfTheWalkIsLoggedWithItsReason) {
  namespace fs = std::filesystem;
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  WriteFile(Source() / "locked" / "h.sql", "SELECT 1\n");
  WriteFile(Source() / "sub" / "s.sql", "SELECT 1\n");
  const fs::path project = WriteProject({{"AllFiles", "1"}, {"Recurse", "1"}, {"SQL", "1"}}, {});
  fs::permissions(Source() / "locked", fs::perms::none);
  fendrake::ParserState state;
  {
    const PermissionsHold permissions;
    ASSERT_TRUE(permissions.Holds());
    fendrake::LoadProjectFile(state, T(project.string()));
  }
  fs::permissions(Source() / "locked", fs::perms::owner_all);
  std::vector<std::string> names;
  for (const auto& item : state.SelectedFiles->Items()) {
    names.push_back(fs::path(platform::ToUtf8(item->Value)).filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"s.sql", "a.sql"}));
  EXPECT_NE(LogText().find("The folder [" + (Source() / "locked").string() +
                           "] could not be read (Permission denied) and was skipped."),
            std::string::npos)
      << LogText();
}

// The list's lines may end with CR LF, LF or a CR alone, and the list be
// saved in UTF-16 without a byte-order mark: each is read line by line.
TEST_F(ParserTest, ExternalListLinesAndWildcards) {
  WriteFile(Source() / "a.sql", "SELECT 1\n");
  WriteFile(Source() / "lib" / "x.sql", "SELECT 1\n");
  WriteFile(Source() / "lib" / "y.SQL", "SELECT 1\n");
  WriteFile(Source() / "lib" / "z.txt", "SELECT 1\n");
  const auto lines = [](const std::string& end) {
    return "-- comment" + end + end + "  a.sql  " + end + "/nowhere/missing.sql" + end + "lib/*.sql" + end + "*.sql" +
           end;
  };
  const auto utf16 = [](const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
  };
  for (const std::string& list : {lines("\r\n"), lines("\n"), lines("\r"), utf16(lines("\r"))}) {
    SCOPED_TRACE(testing::PrintToString(list));
    WriteFile(Source() / "files.txt", list);
    fendrake::ParserState state;
    fendrake::LoadProjectFile(
        state, T(WriteProject({{"ExternalList", "1"}, {"ExternalFileList", (Source() / "files.txt").string()}}, {})
                     .string()));
    fendrake::LoadExternalFileList(state, state.Settings.ExternalFileList);
    std::vector<std::string> names;
    for (const auto& item : state.ExternalFiles->Items()) {
      names.push_back(std::filesystem::path(platform::ToUtf8(item->Value)).filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.sql", "x.sql", "y.SQL"}));
  }
  EXPECT_NE(LogText().find("While loading the external file list, [/nowhere/missing.sql] was not found."),
            std::string::npos);
  EXPECT_NE(LogText().find("wildcard file [*.sql] was found, but is not fully qualified."), std::string::npos);
}

TEST_F(ParserTest, PatternsSelectLikeTheShell) {
  EXPECT_TRUE(fendrake::PatternSelects(T("*.*"), T("readme")));
  EXPECT_TRUE(fendrake::PatternSelects(T(""), T("a.sql")));
  EXPECT_TRUE(fendrake::PatternSelects(T("*.SQL"), T("a.sql")));
  EXPECT_TRUE(fendrake::PatternSelects(T("proc_??.sql"), T("proc_01.sql")));
  EXPECT_FALSE(fendrake::PatternSelects(T("proc_??.sql"), T("proc_1.sql")));
  EXPECT_FALSE(fendrake::PatternSelects(T("*.sql"), T("a.sql.bak")));
}

}  // namespace

// The machine store's SystemRoot is the run's installation folder, written
// with or without its separator; a folder without the installation files
// stops the run before anything is written.
TEST_F(ParserTest, SystemRootIsTheInstallationFolderWithOrWithoutItsSeparator) {
  namespace fs = std::filesystem;
  const auto storeSystemRoot = [](const fs::path& folder) {
    platform::SettingsStore store(platform::Hive::Machine);
    ASSERT_TRUE(store.Write(platform::modRegistry::kProductKey, U"SystemRoot",
                            platform::SettingsValue{platform::ValueKind::Text, T(folder.string()), {}, 0}));
  };
  WriteFile(Source() / "a.sql", "CREATE PROCEDURE dbo.A AS SELECT 1\nGO\n");
  const fs::path installation = UseInstallationCopy();
  fendrake::SetEngineFolderForTests({});  // the engine's own folder is another
  for (const fs::path& stored : {installation, installation / ""}) {
    SCOPED_TRACE(stored.string());
    storeSystemRoot(stored);
    fendrake::Parser parser;
    EXPECT_EQ(Run(parser, WriteProject({{"HTMLOutput", "1"}}, {"a.sql"})), "");
    EXPECT_EQ(parser.State().SystemRoot, T((installation / "").string()));
    EXPECT_EQ(LogText().find("Unable to locate"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("Missing configuration file"), std::string::npos) << LogText();
  }
  const fs::path empty = work_ / "empty";
  fs::create_directories(empty);
  storeSystemRoot(empty);
  fs::remove_all(Output());
  fs::create_directories(Output());
  fendrake::Parser parser;
  EXPECT_EQ(Run(parser, WriteProject({}, {"a.sql"})),
            "\r\nThe Cartalune installation files were not found in [" + (empty / "").string() +
                "].\r\nPlease reinstall Cartalune.");
  EXPECT_TRUE(fs::is_empty(Output()));
}
