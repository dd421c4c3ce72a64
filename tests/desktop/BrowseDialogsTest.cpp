#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::form::CheckBox;
using platform::T;

namespace {

class BrowseDialogsTest : public WizardFixture {
 protected:
  void SetUp() override { Started(); }
};

}  // namespace

TEST_F(BrowseDialogsTest, TheSourceDialogIsASaveDialogThatKeepsTheFolder) {
  C().chkSQL.SetValue(CheckBox::kChecked);
  // With the SQL box ticked, this extension joins *.sql in the first filter entry expected below,
  // *.sql;*.prc.
  S().mstrExtension = U".prc";
  C().edtDirectory.SetText({});
  // The answer is the suggested name with the default extension added, as when the user moves to a
  // folder and accepts. Its .prc therefore says nothing about the files wanted.
  dialog.result = U"/data/sql/Select input directory.prc";
  C().btnBrowse.UserClick();
  ASSERT_EQ(dialog.requests.size(), 1u);
  const auto& request = dialog.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_FALSE(request.confirmOverwrite);
  EXPECT_EQ(request.fileName, U"Select input directory");
  EXPECT_EQ(request.title, U"Select input directory");
  EXPECT_EQ(request.defaultExtension, U".prc");
  EXPECT_FALSE(request.initialFolder.empty()) << "the current folder when the box is empty";
  EXPECT_EQ(platform::ToUtf8(request.filter),
            "Selected Files (*.sql;*.prc)|*.sql;*.prc|SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files "
            "(*.*)|*.*");
  EXPECT_EQ(C().edtDirectory.Text(), U"/data/sql");
  EXPECT_EQ(S().mstrSourceFolder, U"/data/sql");
  EXPECT_EQ(S().mstrExtension, U".prc") << "the placeholder carries no extension";
}

TEST_F(BrowseDialogsTest, APickedFileGivesItsOwnExtensionOnly) {
  struct Case {
    const char* picked;
    const char* folder;
    const char* extension;
  };
  // README has no extension, and the dot in my.dir must not be taken for one. A file directly
  // under the root gives "/" as its folder, not an empty text.
  for (const Case& c : {Case{"/data/sql/Report.prc", "/data/sql", ".prc"},
                        Case{"/data/sql/Orders.ddl", "/data/sql", ".ddl"},
                        Case{"/data/my.dir/README", "/data/my.dir", ".sql"},
                        Case{"/Root.tsq", "/", ".tsq"}}) {
    // Set anew for each case; otherwise README would start from the .ddl that the case before it
    // left behind.
    S().mstrExtension = U".sql";
    dialog.result = T(c.picked);
    C().btnBrowse.UserClick();
    EXPECT_EQ(platform::ToUtf8(C().edtDirectory.Text()), c.folder) << c.picked;
    EXPECT_EQ(platform::ToUtf8(S().mstrExtension), c.extension) << c.picked;
  }
}

TEST_F(BrowseDialogsTest, CancellingTheSourceDialogStillEmptiesTheSelection) {
  C().edtDirectory.SetText(U"/data/sql");
  S().mstrSourceFolder = U"/data/sql";
  S().mobjSelectedFiles->Add(U"a.sql", U"a.sql");
  // The selection is held in two places, the list of selected files and the file view. Both are
  // filled here so that the checks below show both being emptied.
  C().ctlFileView.AddNode({U"a.sql", {}, U"a.sql", true});
  dialog.result.reset();
  C().btnBrowse.UserClick();
  EXPECT_EQ(C().edtDirectory.Text(), U"/data/sql");
  // A folder already in the box is where the dialog opens, in contrast to the empty box, which
  // falls back to the current folder.
  EXPECT_EQ(dialog.requests.back().initialFolder, U"/data/sql");
  EXPECT_EQ(C().ctlFileView.NodeCount(), 0);
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 0);
}

TEST_F(BrowseDialogsTest, TheOutputDialogKeepsOnlyTheFolder) {
  // Differs from the Old.chm picked below, so the last check of this click shows that the picked
  // file name is dropped.
  C().edtFileName.SetText(U"Sales.chm");
  dialog.result = U"/srv/help/Old.chm";
  C().btnBrowseOutput.UserClick();
  const auto& request = dialog.requests.back();
  EXPECT_TRUE(request.save);
  EXPECT_FALSE(request.confirmOverwrite);
  EXPECT_EQ(request.fileName, U"Select output directory");
  EXPECT_EQ(request.filter, U"Help Files (*.chm)|*.chm");
  EXPECT_EQ(request.defaultExtension, U".chm");
  EXPECT_EQ(C().edtOutputDirectory.Text(), U"/srv/help");
  EXPECT_EQ(S().mstrOutputFolder, U"/srv/help");
  EXPECT_EQ(C().edtFileName.Text(), U"Sales.chm");

  dialog.result.reset();
  C().btnBrowseOutput.UserClick();
  EXPECT_EQ(C().edtOutputDirectory.Text(), U"/srv/help");
}

TEST_F(BrowseDialogsTest, TheListDialogOpensAnExistingFileAndCancelChangesNothing) {
  C().chkExternal.UserClick();
  C().edtExternalFileList.SetText(U"/data/lists/files.txt");
  dialog.result.reset();
  C().btnBrowseExternal.UserClick();
  const auto& request = dialog.requests.back();
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, U"Select a file containing a list of SQL files to process");
  EXPECT_EQ(request.filter, U"All files (*.*)|*.*");
  // The box holds a full file path, of which the dialog gets the folder part. The request is
  // checked before the second click, which records another one.
  EXPECT_EQ(request.initialFolder, U"/data/lists");
  EXPECT_EQ(C().edtExternalFileList.Text(), U"/data/lists/files.txt");

  dialog.result = U"/data/lists/other.txt";
  C().btnBrowseExternal.UserClick();
  EXPECT_EQ(C().edtExternalFileList.Text(), U"/data/lists/other.txt");
}
