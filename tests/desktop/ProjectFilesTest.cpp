// Loading and saving project files through the wizard.
#include <gtest/gtest.h>

#include "engine/run/ParserState.h"
#include "engine/run/ProjectRun.h"
#include "tests/desktop/ProjectFixture.h"
#include "tests/engine/CorpusFiles.h"

namespace desktop::testing {
namespace {

namespace fs = std::filesystem;
using form::MessageAnswer;

// Each test drives a real wizard over scratch folders: it fills controls, calls LeaveProject or
// LoadProject, then compares the controls, the wizard's state, the recorded messages and the bytes
// on disk. Most tests that save begin with CreatePubs, so the settings it ticks are the baseline
// that later edits are measured against.
class ProjectFilesTest : public ProjectFixture {
 protected:
  // "pubs" created on step 1 over a scratch copy of the corpus database,
  // SQL files and procedures, HTML output, instpubs.sql ticked on step 6.
  fs::path CreatePubs() {
    const fs::path source = Folder("pubs");
    // The fallback file holds one procedure, so the tests also run where the corpus is absent.
    // Either way the folder contains exactly one SQL file, which the node count and the "1 of 1"
    // caption depend on.
    const fs::path corpus = fendrake::testing::CorpusFolder() / "tsql2000" / "pubs" / "instpubs.sql";
    if (fs::exists(corpus)) {
      fs::copy_file(corpus, source / "instpubs.sql");
    } else {
      WriteBytes(source / "instpubs.sql", "CREATE PROCEDURE byroyalty @percentage int AS SELECT 1\nGO\n");
    }
    Begin();
    C().edtNewProjectName.SetText(U"pubs");
    C().btnNew.UserClick();
    EXPECT_EQ(S().mintStep, 2);
    C().chkProcs.SetValue(1);
    C().chkSQL.SetValue(1);
    C().chkHTMLOutput.SetValue(1);
    C().chkCHMOutput.SetValue(0);
    C().chkSourceDir.SetValue(true);
    C().chkSelectFiles.SetValue(true);
    C().edtDirectory.SetText(platform::PathText(source));
    C().edtOutputDirectory.SetText(platform::PathText(Folder("out")));
    GoToStep(6);
    // One node is the root with the folder's caption and the other is instpubs.sql, so index 1
    // below is the file.
    EXPECT_EQ(C().ctlFileView.NodeCount(), 2);
    C().ctlFileView.UserCheck(1, true);
    // Nothing has been written here yet. The returned path is where the project file appears once
    // LeaveProject is answered with Yes.
    return source / "pubs.Cartalune";
  }
  // Counts the Yes/No boxes since the start of the test, not since the last call. The recorded
  // messages are not cleared between steps, so a second question shows up as 2.
  size_t Questions() const {
    size_t n = 0;
    for (const auto& shown : messages.shown) n += shown.buttons == MessageButtons::YesNo ? 1 : 0;
    return n;
  }
};

TEST_F(ProjectFilesTest, CreatedProjectIsSavedOnLeavingAndTheEngineReadsIt) {
  const fs::path project = CreatePubs();
  EXPECT_EQ(Utf8(C().ctlFileView.Node(0).Caption), Utf8(S().mstrSourceFolder) + " ( 1 of 1 file selected )");
  // The answer has to be in place before LeaveProject, because the question is asked and answered
  // inside that call.
  messages.answers = {MessageAnswer::Yes};
  P().LeaveProject();
  ASSERT_EQ(Questions(), 1u);
  EXPECT_EQ(Utf8(messages.shown.back().text),
            "You have made changes to, or upgraded, the project named: pubs.  Do you wish to save these changes?");
  const std::string bytes = ReadBytes(project);
  // rfind with position 0 is a prefix test. The delimiters are single Windows-1252 bytes: B4
  // stands between a key and its value and B5 ends a setting, while in the file list B6 and B7 do
  // the same jobs.
  EXPECT_EQ(bytes.rfind("AppSettings=SaveDirectory\xB4", 0), 0u) << bytes.substr(0, 40);
  EXPECT_NE(bytes.find("ProjectFiles=instpubs.sql\xB6instpubs.sql\xB7\r\n"), std::string::npos);
  EXPECT_EQ(P().Recent().Item(U"pubs")->ProjectFile, platform::PathText(project));
  EXPECT_TRUE(fs::exists(P().HistoryFile()));

  // The engine's own loader reads the file into a fresh state, so this checks that wizard and
  // engine agree on the format and not just that the wizard can read back what it wrote.
  fendrake::ParserState state;
  fendrake::LoadProjectFile(state, platform::PathText(project));
  EXPECT_TRUE(state.Settings.SQL);
  EXPECT_TRUE(state.Settings.Procs);
  EXPECT_TRUE(state.Settings.HTMLOutput);
  EXPECT_EQ(state.Settings.ProjectName, U"pubs");
  ASSERT_EQ(state.SelectedFiles->Count(), 1);
  EXPECT_EQ(state.SelectedFiles->Items()[0]->Value, U"instpubs.sql");

  // Leaving again, or reloading and leaving, asks nothing.
  S().mblnAsked = false;
  // The flag is cleared first so that the silence comes from the project being unchanged, not from
  // the question having been put already.
  P().LeaveProject();
  ASSERT_TRUE(LoadProject(project));
  EXPECT_TRUE(C().chkHTMLOutput.Ticked());
  P().LeaveProject();
  EXPECT_EQ(Questions(), 1u);
}

TEST_F(ProjectFilesTest, KeysTheWizardDoesNotShowSurviveASave) {
  const fs::path project = CreatePubs();
  messages.answers = {MessageAnswer::Yes};
  P().LeaveProject();
  std::string bytes = ReadBytes(project);
  // The extra keys go at the end of the AppSettings line, just before its line break. The literal
  // is split after B4 because a hex escape takes in every hex digit that follows, so a "1" written
  // directly behind it would become part of the escape. If the marker were missing, insert would
  // throw and fail the test.
  bytes.insert(bytes.find("\r\nProjectFiles="), "OnlineMode\xB4" "1\xB5SQLServerName\xB4srv\xB5SQLUserName\xB4sa\xB5");
  WriteBytes(project, bytes);
  ASSERT_TRUE(LoadProject(project));
  S().mintStep = 2;
  S().mblnAsked = false;
  // A real change is needed here. An unchanged project is left without a question or a save, and
  // the hand-edited bytes would then survive without proving anything.
  C().chkViews.SetValue(1);
  messages.answers = {MessageAnswer::Yes};
  P().LeaveProject();
  bytes = ReadBytes(project);
  // The leading B5 and the closing line break pin the position as well: the unknown keys stay
  // together, in their order, behind the settings the wizard writes itself.
  EXPECT_NE(bytes.find("\xB5OnlineMode\xB4" "1\xB5SQLServerName\xB4srv\xB5SQLUserName\xB4sa\xB5\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Views\xB4" "1\xB5"), std::string::npos);
}

TEST_F(ProjectFilesTest, ChangeOfLetterCaseOnlyIsSaved) {
  const fs::path project = CreatePubs();
  messages.answers = {MessageAnswer::Yes};
  P().LeaveProject();
  S().mblnAsked = false;
  // The new path differs from the saved one in letter case alone, so a comparison that ignores
  // case would see no change and lose the edit. On a case-sensitive file system the two can be
  // different folders.
  C().edtOutputDirectory.SetText(platform::UpperAscii(C().edtOutputDirectory.Text()));
  messages.answers = {MessageAnswer::Yes};
  P().LeaveProject();
  EXPECT_EQ(Questions(), 2u);
  EXPECT_NE(ReadBytes(project).find(Utf8(C().edtOutputDirectory.Text())), std::string::npos);
}

TEST_F(ProjectFilesTest, AFailedSaveIsReportedAndKeepsTheProjectAsItWas) {
  CreatePubs();
  // Kept to compare after the failure: the state must still hold this very settings object, not
  // one built for the save that did not happen.
  const fendrake::AttributesPtr settings = S().mobjSettings;
  // The source folder became a file: nothing can be created in it.
  const fs::path source = platform::MapPath(C().edtDirectory.Text());
  // With a plain file in the folder's place, creating pubs.Cartalune below it fails whatever
  // rights the test runs with, which a read-only folder would not ensure for root.
  fs::remove_all(source);
  WriteBytes(source, "not a folder");
  messages.answers = {MessageAnswer::Yes};
  P().LeaveProject();
  ASSERT_FALSE(messages.shown.empty());
  // The save question is shown first and the error after it, so the last message is the error.
  const MessageRequest& shown = messages.shown.back();
  EXPECT_EQ(shown.icon, form::MessageIcon::Critical);
  EXPECT_EQ(shown.title, U"Cartalune");
  EXPECT_EQ(Utf8(shown.text).rfind("The project file " + Utf8(S().mstrProjectFile) + " could not be saved.", 0), 0u);
  EXPECT_EQ(S().mobjSettings, settings);
  // The flag is down again, so the next attempt to leave can ask once more and the changes are not
  // dropped silently.
  EXPECT_FALSE(S().mblnAsked);
  EXPECT_NE(LogText().find("could not be written"), std::string::npos);
  EXPECT_FALSE(P().Recent().Exists(U"pubs"));
}

TEST_F(ProjectFilesTest, ATitleEditedOnStep2IsSaved) {
  const fs::path project = CreatePubs();
  // The title is separate from the file name: the project is still saved as pubs.Cartalune, while
  // the ProjectName key and the recent list take the new title.
  C().edtProjectName.SetText(U"Publishers");
  messages.answers = {MessageAnswer::Yes};
  P().LeaveProject();
  EXPECT_NE(ReadBytes(project).find("ProjectName\xB4Publishers\xB5"), std::string::npos);
  EXPECT_TRUE(P().Recent().Exists(U"Publishers"));
}

TEST_F(ProjectFilesTest, ProjectFileLiesInTheSourceFolderUnderTheOutputName) {
  Begin();
  S().mintStep = 2;
  // The extension is replaced, whatever its case: Report.CHM in C:\Sql gives
  // C:\Sql\Report.Cartalune, joined with the separator that the folder already uses.
  S().mstrOutputFile = U"Report.CHM";
  C().chkSourceDir.SetValue(true);
  C().edtDirectory.SetText(U"C:\\Sql");
  P().LeaveProject();  // answered No
  EXPECT_EQ(S().mstrProjectFile, U"C:\\Sql\\Report.Cartalune");
  // Without a source folder nothing is saved (no "/name.Cartalune").
  C().edtDirectory.SetText({});
  // The first leave stored a path here. It is cleared so that the empty value checked below shows
  // that no new path was built.
  S().mstrProjectFile.clear();
  S().mblnAsked = false;
  const size_t before = messages.shown.size();
  P().LeaveProject();
  EXPECT_EQ(S().mstrProjectFile, U"");
  EXPECT_EQ(messages.shown.size(), before);
}

TEST_F(ProjectFilesTest, LoadAppliesTheKeyTableWithItsDefaults) {
  const fs::path project = scratch_ / "p" / "Sales.Cartalune";
  WriteBytes(project, ProjectBytes({{"Project", "Sales.Db.chm"}, {"Tabs", "3"}, {"Extension", ".abc"},
                                    {"AllFiles", "False"}, {"LoadDirectory", "/gone/src"}, {"Dialect", "2"},
                                    {"SQL", "1"}, {"Views", "maybe"}},
                                   {"a\\b.sql"}));
  P();
  // These values are set against the file on purpose. AllFiles must be switched off by "False",
  // while Views must keep its 1 because "maybe" is not a number.
  C().chkViews.SetValue(1);
  C().chkAllFiles.SetValue(true);
  ASSERT_TRUE(LoadProject(project));
  EXPECT_EQ(C().edtSpaces.ListIndex(), 3);
  // The name is cut at the first dot, so Sales.Db.chm becomes Sales. The file has no ProjectName
  // key, so the title box shows the same name.
  EXPECT_EQ(S().mstrProjectName, U"Sales");
  EXPECT_EQ(C().edtProjectName.Text(), U"Sales");
  // The box shows the extension without its dot and the state keeps it with the dot.
  EXPECT_EQ(C().edtExtension.Text(), U"abc");
  EXPECT_EQ(S().mstrExtension, U".abc");
  EXPECT_TRUE(C().chkSelectFiles.Value());
  EXPECT_FALSE(C().chkAllFiles.Value());
  EXPECT_EQ(C().chkViews.Value(), 1);  // no number: kept
  EXPECT_EQ(C().chkCHMOutput.Value(), 1);  // empty: its default
  EXPECT_EQ(C().cblPaegSize.Text(), U"Letter");
  EXPECT_EQ(S().mintDialect, 2);
  // The missing source folder follows the project file.
  EXPECT_EQ(C().edtDirectory.Text(), platform::PathText(project.parent_path()));
  EXPECT_EQ(S().mstrSourceFolder, platform::PathText(project.parent_path()));
  EXPECT_NE(LogText().find("The source folder [/gone/src] was not found; the project file's folder [" +
                           project.parent_path().string() + "] is used instead."),
            std::string::npos)
      << LogText();
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 1);
  // After a load the saved list must equal the selected one, otherwise leaving an untouched
  // project would ask to save it.
  EXPECT_EQ(S().mobjSavedFiles->AttributeString(), S().mobjSelectedFiles->AttributeString());
}

// A project file whose encoding had to be guessed says so in the wizard's
// log, as a console run of it does: here its name holds a UTF-8 é among the
// Windows-1252 delimiters, so it is read as Windows-1252.
TEST_F(ProjectFilesTest, ALoadLogsHowTheProjectFileWasDecoded) {
  const fs::path project = scratch_ / "Mixed.Cartalune";
  // The B4 behind the key is a UTF-8 continuation byte with no lead byte before it, so the bytes
  // as a whole are not valid UTF-8 although the é is.
  WriteBytes(project, ProjectBytes({{"Project", "Caf\xC3\xA9.chm"}}, {}));
  ASSERT_TRUE(LoadProject(project));
  EXPECT_NE(LogText().find("The file [" + project.string() + "] was read as Windows-1252"), std::string::npos)
      << LogText();
}

TEST_F(ProjectFilesTest, EmptyFileLoadsOtherFilesAreRefused) {
  WriteBytes(scratch_ / "Empty.Cartalune", "");
  EXPECT_TRUE(LoadProject(scratch_ / "Empty.Cartalune"));
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 0);

  // A line of the form key=value is not enough to pass as a project file.
  WriteBytes(scratch_ / "notes.Cartalune", "Dear diary\r\nkey=value\r\n");
  EXPECT_FALSE(LoadProject(scratch_ / "notes.Cartalune"));
  // LoadProject put the path here before the load, so a refused load has to clear it again.
  EXPECT_EQ(S().mstrProjectFile, U"");
  P().ShowProjectNotFound(platform::PathText(scratch_ / "notes.Cartalune"));
  EXPECT_EQ(Utf8(LastMessage()),
            "The file [" + (scratch_ / "notes.Cartalune").string() + "] is not a Cartalune project file.");

  EXPECT_FALSE(LoadProject(scratch_ / "missing.Cartalune"));
  EXPECT_NE(LogText().find("InitFromConfig, project [" + (scratch_ / "missing.Cartalune").string() +
                           "] had error: File not found"),
            std::string::npos);
  P().ShowProjectNotFound(U"/x/missing.Cartalune");
  EXPECT_EQ(messages.shown.back().title, U"Unable to locate project file.");
  EXPECT_EQ(messages.shown.back().icon, form::MessageIcon::Exclamation);
}

TEST_F(ProjectFilesTest, BrowseTakesTheProjectOfTheChosenName) {
  Begin();
  // The chosen file's extension is swapped for the project one, so Proj.txt leads to a search for
  // Proj.Cartalune, and that name appears in the message.
  dialog.result = U"C:\\P\\Proj.txt";
  C().btnBrowsePrevious.UserClick();
  EXPECT_EQ(dialog.requests.back().title, U"Select project file");
  EXPECT_EQ(Utf8(LastMessage()).find("The project file [C:\\P\\Proj.Cartalune] was not found."), 0u);
  EXPECT_EQ(S().mintStep, 1);
  EXPECT_FALSE(C().btnNext.Enabled()) << "step 1 is left only through its own buttons";

  const fs::path project = scratch_ / "q" / "Q.Cartalune";
  WriteBytes(project, ProjectBytes({{"Project", "Q.chm"}}));
  dialog.result = platform::PathText(scratch_ / "q" / "Q.Cartalune");
  C().btnBrowsePrevious.UserClick();
  EXPECT_EQ(S().mintStep, 2);
  EXPECT_EQ(S().mstrProjectName, U"Q");
}

TEST_F(ProjectFilesTest, LoadPreviousOpensTheRecentProject) {
  const fs::path project = scratch_ / "r" / "R.Cartalune";
  WriteBytes(project, ProjectBytes({{"Project", "R.chm"}, {"ProjectName", "Reports"}}));
  // Written before Begin, because the list is read while the wizard starts. Each line is
  // title=date=path, and the second one names a project that does not exist.
  WriteBytes(scratch_ / "state" / "cartalune" / "History.ini",
             "Reports=2024-01-01 00:00:00=" + project.string() + "\r\nGone=2024-01-02 00:00:00=/no/Gone.Cartalune\r\n");
  Begin();
  C().edtPreviousProjects.SetListIndex(1);
  // Key 13 is Enter, which opens the selected entry just as the Load button does further down.
  C().edtPreviousProjects.KeyDown(13);
  EXPECT_EQ(S().mintStep, 1);
  EXPECT_EQ(messages.shown.back().title, U"Unable to locate project file.");
  EXPECT_FALSE(C().btnNext.Enabled()) << "step 1 is left only through its own buttons";
  C().edtPreviousProjects.SetListIndex(0);
  C().btnLoadPrevious.UserClick();
  EXPECT_EQ(S().mintStep, 2);
  EXPECT_EQ(C().edtProjectName.Text(), U"Reports");
  EXPECT_EQ(P().CurrentEntry()->ProjectName, U"Reports");
}

TEST_F(ProjectFilesTest, LegacyProjectTakesFixedValuesForWhatItDidNotKnow) {
  // Without an ACL value the any-user box stays off, and the fixed value 1 expected below could
  // not show.
  StoreDword(platform::Hive::Machine, U"ACL", 1);
  const fs::path legacy = scratch_ / "old" / "Old.Mirelta";
  WriteBytes(legacy, ProjectBytes({{"Project", "Old.Help.chm"}, {"SQL", "1"}, {"LoadDirectory", "/old/src"}},
                                  {"x.sql"}));
  Begin();
  // The controls start away from the values expected later, so each fixed value must really be
  // applied. Generic is the contrast: it stays at 1, so a legacy load leaves it alone.
  C().chkViews.SetValue(1);
  C().chkOutputRelative.SetValue(1);
  C().chkAnyUser.SetValue(0);
  C().chkGeneric.SetValue(1);
  C().edtDialect.SetListIndex(2);
  dialog.result = platform::PathText(legacy);
  C().btnBrowsePrevious.UserClick();
  EXPECT_EQ(S().mintStep, 2);
  // The state names a .Cartalune file beside the old one, not the .Mirelta file that was opened.
  EXPECT_EQ(S().mstrProjectFile, platform::PathText(scratch_ / "old" / "Old.Cartalune"));
  EXPECT_EQ(S().mstrProjectName, U"Old");
  EXPECT_EQ(C().chkOutputRelative.Value(), 0);
  EXPECT_EQ(C().chkAnyUser.Value(), 1);
  EXPECT_EQ(C().chkProcs.Value(), 1);
  EXPECT_EQ(C().chkViews.Value(), 0);
  EXPECT_EQ(C().chkGeneric.Value(), 1);
  EXPECT_EQ(C().edtDialect.ListIndex(), 0);
  EXPECT_TRUE(C().chkSelectFiles.Value());
  // The stored source folder is taken over as written, unlike the missing folder in the key table
  // test, which was replaced by the project file's own.
  EXPECT_EQ(C().edtDirectory.Text(), U"/old/src");
  EXPECT_EQ(S().mobjSelectedFiles->Count(), 1);
}

}  // namespace
}  // namespace desktop::testing
