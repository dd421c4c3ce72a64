// The source-file tree of step 6 and the file lists a run takes.
#include <gtest/gtest.h>

#include "tests/desktop/ProjectFixture.h"

namespace desktop::testing {
namespace {

namespace fs = std::filesystem;

// Builds a source folder on disk, shows it through step 6 and reads back the tree's ticks and the
// run's file list.
class SourceFileTreeTest : public ProjectFixture {
 protected:
  fs::path Source() { return Folder("src"); }
  void File(const std::string& relative) { WriteBytes(Source() / relative, "SELECT 1\n"); }
  // Step 6 over the scratch source folder with SQL files, recursing.
  void ShowTree(std::initializer_list<const char32_t*> stored = {}) {
    Begin();
    C().chkSourceDir.SetValue(true);
    C().chkSQL.SetValue(1);
    C().chkRecurse.SetValue(1);
    C().edtDirectory.SetText(platform::PathText(Source()));
    // The stored names have to be in the list before step 6 is entered, because building the tree
    // turns them into ticks.
    for (const char32_t* name : stored) S().mobjSelectedFiles->Add(name, name);
    GoToStep(6);
  }
  // Matches the start of the caption, since folder captions go on with their counts, and returns
  // the first hit in node order or -1. A short name can be ambiguous: "sub" would also find a file
  // "subject.sql".
  int Find(const std::string& caption) {
    for (int i = 0; i < C().ctlFileView.NodeCount(); ++i) {
      if (Utf8(C().ctlFileView.Node(i).Caption).rfind(caption, 0) == 0) return i;
    }
    return -1;
  }
  // Reads the stored list, not the ticks, so after a user's tick it is current again once
  // PrepareRunFiles has run.
  std::vector<std::string> Selected() {
    std::vector<std::string> out;
    for (const auto& item : S().mobjSelectedFiles->Items()) out.push_back(Utf8(item->Value));
    return out;
  }
};

TEST_F(SourceFileTreeTest, SortedTreeWithCountsAndTheStoredSelection) {
  File("b.sql");
  File("a.SQL");
  File("notes.txt");
  File("sub/c.sql");
  File("sub/deeper/d.sql");
  File("empty/x.txt");
  // Four of the six files are SQL files, .SQL included. The folder "empty" holds none and gets no
  // node.
  ShowTree({U"sub\\c.sql"});  // stored with "\"
  std::vector<std::string> captions;
  for (const auto& node : C().ctlFileView.Nodes()) captions.push_back(Utf8(node.Caption));
  const std::string root = Source().string();
  // Folders come before files, and a folder's count includes the folders below it: "sub" has c.sql
  // and deeper/d.sql, hence 1 of 2. The root's caption has no blank before the closing bracket.
  EXPECT_EQ(captions, (std::vector<std::string>{root + " ( 1 of 4 files selected)", "sub ( 1 of 2 files selected )",
                                                "deeper ( 0 of 1 file selected )", "d.sql", "c.sql", "a.SQL",
                                                "b.sql"}));
  // The tag holds the path relative to the source folder with "/", and the stored name with "\"
  // still has to match it.
  EXPECT_EQ(C().ctlFileView.Node(Find("c.sql")).Tag, U"sub/c.sql");
  EXPECT_TRUE(C().ctlFileView.Node(Find("c.sql")).Checked);
  EXPECT_EQ(C().ctlFileView.Node(Find("d.sql")).Image, U"Key: .sql");
  EXPECT_EQ(C().ctlFileView.Node(Find("a.SQL")).Image, U"Key: .SQL");
  EXPECT_EQ(P().CountSelectedFiles(), 1);
}

TEST_F(SourceFileTreeTest, TickingAFolderTicksBelowAndUntickingAFileUnticksAbove) {
  File("a.sql");
  File("sub/b.sql");
  File("sub/c.sql");
  ShowTree({U"a.sql"});
  C().ctlFileView.UserCheck(0, true);
  EXPECT_EQ(P().CountSelectedFiles(), 3);
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 0);  // the ticks alone count now
  // b.sql keeps its tick, so "sub" counts 1 of 2 and, with a.sql, the root 2 of 3, though neither
  // folder is ticked any more.
  C().ctlFileView.UserCheck(Find("c.sql"), false);
  EXPECT_FALSE(C().ctlFileView.Node(Find("sub")).Checked);
  EXPECT_FALSE(C().ctlFileView.Node(0).Checked);
  EXPECT_EQ(Utf8(C().ctlFileView.Node(Find("sub")).Caption), "sub ( 1 of 2 files selected )");
  EXPECT_NE(Utf8(C().ctlFileView.Node(0).Caption).find("( 2 of 3 files selected)"), std::string::npos);
  // A tick while the mouse collapsed a folder is ignored.
  C().ctlFileView.MouseDown(form::MouseButton::Left);
  C().ctlFileView.Collapse(Find("sub"));
  C().ctlFileView.UserCheck(Find("sub"), true);
  EXPECT_EQ(P().CountSelectedFiles(), 2);
  C().ctlFileView.MouseUp(form::MouseButton::Left);
  // All-files mode ticks everything for the run.
  C().chkAllFiles.SetValue(true);
  P().PrepareRunFiles();
  // c.sql, unticked above, is back. The list follows the tree's order, so the files of "sub" come
  // before a.sql.
  EXPECT_EQ(Selected(), (std::vector<std::string>{"sub/b.sql", "sub/c.sql", "a.sql"}));
}

TEST_F(SourceFileTreeTest, NoMatchingFileShowsTheEmptyResultAndLinksAreNotFollowed) {
  File("readme.txt");
  // The link leads back to its own parent, so a scan that followed it would go round in circles.
  fs::create_directory_symlink(Source(), Source() / "loop");
  ShowTree();
  ASSERT_EQ(C().ctlFileView.NodeCount(), 1);
  EXPECT_EQ(Utf8(C().ctlFileView.Node(0).Caption),
            Source().string() + " ( No SQL script files were found in this folder. )");
  EXPECT_EQ(P().CountSelectedFiles(), 0);
}

TEST_F(SourceFileTreeTest, MissingSourceFolderIsLoggedAndForgotten) {
  Begin();
  // Set directly in the state, as no step is entered here. BuildFolderTree logs the failure and
  // empties the field.
  S().mstrSourceFolder = U"/no/such/folder";
  P().BuildFolderTree();
  EXPECT_EQ(S().mstrSourceFolder, U"");
  EXPECT_NE(LogText().find("Error locating input path: /no/such/folder. Error: Path not found (76)"),
            std::string::npos);
}

TEST_F(SourceFileTreeTest, BackPressedTwiceDuringABuildRunsOnce) {
  for (int i = 0; i < 5; ++i) File("f" + std::to_string(i) + ".sql");
  Begin();
  C().chkSourceDir.SetValue(true);
  C().chkSQL.SetValue(1);
  C().edtDirectory.SetText(platform::PathText(Source()));
  GoToStep(5);
  int pumps = 0;
  // The pump runs while the tree is being built, which lets the test press buttons in the middle.
  // Next starts the build from step 5; one Back returns there, while two carried out would end on
  // step 4.
  pump.onRun = [&] {
    if (++pumps == 2) {
      C().btnBack.UserClick();
      C().btnBack.UserClick();
    }
  };
  W().Next();
  // The handler refers to the local counter, so it is taken off before the counter goes out of
  // scope.
  pump.onRun = nullptr;
  EXPECT_EQ(S().mintStep, 5);
  EXPECT_FALSE(S().mblnBackPending);
  EXPECT_FALSE(S().mblnBuildingTree);
}

TEST_F(SourceFileTreeTest, ExternalListNamesFilesAndWildcardFolders) {
  File("a.sql");
  File("lib/report.sql");
  File("lib/Report2.SQL");
  File("lib/name.txt");
  File("lib/name.sql");
  File("lib/other.txt");
  File("lib/c++(1).sql");
  const std::string lib = (Source() / "lib").string();
  // The comment line is skipped, and the three spellings of a.sql give one entry. "rep*.sq"
  // ignores case and takes .sql files too, "name.*" takes both extensions, and in "c++(?).sql" the
  // "+" and the brackets are literal.
  WriteBytes(Source() / "list.txt", "  -- comment\r\na.sql\r\nA.SQL\r\n" + (Source() / "a.sql").string() +
                                        "\r\n*.sql\r\nlib/rep*.sq\r\n" + lib + "/name.*\r\n" + lib +
                                        "/c++(?).sql\r\nmissing.sql\r\n/no/where/*.*\r\n");
  Begin();
  // Lines without a full path, such as a.sql and lib/rep*.sq, are looked up from this folder.
  S().mstrSourceFolder = platform::PathText(Source());
  P().LoadExternalFileList(platform::PathText(Source() / "list.txt"));
  std::vector<std::string> names;
  for (const auto& item : S().mobjExternalFiles->Items()) names.push_back(fs::path(Utf8(item->Value)).filename());
  EXPECT_EQ(names, (std::vector<std::string>{"a.sql", "Report2.SQL", "report.sql", "name.sql", "name.txt",
                                             "c++(1).sql"}));
  // A bad line is logged and does not stop the load; a wildcard without a folder, a missing file
  // and a missing folder have different texts.
  const std::string log = LogText();
  EXPECT_NE(log.find("wildcard file [*.sql] was found, but is not fully qualified."), std::string::npos);
  EXPECT_NE(log.find("While loading the external file list, [missing.sql] was not found."), std::string::npos);
  EXPECT_NE(log.find("folder [/no/where] was not found."), std::string::npos);
}

}  // namespace
}  // namespace desktop::testing
