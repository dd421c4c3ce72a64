// The three ". . ." buttons of step 5 and step 4 (the requests are shared
// with the settings editor): a picked source file's extension becomes the
// custom one.
#include "desktop/wizard/BrowseRequests.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::wizard {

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
  const FolderChoice choice =
      AskFolder(ports_.fileDialog, SourceFolderRequest(s_.mstrExtension, BuildFileFilter(), c_.edtDirectory.Text()));
  ResetFileSelection();
  if (choice.answer.empty()) return;
  if (choice.folder) {
    s_.mstrSourceFolder = *choice.folder;
    c_.edtDirectory.SetText(s_.mstrSourceFolder);
  }
  if (choice.extension) s_.mstrExtension = *choice.extension;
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
  const FolderChoice choice = AskFolder(ports_.fileDialog, OutputFolderRequest(c_.edtOutputDirectory.Text()));
  if (choice.answer.empty()) return;
  if (choice.folder) {
    s_.mstrOutputFolder = *choice.folder;
    c_.edtOutputDirectory.SetText(s_.mstrOutputFolder);
  }
  UpdateNavigationButtons();
  UpdateRelativeOption();
}

void Wizard::BrowseExternal() {
  if (const std::optional<Text> chosen = ports_.fileDialog.Show(FileListRequest(c_.edtExternalFileList.Text()))) {
    c_.edtExternalFileList.SetText(*chosen);
  }
}

}  // namespace desktop::wizard
