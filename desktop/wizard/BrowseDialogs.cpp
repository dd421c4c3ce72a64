// The three ". . ." buttons: the source folder and the output folder are
// picked with a save dialog and a placeholder name (the folder is what
// counts), the external file list with an open dialog.
#include <filesystem>

#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/Wizard.h"
#include "platform/Paths.h"

namespace desktop::wizard {
namespace {

constexpr char32_t kSourcePlaceholder[] = U"Select input directory";
constexpr char32_t kOutputPlaceholder[] = U"Select output directory";

Text CurrentFolder() {
  std::error_code ec;
  return platform::PathText(std::filesystem::current_path(ec));
}

Text FolderOrCurrent(const Text& folder) { return folder.empty() ? CurrentFolder() : folder; }

}  // namespace

void Wizard::WireBrowse() {
  c_.btnBrowse.OnClick([this] { BrowseSource(); });
  c_.btnBrowseOutput.OnClick([this] { BrowseOutput(); });
  c_.btnBrowseExternal.OnClick([this] { BrowseExternal(); });
}

Text Wizard::BuildFileFilter() {
  options::FileTypeChoice choice;
  choice.sql = c_.chkSQL.Ticked();
  choice.sp = c_.chkSP.Ticked();
  choice.ssq = c_.chkSSQ.Ticked();
  choice.tsq = c_.chkTSQ.Ticked();
  choice.txt = c_.chkTXT.Ticked();
  choice.query = c_.chkQuery.Ticked();
  choice.db = c_.chkDB.Ticked();
  choice.parseRdl = c_.chkParseRDL.Ticked();
  choice.rdl = c_.chkRDL.Ticked();
  choice.xml = c_.chkXML.Ticked();
  choice.extension = s_.mstrExtension;
  return options::BuildFileFilter(choice);
}

void Wizard::BrowseSource() {
  form::FileDialogRequest request;
  request.save = true;
  request.defaultExtension = s_.mstrExtension;
  request.fileName = kSourcePlaceholder;
  request.title = kSourcePlaceholder;
  request.filter = BuildFileFilter();
  request.initialFolder = FolderOrCurrent(c_.edtDirectory.Text());
  // A cancelled dialog leaves its placeholder name, which names no folder.
  const Text chosen = ports_.fileDialog.Show(request).value_or(request.fileName);
  ResetFileSelection();
  if (chosen.empty()) return;
  if (LastSeparator(chosen) != Text::npos) {
    s_.mstrSourceFolder = FolderOfPath(chosen);
    c_.edtDirectory.SetText(s_.mstrSourceFolder);
  }
  // A picked file's extension becomes the custom one; only the file's own
  // name counts, so a dot in a folder name is no extension.
  const Text fileName = FileNameOfPath(chosen);
  const size_t dot = fileName.rfind(U'.');
  if (fileName.find(kSourcePlaceholder) == Text::npos && dot != Text::npos) s_.mstrExtension = fileName.substr(dot);
  UpdateNavigationButtons();
  UpdateRelativeOption();
  if (!c_.edtDirectory.Text().empty() && !c_.edtOutputDirectory.Text().empty()) {
    if (c_.btnNext.Enabled()) {
      c_.btnNext.SetFocus();
    } else if (c_.btnFinish.Enabled()) {
      c_.btnFinish.SetFocus();
    }
  }
}

void Wizard::BrowseOutput() {
  form::FileDialogRequest request;
  request.save = true;
  request.defaultExtension = U".chm";
  request.fileName = kOutputPlaceholder;
  request.title = kOutputPlaceholder;
  request.filter = U"Help Files (*.chm)|*.chm";
  request.initialFolder = FolderOrCurrent(c_.edtOutputDirectory.Text());
  const Text chosen = ports_.fileDialog.Show(request).value_or(request.fileName);
  if (chosen.empty()) return;
  if (LastSeparator(chosen) != Text::npos) {
    s_.mstrOutputFolder = FolderOfPath(chosen);
    c_.edtOutputDirectory.SetText(s_.mstrOutputFolder);
  }
  UpdateNavigationButtons();
  UpdateRelativeOption();
}

void Wizard::BrowseExternal() {
  form::FileDialogRequest request;
  request.title = U"Select a file containing a list of SQL files to process";
  request.filter = U"All files (*.*)|*.*";
  const Text& list = c_.edtExternalFileList.Text();
  request.initialFolder = FolderOrCurrent(list.empty() ? Text() : FolderOfPath(list));
  const std::optional<Text> chosen = ports_.fileDialog.Show(request);
  if (chosen) c_.edtExternalFileList.SetText(*chosen);
}

}  // namespace desktop::wizard
