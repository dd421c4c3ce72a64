// The three browse buttons, with the wizard's requests: a picked source
// file's extension becomes the custom one.
#include "desktop/options/FileFilter.h"
#include "desktop/wizard/BrowseRequests.h"
#include "settings_editor/SettingsEditor.h"

namespace settings_editor {

using desktop::wizard::AskFolder;
using desktop::wizard::FolderChoice;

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
  const FolderChoice choice =
      AskFolder(ports_.fileDialog,
                desktop::wizard::SourceFolderRequest(extension_, BuildFileFilter(), c_.edtDirectory.Text()));
  if (choice.extension) {
    extension_ = *choice.extension;
    c_.edtExtension.SetText(extension_.substr(1));
  }
  if (choice.folder) c_.edtDirectory.SetText(*choice.folder);
}

void SettingsEditor::BrowseOutput() {
  const FolderChoice choice =
      AskFolder(ports_.fileDialog, desktop::wizard::OutputFolderRequest(c_.edtOutputDirectory.Text()));
  if (choice.folder) c_.edtOutputDirectory.SetText(*choice.folder);
  UpdateRelativeOption();
}

void SettingsEditor::BrowseExternal() {
  const auto request = desktop::wizard::FileListRequest(c_.edtExternalFileList.Text());
  if (const std::optional<Text> chosen = ports_.fileDialog.Show(request)) c_.edtExternalFileList.SetText(*chosen);
}

}  // namespace settings_editor
