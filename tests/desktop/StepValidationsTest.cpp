/*
 * Checks the rules that let a user leave a step or start a run: the output file name, the folders,
 * the external list and the state of Next and Finish. CompleteProject fills in a project that
 * could run, and a test then changes the entry it is about. A failed check shows in the return
 * value and often in a message and in mintReturnStep, the step to send the user back to, with 0
 * for none. The folders lie in a scratch area on the real disk, because the checks look for
 * folders there and may create them.
 */
#include <filesystem>
#include <fstream>

#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::form::CheckBox;
using desktop::form::MessageIcon;
using platform::T;
namespace fs = std::filesystem;

namespace {

class StepValidationsTest : public WizardFixture {
 protected:
  // A project that could run: title, an object type, an output format, an
  // output file, all files of a source folder.
  void CompleteProject(const Text& source, const Text& output) {
    // chkAllFiles spares the tests a list of ticked files; the file tests switch to another choice
    // afterwards. The paths are taken as given, so a test can pass a relative or a missing one.
    auto& c = C();
    c.edtProjectName.SetText(U"Sales");
    c.chkProcs.SetValue(CheckBox::kChecked);
    c.chkCHMOutput.SetValue(CheckBox::kChecked);
    c.edtFileName.SetText(U"Sales.chm");
    c.edtDirectory.SetText(source);
    c.edtOutputDirectory.SetText(output);
    c.chkAllFiles.SetValue(true);
  }
};

}  // namespace

TEST_F(StepValidationsTest, OutputFileNamesGetTheHelpExtensionOrAQuestion) {
  struct Case {
    const char* name;
    std::deque<MessageAnswer> answers;
    const char* expectedName;
    bool ok;
    size_t questions;
  };
  // "Report." gets the extension after its bare dot, not "Report..chm", and .CHM counts as .chm.
  // Another extension is asked about: Yes keeps the name, No refuses it. A separator, a "?" or an
  // empty name is refused without a question.
  const Case cases[] = {
      {"Reference", {}, "Reference.chm", true, 0},
      {"Report.", {}, "Report.chm", true, 0},
      {"X.CHM", {}, "X.CHM", true, 0},
      {"Doc.txt", {MessageAnswer::Yes}, "Doc.txt", true, 1},
      {"Doc.txt", {MessageAnswer::No}, "Doc.txt", false, 1},
      {"a/b.chm", {}, "a/b.chm", false, 0},
      {"what?.chm", {}, "what?.chm", false, 0},
      {"", {}, "", false, 0},
  };
  C().chkProcs.SetValue(CheckBox::kChecked);
  C().chkXMLOutput.SetValue(CheckBox::kChecked);
  for (const Case& c : cases) {
    messages.shown.clear();
    messages.answers = c.answers;
    // A refused name sets this to 4, so it has to be cleared before the next case.
    S().mintReturnStep = 0;
    C().edtFileName.SetText(T(c.name));
    EXPECT_EQ(W().ValidateOutputFile(), c.ok) << c.name;
    EXPECT_EQ(platform::ToUtf8(C().edtFileName.Text()), c.expectedName) << c.name;
    size_t questions = 0;
    // Counts yes/no boxes alone, so a plain message about a refused name does not count as a
    // question.
    for (const auto& shown : messages.shown) questions += shown.buttons == MessageButtons::YesNo;
    EXPECT_EQ(questions, c.questions) << c.name;
    EXPECT_EQ(S().mintReturnStep, c.ok ? 0 : 4) << c.name;
  }
}

TEST_F(StepValidationsTest, OnlyAbsolutePathsQualifyForNextAndFinish) {
  Started();
  const fs::path source = Folder("src");
  // The relative "out" is the one entry that keeps this project from qualifying.
  CompleteProject(platform::PathText(source), U"out");
  GoToStep(4);
  EXPECT_FALSE(C().btnNext.Enabled()) << "a relative output folder";
  EXPECT_FALSE(C().btnFinish.Enabled());

  struct Case {
    const char* output;
    bool qualifies;
  };
  // Share and drive paths count as absolute whatever the platform, while the bare root "/" does
  // not qualify. Setting the text is enough to refresh both buttons.
  for (const Case& c : {Case{"/srv/help", true}, Case{"\\\\server\\share", true}, Case{"D:\\Help", true},
                        Case{"help/out", false}, Case{"/", false}}) {
    C().edtOutputDirectory.SetText(T(c.output));
    EXPECT_EQ(C().btnNext.Enabled(), c.qualifies) << c.output;
    EXPECT_EQ(C().btnFinish.Enabled(), c.qualifies) << c.output;
  }
}

TEST_F(StepValidationsTest, NextIsNeverOnFromStepSixOn) {
  Started();
  CompleteProject(platform::PathText(Folder("src")), platform::PathText(Folder("out")));
  C().chkSelectFiles.SetValue(true);
  routines.selectedFiles = 3;
  for (int step : {6, 7, 8}) {
    GoToStep(step);
    // The project is complete and files are selected, so it is the step alone that keeps Next off.
    W().UpdateNavigationButtons();
    EXPECT_FALSE(C().btnNext.Enabled()) << "step " << step;
  }
  GoToStep(5);
  EXPECT_TRUE(C().btnNext.Enabled()) << "step 5 with the specific files chosen";
  // With all files chosen there is nothing to pick on step 6, so Next goes off and the run starts
  // with Finish from step 5.
  C().chkAllFiles.SetValue(true);
  EXPECT_FALSE(C().btnNext.Enabled()) << "with all files there is no file step";
  EXPECT_TRUE(C().btnFinish.Enabled());
}

TEST_F(StepValidationsTest, FinishNeedsFilesFromSomewhere) {
  Started();
  CompleteProject(platform::PathText(Folder("src")), platform::PathText(Folder("out")));
  C().chkSelectFiles.SetValue(true);
  GoToStep(5);
  EXPECT_FALSE(C().btnFinish.Enabled()) << "nothing ticked, nothing loaded";
  S().mobjSelectedFiles->Add(U"a.sql", U"a.sql");
  // The list is plain state and not a control, so the test refreshes the buttons itself. Setting
  // the text box further down does that on its own.
  W().UpdateNavigationButtons();
  EXPECT_TRUE(C().btnFinish.Enabled()) << "a file list loaded from the project";
  // Emptied so that the external list is the one source left.
  S().mobjSelectedFiles->RemoveAll();
  C().chkExternal.SetValue(true);
  C().edtExternalFileList.SetText(U"/data/list.txt");
  EXPECT_TRUE(C().btnFinish.Enabled()) << "an external file list";
}

TEST_F(StepValidationsTest, AMissingOutputFolderIsCreatedOnlyWhenTheUserSaysYes) {
  Started();
  // Three levels are missing, so Yes has to create the whole chain.
  const fs::path output = scratch_.Path() / "new" / "deeper" / "out";
  CompleteProject(platform::PathText(Folder("src")), platform::PathText(output));
  GoToStep(4);

  // One answer is queued for each call. On step 4 the user is already where the output folder is
  // entered, so there is no step to go back to.
  messages.answers = {MessageAnswer::No};
  EXPECT_FALSE(W().ValidateLocations(false));
  EXPECT_FALSE(fs::exists(output));
  EXPECT_EQ(S().mintReturnStep, 0) << "No on step 4 names no return step";

  GoToStep(3);
  messages.answers = {MessageAnswer::No};
  EXPECT_FALSE(W().ValidateLocations(false));
  EXPECT_EQ(S().mintReturnStep, 4) << "elsewhere the user is sent back to step 4";

  messages.answers = {MessageAnswer::Yes};
  EXPECT_TRUE(W().ValidateLocations(false));
  EXPECT_TRUE(fs::is_directory(output));
}

TEST_F(StepValidationsTest, TheWriteTestSparesAFileOfTheUsers) {
  Started();
  const fs::path output = Folder("out");
  // The temporary stream closes at the end of the statement, so the four bytes are on disk before
  // the check runs.
  std::ofstream(output / "Test.veltrane") << "kept";
  CompleteProject(platform::PathText(Folder("src")), platform::PathText(output));
  EXPECT_TRUE(W().ValidateLocations(false));
  // Four bytes show that the file was not emptied or replaced by one of another size, and the
  // count of one that the write test left nothing behind.
  EXPECT_EQ(fs::file_size(output / "Test.veltrane"), 4u);
  EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()), 1);
}

TEST_F(StepValidationsTest, AnOutputPathThatIsAFileIsNoFolder) {
  Started();
  // Something exists at this path, but as it is no folder it is treated like a missing one.
  std::ofstream(scratch_ / "plain") << "x";
  CompleteProject(platform::PathText(Folder("src")), Path("plain"));
  messages.answers = {MessageAnswer::No};
  EXPECT_FALSE(W().ValidateLocations(false));
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.front().buttons, MessageButtons::YesNo) << "not a folder: asked to create it";
  EXPECT_EQ(messages.shown.front().text,
            U"The output folder '" + Path("plain") + U"' does not exist.  Do you wish to create it?");
}

TEST_F(StepValidationsTest, SourceChecksNameTheMissingFolderAndStepFive) {
  Started();
  CompleteProject(Path("nowhere"), platform::PathText(Folder("out")));
  // Called with true, ValidateLocations checks the source folder. The blanks inside the quotes are
  // part of the expected text.
  EXPECT_FALSE(W().ValidateLocations(true));
  EXPECT_EQ(platform::ToUtf8(LastMessage()),
            "The source folder ' " + platform::ToUtf8(Path("nowhere")) +
                " ' does not exist.  Unable to read source files.  Please correct this error before continuing.");
  EXPECT_EQ(messages.shown.back().title, U"Cartalune Validation Error");
  EXPECT_EQ(messages.shown.back().icon, MessageIcon::Critical);
  EXPECT_EQ(S().mintReturnStep, 5);

  // The same missing folder is still in its box, yet the check passes, because with an external
  // list that folder does not count.
  C().chkExternal.SetValue(true);
  S().mintReturnStep = 0;
  EXPECT_TRUE(W().ValidateLocations(true)) << "an external list is checked by its own routine";
}

TEST_F(StepValidationsTest, TheExternalListMustBeAnExistingFile) {
  Started();
  C().chkExternal.SetValue(true);
  C().edtExternalFileList.SetText(U"/");
  EXPECT_FALSE(W().ValidateExternalList()) << "a root folder is no list file";
  std::ofstream(scratch_ / "list.txt") << "a.sql\n";
  // Blanks around the path are cut off, and the shortened text is written back to the box.
  C().edtExternalFileList.SetText(U"  " + Path("list.txt") + U" ");
  EXPECT_TRUE(W().ValidateExternalList());
  EXPECT_EQ(C().edtExternalFileList.Text(), Path("list.txt"));
}

TEST_F(StepValidationsTest, CaptureLocationsTakesTheListsFolderAndDropsOneTrailingSeparator) {
  Started();
  C().chkExternal.SetValue(true);
  // The source folder is what stands before the last separator of the list's path, and "\" counts
  // as a separator on any platform.
  C().edtExternalFileList.SetText(U"\\\\server\\share\\lists\\files.txt");
  C().edtOutputDirectory.SetText(U"/srv/help/");
  C().edtFileName.SetText(U"Sales.chm");
  W().CaptureLocations();
  EXPECT_EQ(S().mstrSourceFolder, U"\\\\server\\share\\lists");
  EXPECT_EQ(S().mstrOutputFolder, U"/srv/help");
  EXPECT_EQ(S().mstrOutputFile, U"Sales.chm");

  C().chkSourceDir.SetValue(true);
  // With a source folder chosen the directory box counts again. The blanks go first and then one
  // separator: " /data/sql/ " becomes "/data/sql/" and then "/data/sql". In the other order the
  // last blank would hide the separator.
  C().edtDirectory.SetText(U" /data/sql/ ");
  W().CaptureLocations();
  EXPECT_EQ(S().mstrSourceFolder, U"/data/sql");
}
