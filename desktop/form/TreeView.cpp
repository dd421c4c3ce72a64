/*
 * Keeps the node list, the key lookup and the parent and child indexes in step as nodes come and
 * go. Edits that alter something end in Changed(), which notifies at once or, inside an update,
 * leaves one pending notice for EndUpdate().
 */
#include "desktop/form/TreeView.h"

namespace desktop::form {

void TreeView::Changed() {
  if (updating_ > 0) {
    pending_ = true;
    return;
  }
  NotifyChanged();
}

void TreeView::EndUpdate() {
  // Updates nest: just the outermost EndUpdate() notifies, and a call with no open update does
  // nothing.
  if (updating_ > 0 && --updating_ == 0 && pending_) {
    pending_ = false;
    NotifyChanged();
  }
}

int TreeView::AddNode(TreeNode node) {
  // The index the node will have once pushed. The parent must already be in the tree; with an
  // unknown ParentKey the node becomes a top node.
  const int index = NodeCount();
  node.Children.clear();
  node.Parent = -1;
  if (!node.ParentKey.empty()) {
    const auto parent = byKey_.find(node.ParentKey);
    if (parent != byKey_.end()) {
      node.Parent = parent->second;
      nodes_[static_cast<size_t>(parent->second)].Children.push_back(index);
    }
  }
  // Must precede the move below, which takes the key away. A duplicate key now finds the newer
  // node.
  byKey_[node.Key] = index;
  nodes_.push_back(std::move(node));
  ++structureVersion_;
  Changed();
  return index;
}

void TreeView::RemoveLastNode() {
  if (nodes_.empty()) return;
  const TreeNode& last = nodes_.back();
  // Children are appended in rising index order, so the last node is its parent's last child.
  if (last.Parent >= 0) nodes_[static_cast<size_t>(last.Parent)].Children.pop_back();
  const auto hit = byKey_.find(last.Key);
  if (hit != byKey_.end() && hit->second == NodeCount() - 1) byKey_.erase(hit);
  nodes_.pop_back();
  ++structureVersion_;
  Changed();
}

void TreeView::SetChecked(size_t index, bool checked) {
  if (index >= nodes_.size() || nodes_[index].Checked == checked) return;
  nodes_[index].Checked = checked;
  Changed();
}

void TreeView::SetCaption(int index, platform::Text caption) {
  if (index < 0 || index >= NodeCount()) return;
  TreeNode& node = nodes_[static_cast<size_t>(index)];
  if (node.Caption == caption) return;
  node.Caption = std::move(caption);
  Changed();
}

void TreeView::ClearNodes() {
  if (nodes_.empty()) return;
  nodes_.clear();
  byKey_.clear();
  ++structureVersion_;
  Changed();
}

void TreeView::UserCheck(int index, bool checked) {
  // Checked before the cast, and so that the handler is not called for a missing node. For a valid
  // one it runs even when the state was already the same.
  if (index < 0 || index >= NodeCount()) return;
  SetChecked(static_cast<size_t>(index), checked);
  if (onNodeCheck_) onNodeCheck_(index);
}

}  // namespace desktop::form
