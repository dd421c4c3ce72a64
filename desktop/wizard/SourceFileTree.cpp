// Step 6's tree of the source folder: its sub-folders and the files of the
// chosen types with a tick each, folder captions that count the ticked
// files, and the rules that keep folder ticks and captions in step with the
// user's ticks. The walk is the engine's (sorted by name, folder links not
// followed) and stops at a folder boundary when the user asks for Back or to
// close while it runs.
#include <algorithm>
#include <filesystem>

#include "desktop/wizard/ProjectRoutines.h"
#include "engine/run/ProjectRun.h"
#include "engine/run/source/FolderListing.h"
#include "platform/EngineError.h"
#include "platform/Paths.h"

namespace desktop::wizard {
namespace fs = std::filesystem;
namespace {

constexpr char32_t kFolderImage[] = U"Folder";

// A node's key tells its kind: "@" and the path for a folder, "$" and the path for a file. An
// empty key is neither.
bool IsFolderKey(const Text& key) { return !key.empty() && key.front() == U'@'; }
bool IsFileKey(const Text& key) { return !key.empty() && key.front() == U'$'; }

// Closes the bracket that FolderCaption opens, so a folder with one unticked file reads "( 0 of 1
// file selected )".
Text FilesSelected(int32_t total) { return total == 1 ? U" file selected )" : U" files selected )"; }

}  // namespace

// A collapse while the left button is down sets ignoreNodeCheck_, and NodeCheck then leaves ticks,
// captions and the saved selection alone. Releasing the button or clicking a node lifts the block
// again.
void ProjectRoutines::WireTree() {
  form::TreeView& tree = c_.ctlFileView;
  tree.OnMouseDown([this](form::MouseButton button) {
    if (button == form::MouseButton::Left) leftButtonDown_ = true;
  });
  tree.OnMouseUp([this](form::MouseButton button) {
    if (button != form::MouseButton::Left) return;
    ignoreNodeCheck_ = false;
    leftButtonDown_ = false;
  });
  tree.OnCollapse([this](int) {
    if (leftButtonDown_) ignoreNodeCheck_ = true;
  });
  tree.OnNodeClick([this](int) { ignoreNodeCheck_ = false; });
  tree.OnNodeCheck([this](int node) { NodeCheck(node); });
}

// BuildFolderTree takes this copy once before the walk, so the file tests read fileTypes_ and not
// the boxes.
fendrake::ProjectSettings ProjectRoutines::FileTypes() const {
  fendrake::ProjectSettings types;
  types.Extension = s_.mstrExtension;
  types.SP = c_.chkSP.Ticked();
  types.SQL = c_.chkSQL.Ticked();
  types.SSQ = c_.chkSSQ.Ticked();
  types.TSQ = c_.chkTSQ.Ticked();
  types.TXT = c_.chkTXT.Ticked();
  types.DB = c_.chkDB.Ticked();
  types.QUERY = c_.chkQuery.Ticked();
  types.RDLFiles = c_.chkParseRDL.Ticked();
  types.RDL = c_.chkRDL.Ticked();
  types.XMLExt = c_.chkXML.Ticked();
  return types;
}

// The same rule as the console's folder walk.
bool ProjectRoutines::IsSelectedFileType(const Text& name) { return fendrake::IsSelectedFileType(fileTypes_, name); }

// One image per extension, shown with the icon of the first file that has it.
Text ProjectRoutines::GetImageKeyForFile(const Text& path) {
  const Text name = platform::PathText(platform::MapPath(path).filename());
  const size_t dot = name.rfind(U'.');
  // The key starts at the last dot: "a.b.sql" gives "Key: .sql", and a name with no dot gives
  // "Key: " alone. The extension keeps its letter case.
  const Text key = U"Key: " + (dot == Text::npos ? Text() : name.substr(dot));
  if (!c_.ctlFileView.HasImage(key)) c_.ctlFileView.AddImage(key, path);
  return key;
}

// Either flag can be raised while the walk lets the host run; Wizard::Back, for one, sets
// mblnBackPending instead of moving while the tree is being built.
bool ProjectRoutines::StopRequested() const { return s_.mblnBackPending || s_.mblnAbortRequested; }

void ProjectRoutines::BuildFolderTree() {
  form::WindowPort& window = w_.Ports().window;
  window.SetBusy(true);
  form::TreeView& tree = c_.ctlFileView;
  std::error_code ec;
  const fs::path folder = platform::MapPath(s_.mstrSourceFolder);
  // With the error code passed in, a path that can't be queried counts as not found instead of
  // throwing.
  if (!s_.mstrSourceFolder.empty() && !fs::is_directory(folder, ec)) {
    w_.WriteLog(U"Error locating input path: " + s_.mstrSourceFolder + U". Error: Path not found (" +
                    platform::ToText(platform::kErrPathNotFound) + U")",
                0);
    s_.mstrSourceFolder.clear();
  } else if (!s_.mstrSourceFolder.empty()) {
    w_.Ports().pump.LetHostRun();
    fileTypes_ = FileTypes();
    tree.BeginUpdate();
    tree.ClearNodes();
    Text rootPath = platform::PathText(folder);
    // A trailing "/" is dropped so that keys and relative paths come out uniform, but the root "/"
    // itself is kept.
    if (rootPath.size() > 1 && rootPath.back() == U'/') rootPath.pop_back();
    // The root has no parent key. Its Tag holds the plain path, from which the captions with
    // counts are built later.
    const int root = tree.AddNode({U"@" + rootPath, {}, rootPath, false, rootPath, kFolderImage});
    AddFolderNode(folder, rootPath, root);
    // AddFileNodes removes a folder that ends up with no children, the root included, so a count
    // of zero means that nothing matched. The node put in its place has an empty Tag, which keeps
    // the caption updates off it.
    if (tree.NodeCount() == 0) {
      tree.AddNode({U"@" + rootPath, {}, rootPath + U" ( No SQL script files were found in this folder. )", false,
                    {}, kFolderImage});
    } else {
      UpdateFolderCaption(root, false);
    }
    tree.EndUpdate();
  }
  window.Repaint();
  window.SetBusy(false);
}

// Works depth first: each sub-folder is added and filled before this folder's own files are. That
// order matters, because an empty folder is taken out with RemoveLastNode and must be the last
// node by then.
void ProjectRoutines::AddFolderNode(const fs::path& folder, const Text& rootPath, int node) {
  if (StopRequested()) return;
  form::TreeView& tree = c_.ctlFileView;
  // Links to files outside the tree's folder are left out, as a run of all
  // the folder's files leaves them out.
  const fendrake::FolderListing listing = fendrake::ListFolder(folder, fendrake::WalkRoot(platform::MapPath(rootPath)));
  if (c_.chkRecurse.Ticked()) {
    for (const fs::path& sub : listing.Folders) {
      const Text key = U"@" + platform::PathText(sub);
      const Text name = platform::PathText(sub.filename());
      // The index is good only while the child exists. If child 5 is removed as empty, the node
      // count falls back to 5 and the test below the recursion fails, so no caption is set.
      const int child = tree.AddNode({key, tree.Node(node).Key, name, false, name, kFolderImage});
      AddFolderNode(sub, rootPath, child);
      // A stop leaves the folders added so far in place, without this folder's files or counts.
      if (StopRequested()) return;
      // The folder stays only when something below it matched.
      if (child < tree.NodeCount() && tree.Node(child).Key == key) tree.SetCaption(child, FolderCaption(child));
    }
  }
  AddFileNodes(listing.Files, rootPath, node);
}

void ProjectRoutines::AddFileNodes(const std::vector<fs::path>& files, const Text& rootPath, int node) {
  form::TreeView& tree = c_.ctlFileView;
  // The length to cut from a full path, separator included: root "/data/sql" gives 10, so
  // "/data/sql/a/b.sql" becomes "a/b.sql". For the root "/" it is 1. The root path must not be
  // empty, since its last character is read.
  const size_t skip = rootPath.size() + (rootPath.back() == U'/' ? 0 : 1);
  for (const fs::path& file : files) {
    const Text name = platform::PathText(file.filename());
    if (!IsSelectedFileType(platform::LowerAscii(name))) continue;
    const Text full = platform::PathText(file);
    const Text relative = full.size() > skip ? full.substr(skip) : name;
    // A selection saved with "\" separators still ticks its files.
    const bool ticked = s_.mobjSelectedFiles->Exists(relative) ||
                        s_.mobjSelectedFiles->Exists(platform::ReplaceAll(relative, U"/", U"\\"));
    tree.AddNode({U"$" + full, tree.Node(node).Key, name, ticked, relative, GetImageKeyForFile(full)});
    // Keeps the window answering during a long folder. A Back or close that comes in here takes
    // effect only after this folder's files are done.
    w_.Ports().pump.LetHostRun();
  }
  // Sub-folders that matched are already among the children, so a folder with no files of its own
  // still stays if something below it matched.
  const std::vector<int>& children = tree.Node(node).Children;
  if (children.empty()) {
    tree.RemoveLastNode();
    return;
  }
  const bool all = std::all_of(children.begin(), children.end(), [&tree](int c) { return tree.Node(c).Checked; });
  // The flag makes NodeCheck pass over a check event raised by this tick. Otherwise it would empty
  // mobjSelectedFiles in mid-walk, and the files still to come would lose their saved ticks.
  s_.mblnSettingChecks = true;
  tree.SetChecked(static_cast<size_t>(node), all);
  s_.mblnSettingChecks = false;
}

// Gives the node and the siblings after it, not those before: for node 2 among children 1, 2 and 5
// the result is 2 and 5. Top-level nodes have no parent's list to read, so they are found by
// scanning the indexes.
std::vector<int> ProjectRoutines::SiblingsFrom(int node) const {
  const form::TreeView& tree = c_.ctlFileView;
  std::vector<int> out;
  const int parent = tree.Node(node).Parent;
  if (parent >= 0) {
    const std::vector<int>& children = tree.Node(parent).Children;
    out.assign(std::find(children.begin(), children.end(), node), children.end());
    return out;
  }
  for (int i = node; i < tree.NodeCount(); ++i) {
    if (tree.Node(i).Parent < 0) out.push_back(i);
  }
  return out;
}

// Returns the ticked files and adds all files found to total, which the caller must set to zero
// first. Folders are only descended into; their own ticks never count, and neither does a folder
// without children.
int32_t ProjectRoutines::CountFiles(int node, int32_t& total, bool includeSiblings) {
  const form::TreeView& tree = c_.ctlFileView;
  const std::vector<int> nodes = includeSiblings ? SiblingsFrom(node) : std::vector<int>{node};
  int32_t selected = 0;
  for (const int n : nodes) {
    const form::TreeNode& t = tree.Node(n);
    if (!t.Children.empty()) {
      selected += CountFiles(t.Children.front(), total, true);
    } else if (IsFileKey(t.Key)) {
      ++total;
      if (t.Checked) ++selected;
    }
  }
  return selected;
}

int32_t ProjectRoutines::CountSelectedFiles() {
  if (c_.ctlFileView.NodeCount() == 0) return 0;
  int32_t total = 0;
  return CountFiles(0, total, true);
}

// Builds on the Tag, not on the present caption, so repeated updates don't pile up counts. A
// folder "Sales" with 2 of 5 files ticked reads "Sales ( 2 of 5 files selected )".
Text ProjectRoutines::FolderCaption(int node) {
  int32_t total = 0;
  const int32_t selected = CountFiles(node, total, false);
  return c_.ctlFileView.Node(node).Tag + U" ( " + platform::ToText(selected) + U" of " + platform::ToText(total) +
         FilesSelected(total);
}

// Climbs from the node to the top, recounting each folder on the way. A file starts at its parent,
// a folder at itself. The call that finds no parent falls through to the code below, which writes
// the top node's caption again in its own form.
void ProjectRoutines::UpdateFolderCaption(int node, bool fromChild) {
  form::TreeView& tree = c_.ctlFileView;
  const form::TreeNode& n = tree.Node(node);
  const int folder = fromChild || !IsFolderKey(n.Key) ? n.Parent : node;
  if (folder >= 0) {
    if (!tree.Node(folder).Tag.empty()) tree.SetCaption(folder, FolderCaption(folder));
    UpdateFolderCaption(folder, true);
    return;
  }
  int32_t total = 0;
  const int32_t selected = CountFiles(node, total, false);
  if (total == 0 || n.Tag.empty()) return;
  if (total == 1) {
    tree.SetCaption(node, FolderCaption(node));
    return;
  }
  tree.SetCaption(node, n.Tag + U" ( " + platform::ToText(selected) + U" of " + platform::ToText(total) +
                            U" files selected)");
  if (s_.mintStep == 7) {
    c_.lblProcName.SetCaption(U"Loading file list...  " + platform::ToText(total) + U" matching files found.");
    w_.Ports().window.Repaint();
  }
}

// The downward half of the caption update: when a folder's tick has been passed on to everything
// below it, the counts of its sub-folders change too. Files have no children and are skipped.
void ProjectRoutines::UpdateChildCaptions(int node) {
  form::TreeView& tree = c_.ctlFileView;
  for (const int child : tree.Node(node).Children) {
    if (tree.Node(child).Children.empty()) continue;
    if (!tree.Node(child).Tag.empty()) tree.SetCaption(child, FolderCaption(child));
    UpdateChildCaptions(child);
  }
}

// Sets the given node, its later siblings and everything below them, so passing a folder's first
// child covers the whole folder.
void ProjectRoutines::SetChildrenChecked(bool state, int first) {
  form::TreeView& tree = c_.ctlFileView;
  for (const int n : SiblingsFrom(first)) {
    if (!tree.Node(n).Children.empty()) SetChildrenChecked(state, tree.Node(n).Children.front());
    tree.SetChecked(static_cast<size_t>(n), state);
  }
}

// Goes from the nearest parent upwards, since each folder's tick is worked out from its direct
// children only and those must be right first. One unticked file therefore unticks every folder
// above it.
void ProjectRoutines::UpdateParentChecked(int node) {
  form::TreeView& tree = c_.ctlFileView;
  for (int parent = tree.Node(node).Parent; parent >= 0; parent = tree.Node(parent).Parent) {
    const std::vector<int>& children = tree.Node(parent).Children;
    tree.SetChecked(static_cast<size_t>(parent),
                    std::all_of(children.begin(), children.end(), [&tree](int c) { return tree.Node(c).Checked; }));
  }
}

// Ticks are settled before captions, because the captions count them: first down to the children,
// then up through the parents. Finish is refreshed even when the event itself is ignored.
void ProjectRoutines::NodeCheck(int node) {
  form::TreeView& tree = c_.ctlFileView;
  if (!ignoreNodeCheck_ && !s_.mblnSettingChecks && node >= 0 && node < tree.NodeCount()) {
    tree.BeginUpdate();
    const form::TreeNode& n = tree.Node(node);
    if (IsFolderKey(n.Key) && !n.Children.empty()) SetChildrenChecked(n.Checked, n.Children.front());
    UpdateParentChecked(node);
    UpdateFolderCaption(node, false);
    UpdateChildCaptions(node);
    // From now on the ticks alone say what is selected.
    s_.mobjSelectedFiles->RemoveAll();
    tree.EndUpdate();
  }
  c_.btnFinish.SetEnabled(w_.CanFinish());
}

// Carries out what was asked for during the walk; a close goes before a Back. The Back flag is
// cleared first, because Wizard::Back returns at once while it is set.
void ProjectRoutines::RunPendingRequest() {
  if (s_.mblnAbortRequested) {
    w_.Ports().window.Close();
  } else if (s_.mblnBackPending) {
    s_.mblnBackPending = false;
    w_.Back();
  }
}

}  // namespace desktop::wizard
