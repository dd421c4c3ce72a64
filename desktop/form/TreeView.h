#pragma once
// A tree of check-box nodes (the source files and their folders). Nodes are
// kept in the order they were added; each knows its parent and children by
// index. A build of many nodes runs between BeginUpdate and EndUpdate, so a
// binding hears of it once. The image list maps an image key to the file
// whose icon it shows (the first file that asked for the key).
#include <functional>
#include <unordered_map>
#include <vector>

#include "desktop/form/Control.h"

namespace desktop::form {

struct TreeNode {
  TreeNode(platform::Text key, platform::Text parentKey, platform::Text caption, bool checked,
           platform::Text tag = {}, platform::Text image = {})
      : Key(std::move(key)),
        ParentKey(std::move(parentKey)),
        Caption(std::move(caption)),
        Checked(checked),
        Tag(std::move(tag)),
        Image(std::move(image)) {}

  platform::Text Key;
  platform::Text ParentKey;  // empty for a top node
  platform::Text Caption;
  bool Checked = false;
  platform::Text Tag;
  platform::Text Image;
  int Parent = -1;  // set by the tree
  std::vector<int> Children;
};

enum class MouseButton { Left, Right, Middle };

class TreeView : public Control {
 public:
  using Control::Control;

  const std::vector<TreeNode>& Nodes() const { return nodes_; }
  const TreeNode& Node(int index) const { return nodes_[static_cast<size_t>(index)]; }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  // Adds a node under the node whose key is its ParentKey (a top node when
  // there is none); returns its index.
  int AddNode(TreeNode node);
  // Removes the last node added (it has no children).
  void RemoveLastNode();
  void SetChecked(size_t index, bool checked);
  void SetCaption(int index, platform::Text caption);
  void ClearNodes();
  // Bumped whenever nodes are added or removed.
  uint64_t StructureVersion() const { return structureVersion_; }

  // Changes between these reach observers once, at the end.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  // Image list.
  bool HasImage(const platform::Text& key) const { return images_.count(key) != 0; }
  void AddImage(const platform::Text& key, platform::Text samplePath) { images_.emplace(key, std::move(samplePath)); }
  const std::unordered_map<platform::Text, platform::Text>& Images() const { return images_; }

  // What the user does on the tree.
  void UserCheck(int index, bool checked);
  void MouseDown(MouseButton button) {
    if (onMouseDown_) onMouseDown_(button);
  }
  void MouseUp(MouseButton button) {
    if (onMouseUp_) onMouseUp_(button);
  }
  void Collapse(int index) {
    if (onCollapse_) onCollapse_(index);
  }
  void NodeClick(int index) {
    if (onNodeClick_) onNodeClick_(index);
  }
  void OnNodeCheck(std::function<void(int)> handler) { onNodeCheck_ = std::move(handler); }
  void OnMouseDown(std::function<void(MouseButton)> handler) { onMouseDown_ = std::move(handler); }
  void OnMouseUp(std::function<void(MouseButton)> handler) { onMouseUp_ = std::move(handler); }
  void OnCollapse(std::function<void(int)> handler) { onCollapse_ = std::move(handler); }
  void OnNodeClick(std::function<void(int)> handler) { onNodeClick_ = std::move(handler); }

 private:
  void Changed();

  std::vector<TreeNode> nodes_;
  std::unordered_map<platform::Text, int> byKey_;
  std::unordered_map<platform::Text, platform::Text> images_;
  uint64_t structureVersion_ = 0;
  int updating_ = 0;
  bool pending_ = false;
  std::function<void(int)> onNodeCheck_;
  std::function<void(MouseButton)> onMouseDown_;
  std::function<void(MouseButton)> onMouseUp_;
  std::function<void(int)> onCollapse_;
  std::function<void(int)> onNodeClick_;
};

}  // namespace desktop::form
