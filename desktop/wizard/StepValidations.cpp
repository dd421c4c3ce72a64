// The checks that decide whether Next and Finish are enabled, whether a step
// may be left, and the capture of the locations a run and a save use.
#include <filesystem>

#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/Wizard.h"
#include "platform/Paths.h"
#include "platform/WriteProbe.h"

namespace desktop::wizard {
namespace {

namespace fs = std::filesystem;

// The file-system object's extension name: the text after the last "." of
// the last path component.
Text ExtensionName(const Text& name) {
  // Taking the file name first keeps a dot in a folder name from counting. "report.v2.chm" gives
  // "chm"; "report" and "report." both give an empty text.
  const Text file = FileNameOfPath(name);
  const size_t dot = file.rfind(U'.');
  return dot == Text::npos ? Text() : file.substr(dot + 1);
}

void TrimBox(TextBox& box) { box.SetText(platform::TrimBlanks(box.Text())); }

}  // namespace

// The checks for steps 4 and 5 disable Next as a side effect, so callers set the button from the
// result afterwards. Step 5 leads on only when files are to be picked from the tree, not with an
// external list.
bool Wizard::CanGoNext() {
  switch (s_.mintStep) {
    // Step 1 is left only through its own buttons, which load or create a
    // project: Next from there would lead to a step 2 with no project, so a
    // failed load that refreshes the buttons must not enable it.
    case 1: return false;
    case 3: return true;
    case 2: return !platform::TrimBlanks(c_.edtProjectName.Text()).empty() && AnyObjectTypeSelected();
    case 4: return OutputQualified();
    case 5: return SourceQualified() && !c_.chkExternal.Value() && c_.chkSelectFiles.Value();
    default: return false;
  }
}

// Needs both locations, a file name, a project name, an object type and some source of files. It
// can disable Next through LocationsQualified, so a caller that cares about Next must set it after
// this call.
bool Wizard::CanFinish() {
  if (s_.mintStep == 1) return false;
  if (!LocationsQualified() || c_.edtFileName.Text().empty()) return false;
  // One source of files is enough. The saved selection counts on its own, so a project with saved
  // files can finish before its tree has been built.
  const bool filesChosen =
      (c_.chkSelectFiles.Value() && routines_->CountSelectedFiles() > 0) ||
      (s_.mobjSelectedFiles && s_.mobjSelectedFiles->Count() > 0) || c_.chkAllFiles.Value() ||
      (c_.chkExternal.Value() && !platform::TrimBlanks(c_.edtExternalFileList.Text()).empty());
  return filesChosen && !platform::TrimBlanks(c_.edtProjectName.Text()).empty() && AnyObjectTypeSelected();
}

// With an external list the source folder box isn't looked at; the list's path takes its place.
// Folders need at least 2 characters and a list at least 3, so "/" alone doesn't qualify.
bool Wizard::LocationsQualified() {
  c_.btnNext.SetEnabled(false);
  const Text& output = c_.edtOutputDirectory.Text();
  if (c_.chkExternal.Value()) {
    const Text& list = c_.edtExternalFileList.Text();
    return output.size() > 1 && list.size() > 2 && IsFullyQualified(output) && IsQualifiedListPath(list);
  }
  const Text& source = c_.edtDirectory.Text();
  return output.size() > 1 && source.size() > 1 && IsFullyQualified(output) && IsFullyQualified(source);
}

bool Wizard::SourceQualified() {
  c_.btnNext.SetEnabled(false);
  if (c_.chkExternal.Value()) {
    const Text& list = c_.edtExternalFileList.Text();
    return list.size() > 2 && IsQualifiedListPath(list);
  }
  const Text& source = c_.edtDirectory.Text();
  return source.size() > 1 && IsFullyQualified(source);
}

// The same length rule for the output folder as in LocationsQualified, but without regard to the
// source, which is only asked for at step 5.
bool Wizard::OutputQualified() {
  c_.btnNext.SetEnabled(false);
  const Text& output = c_.edtOutputDirectory.Text();
  return output.size() >= 2 && IsFullyQualified(output);
}

bool Wizard::AnyObjectTypeSelected() {
  for (const CheckBox* box : c_.ObjectTypes()) {
    if (box->Ticked()) return true;
  }
  return false;
}

// A null focus leaves the focus where it is, and a return step of 0 leaves mintReturnStep
// unchanged. An empty title stands for the usual validation title.
void Wizard::Fail(const Text& message, form::Control* focus, int returnStep, const Text& title) {
  Message(message, MessageButtons::Ok, MessageIcon::Critical, title.empty() ? Text(kValidationTitle) : title);
  if (focus != nullptr) focus->SetFocus();
  if (returnStep != 0) s_.mintReturnStep = returnStep;
}

MessageAnswer Wizard::Ask(const Text& question, const Text& title) {
  return Message(question, MessageButtons::YesNo, MessageIcon::Critical, title);
}

// Trims all three boxes whichever side is checked, so the later reads see the trimmed text. The
// source folder is tested only when chkSourceDir is set; otherwise the source side passes.
bool Wizard::ValidateLocations(bool blnSource) {
  TrimBox(c_.edtDirectory);
  TrimBox(c_.edtOutputDirectory);
  TrimBox(c_.edtFileName);
  bool ok = true;
  if (blnSource) {
    if (c_.chkSourceDir.Value()) {
      const Text& source = c_.edtDirectory.Text();
      if (source.empty()) {
        Fail(U"The source folder has not been entered, or is blank.  Please correct before continuing.",
             &c_.edtDirectory, 5);
        ok = false;
      } else if (!FolderExists(source)) {
        Fail(U"The source folder ' " + source +
                 U" ' does not exist.  Unable to read source files.  Please correct this error before continuing.",
             &c_.edtDirectory, 5);
        ok = false;
      }
    }
  } else {
    ok = OutputChecks();
  }
  // Done whether or not the checks passed, and once for each time the flag is raised. Step 6 fills
  // the tree again.
  if (s_.mblnSourceChanged) {
    s_.mblnSourceChanged = false;
    c_.ctlFileView.ClearNodes();
  }
  return ok;
}

// The first link of a chain: folder, then file name, object types and output formats. Each check
// calls the next only when it passes, so the user gets one error message at a time.
bool Wizard::OutputChecks() {
  const Text folder = c_.edtOutputDirectory.Text();
  if (folder.empty()) {
    Fail(U"The output folder has not been entered, or is blank.  Please correct before continuing.",
         &c_.edtOutputDirectory, 4);
    return false;
  }
  if (!FolderExists(folder)) {
    if (Ask(U"The output folder '" + folder + U"' does not exist.  Do you wish to create it?", kValidationTitle) !=
        MessageAnswer::Yes) {
      // At step 4 the user is already on the right page, so only a check made from another step
      // moves the focus and sets the step to return to.
      if (s_.mintStep != 4) {
        c_.edtOutputDirectory.SetFocus();
        s_.mintReturnStep = 4;
      }
      return false;
    }
    if (!OutputFolderCreated(folder)) {
      Fail(U"Unable to create folder.  Please verify that the folder name does not contain reserved characters.",
           nullptr, 0, U"Output folder creation");
      return false;
    }
    return ValidateOutputFile();
  }
  // A true result from the probe means that the file could not be created.
  if (platform::ProbeFileCreation(platform::MapPath(folder))) {
    Fail(U"You do not have sufficient access rights to create a file in the output folder [" + folder +
             U"].  Please select a different folder.",
         &c_.edtOutputDirectory, 4, U"Output folder security");
    return false;
  }
  if (c_.edtFileName.Text().empty()) {
    Fail(U"The output filename has not been entered, or is blank.  Please correct before continuing.",
         &c_.edtFileName, 4);
    return false;
  }
  return ValidateOutputFile();
}

// One level first, then the whole path; true when the folder now exists.
bool Wizard::OutputFolderCreated(const Text& folder) {
  // With only "/a" present, "/a/b/c" fails at the first call, as its parent is missing, and the
  // second makes both levels. Errors from the second call are not read; whether the folder exists
  // at the end decides.
  const fs::path path = platform::MapPath(folder);
  std::error_code ec;
  if (fs::create_directory(path, ec) && !ec) return true;
  fs::create_directories(path, ec);
  return FolderExists(folder);
}

bool Wizard::ValidateOutputFile() {
  const Text name = c_.edtFileName.Text();
  if (name.empty()) {
    Fail(U"The output filename has not been entered, or is blank.  Please correct before continuing.",
         &c_.edtFileName, 4);
    return false;
  }
  // Both separators are refused as well, so the name can't carry a folder part.
  if (name.find_first_of(U"\\/?:\"|*") != Text::npos) {
    Fail(U"The output filename contains invalid file system characters.  Please correct before continuing.",
         &c_.edtFileName, 4);
    return false;
  }
  // Lowered for the comparison only, so "Sales.CHM" passes without a question and keeps its
  // spelling.
  const Text extension = platform::LowerAscii(ExtensionName(name));
  if (extension.empty()) {
    // "Sales" and "Sales." both become "Sales.chm". The new name goes back into the box, where
    // CaptureLocations picks it up. The name is known not to be empty here, so reading its last
    // character is valid.
    c_.edtFileName.SetText(name + (name.back() == U'.' ? U"chm" : U".chm"));
  } else if (extension != U"chm") {
    if (Ask(U"The output file ' " + name +
                U" ' does not have the standard compiled HTML Help file extension of 'chm'.  The HTML Help file "
                U"viewer will not be able to open this file by default.  Do you wish to continue with this file name?",
            kValidationTitle) != MessageAnswer::Yes) {
      c_.edtFileName.SetFocus();
      s_.mintReturnStep = 4;
      return false;
    }
  }
  return ValidateSelections();
}

// A failure here points back to step 2, where the object types are chosen, while the output
// formats checked next point to step 4.
bool Wizard::ValidateSelections() {
  if (!AnyObjectTypeSelected()) {
    Fail(U"You must select at least one type of SQL object to document.", &c_.chkViews, 2);
    return false;
  }
  return ValidateOutputFormats();
}

bool Wizard::ValidateOutputFormats() {
  for (const CheckBox* box : c_.OutputFormats()) {
    if (box->Ticked()) return true;
  }
  Fail(U"You have not selected any output option.", nullptr, 4);
  return false;
}

// Passes 0 as the return step, so a failure moves the focus but leaves mintReturnStep as it was.
bool Wizard::ValidateExternalList() {
  TrimBox(c_.edtExternalFileList);
  const Text list = c_.edtExternalFileList.Text();
  if (list.empty()) {
    Fail(U"You have not set the external file list location.  Please correct before continuing.",
         &c_.edtExternalFileList, 0);
    return false;
  }
  if (!FileExists(list)) {
    Fail(U"The external file list ' " + list +
             U" ' does not exist.  Unable to load the external file list.  Please correct this error before "
             U"continuing.",
         &c_.edtExternalFileList, 0);
    return false;
  }
  return true;
}

// With an external list, the folder that holds the list becomes the source folder. If the list box
// is empty, the source folder captured earlier stays.
void Wizard::CaptureLocations() {
  TrimBox(c_.edtDirectory);
  TrimBox(c_.edtExternalFileList);
  if (c_.chkExternal.Value()) {
    if (!c_.edtExternalFileList.Text().empty()) s_.mstrSourceFolder = FolderOfPath(c_.edtExternalFileList.Text());
  } else {
    s_.mstrSourceFolder = WithoutTrailingSeparator(c_.edtDirectory.Text());
  }
  s_.mstrOutputFolder = WithoutTrailingSeparator(c_.edtOutputDirectory.Text());
  s_.mstrOutputFile = c_.edtFileName.Text();
}

}  // namespace desktop::wizard
