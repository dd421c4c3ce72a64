#pragma once
// A row of tabs, one selected at a time. Selecting a tab, by the user or
// from code, runs the click handling (which shows the tab's page); an index
// outside the row is refused.
#include <functional>
#include <vector>

#include "desktop/form/Control.h"

namespace desktop::form {

class TabStrip : public Control {
 public:
  using Control::Control;

  const std::vector<Text>& Captions() const { return captions_; }
  void AddTab(Text caption) {
    captions_.push_back(std::move(caption));
    NotifyChanged();
  }
  int Count() const { return static_cast<int>(captions_.size()); }
  int SelectedIndex() const { return selected_; }
  bool Select(int index) {
    if (index < 0 || index >= Count()) return false;
    if (index != selected_) {
      selected_ = index;
      NotifyChanged();
    }
    if (onClick_) onClick_();
    return true;
  }
  void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

 private:
  std::vector<Text> captions_;
  int selected_ = 0;
  std::function<void()> onClick_;
};

}  // namespace desktop::form
