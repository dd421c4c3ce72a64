// The three browse buttons. Folders are picked with a save dialog and a
// placeholder name (the folder is what counts); a cancelled dialog gives
// back the placeholder, which names no folder, so nothing changes.
#include <filesystem>

#include "desktop/options/FileFilter.h"
#include "desktop/wizard/PathRules.h"
#include "platform/Paths.h"
#include "settings_editor/SettingsEditor.h"

namespace settings_editor {
namespace {

using desktop::wizard::FileNameOfPath;
using desktop::wizard::FolderOfPath;
using desktop::wizard::LastSeparator;

constexpr char32_t kSourcePlaceholder[] = U"Select input directory";
constexpr char32_t kOutputPlaceholder[] = U"Select output directory";

Text FolderOrCurrent(const Text& folder) {
  if (!folder.empty()) return folder;
  std::error_code ec;
  return platform::PathText(std::filesystem::current_path(ec));
}

}  // namespace

// The editor has no report file types in its filter: the filter is for
// picking the source folder.
Text SettingsEditor::BuildFileFilter() const {
  desktop::options::FileTypeChoice choice;
  choice.sql = c_.chkSQL.Ticked();
  choice.sp = c_.chkSP.Ticked();
  choice.ssq = c_.chkSSQ.Ticked();
  choice.tsq = c_.chkTSQ.Ticked();
  choice.txt = c_.chkTXT.Ticked();
  choice.query = c_.chkQuery.Ticked();
  choice.db = c_.chkDB.Ticked();
  choice.extension = extension_;
  return desktop::options::BuildFileFilter(choice);
}

void SettingsEditor::BrowseSource() {
  desktop::form::FileDialogRequest request;
  request.save = true;
  request.defaultExtension = extension_;
  request.fileName = kSourcePlaceholder;
  request.title = kSourcePlaceholder;
  request.filter = BuildFileFilter();
  request.initialFolder = FolderOrCurrent(c_.edtDirectory.Text());
  const Text chosen = ports_.fileDialog.Show(request).value_or(request.fileName);
  // Only the file's own name gives an extension: a dot in a folder's name
  // is none.
  const Text fileName = FileNameOfPath(chosen);
  const size_t dot = fileName.rfind(U'.');
  if (dot != Text::npos) {
    extension_ = fileName.substr(dot);
    c_.edtExtension.SetText(extension_.substr(1));
  }
  if (LastSeparator(chosen) != Text::npos) c_.edtDirectory.SetText(FolderOfPath(chosen));
}

void SettingsEditor::BrowseOutput() {
  desktop::form::FileDialogRequest request;
  request.save = true;
  request.defaultExtension = U".chm";
  request.fileName = kOutputPlaceholder;
  request.title = kOutputPlaceholder;
  request.filter = U"Help Files (*.chm)|*.chm";
  request.initialFolder = FolderOrCurrent(c_.edtOutputDirectory.Text());
  const Text chosen = ports_.fileDialog.Show(request).value_or(request.fileName);
  if (LastSeparator(chosen) != Text::npos) c_.edtOutputDirectory.SetText(FolderOfPath(chosen));
  UpdateRelativeOption();
}

void SettingsEditor::BrowseExternal() {
  desktop::form::FileDialogRequest request;
  request.title = U"Select a file containing a list of SQL files to process";
  request.filter = U"All files (*.*)|*.*";
  const Text& list = c_.edtExternalFileList.Text();
  request.initialFolder = FolderOrCurrent(list.empty() ? Text() : FolderOfPath(list));
  if (const std::optional<Text> chosen = ports_.fileDialog.Show(request)) c_.edtExternalFileList.SetText(*chosen);
}

}  // namespace settings_editor
