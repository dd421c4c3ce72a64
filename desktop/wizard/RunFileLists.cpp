// The files a run takes: the ticked files of the source-file tree (all of
// them in all-files mode), or the files an external file list names.
#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "engine/run/ExternalFileList.h"

namespace desktop::wizard {

void ProjectRoutines::PrepareRunFiles() {
  form::WindowPort& window = w_.Ports().window;
  window.SetBusy(true);
  s_.mblnBuildingTree = true;
  if (c_.chkSourceDir.Value()) {
    if (c_.chkAllFiles.Value()) {
      s_.mstrSourceFolder = WithoutTrailingSeparator(c_.edtDirectory.Text());
      s_.mstrOutputFolder = WithoutTrailingSeparator(c_.edtOutputDirectory.Text());
      s_.mstrOutputFile = c_.edtFileName.Text();
      BuildFolderTree();
      if (c_.ctlFileView.NodeCount() > 0) {
        c_.ctlFileView.SetChecked(0, true);
        NodeCheck(0);
      }
      // In all-files mode the selection is emptied after the root is ticked, so the collecting
      // below starts from nothing.
      s_.mobjSelectedFiles->RemoveAll();
    }
    if (c_.ctlFileView.NodeCount() > 0) CollectSelectedFiles(0);
  } else if (c_.chkExternal.Value()) {
    LoadExternalFileList(c_.edtExternalFileList.Text());
  }
  window.SetBusy(false);
  s_.mblnBuildingTree = false;
  // Comes last, so that a pending request runs with the busy state and the building flag already
  // cleared.
  RunPendingRequest();
}

// Walks the node and its siblings, going down through the first child of each. A node with
// children is never added and its own tick is not looked at: a ticked file under an unticked
// folder is still taken. Only ticked leaves whose key starts with "$" count.
void ProjectRoutines::CollectSelectedFiles(int node) {
  const form::TreeView& tree = c_.ctlFileView;
  for (const int n : SiblingsFrom(node)) {
    const form::TreeNode& t = tree.Node(n);
    if (!t.Children.empty()) {
      CollectSelectedFiles(t.Children.front());
    } else if (!t.Key.empty() && t.Key.front() == U'$' && t.Checked) {
      s_.mobjSelectedFiles->Add(t.Tag, t.Tag);
    }
  }
}

void ProjectRoutines::LoadExternalFileList(const Text& path) {
  s_.mobjExternalFiles =
      fendrake::ReadExternalFileList(path, s_.mstrSourceFolder, [this](const Text& line) { w_.WriteLog(line, 0); });
}

}  // namespace desktop::wizard
