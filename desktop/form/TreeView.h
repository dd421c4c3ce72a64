#pragma once
// A tree of check-box nodes (the source files and their folders). Nodes are
// kept in the order they were added, each knowing its parent by key.
#include <vector>

#include "desktop/form/Control.h"

namespace desktop::form {

struct TreeNode {
  platform::Text Key;
  platform::Text ParentKey;  // empty for a top node
  platform::Text Caption;
  bool Checked = false;
};

class TreeView : public Control {
 public:
  using Control::Control;

  const std::vector<TreeNode>& Nodes() const { return nodes_; }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  void AddNode(TreeNode node) {
    nodes_.push_back(std::move(node));
    NotifyChanged();
  }
  void SetChecked(size_t index, bool checked) {
    if (index >= nodes_.size() || nodes_[index].Checked == checked) return;
    nodes_[index].Checked = checked;
    NotifyChanged();
  }
  void ClearNodes() {
    if (nodes_.empty()) return;
    nodes_.clear();
    NotifyChanged();
  }

 private:
  std::vector<TreeNode> nodes_;
};

}  // namespace desktop::form
