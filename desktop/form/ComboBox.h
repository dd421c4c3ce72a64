#pragma once
// A combo box: a list of entries, the index of the chosen one (-1 for none)
// and the text in its box. An editable box takes any text (typing runs the
// change handling); a list-only box takes only the text of an entry.
// Setting the index from code runs the click handling, as choosing an entry
// does; an index outside the list is refused and the state kept.
#include <functional>
#include <vector>

#include "desktop/form/Control.h"

namespace desktop::form {

class ComboBox : public Control {
 public:
  enum class Style { Editable, ListOnly };

  ComboBox(std::string name, Style style) : Control(std::move(name)), style_(style) {}

  Style BoxStyle() const { return style_; }
  const std::vector<platform::Text>& Items() const { return items_; }
  void AddItem(platform::Text item);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }

  int ListIndex() const { return listIndex_; }
  // False for an index below -1 or past the last entry. Choosing an entry
  // puts its text into the box; -1 empties the box.
  bool SetListIndex(int index);

  const platform::Text& Text() const { return text_; }
  // The index follows the text: the entry equal to it (ignoring case), or
  // -1. A list-only box refuses a text that is no entry (false).
  bool SetText(platform::Text value);

  void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
  void OnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
  // A key released while the box has the focus (the key code).
  void OnKeyUp(std::function<void(int)> handler) { onKeyUp_ = std::move(handler); }
  void OnKeyDown(std::function<void(int)> handler) { onKeyDown_ = std::move(handler); }
  void KeyUp(int key) {
    if (onKeyUp_) onKeyUp_(key);
  }
  void KeyDown(int key) {
    if (onKeyDown_) onKeyDown_(key);
  }

 private:
  int IndexOf(const platform::Text& text) const;

  Style style_;
  std::vector<platform::Text> items_;
  int listIndex_ = -1;
  platform::Text text_;
  std::function<void()> onClick_;
  std::function<void()> onChange_;
  std::function<void(int)> onKeyUp_;
  std::function<void(int)> onKeyDown_;
};

}  // namespace desktop::form
