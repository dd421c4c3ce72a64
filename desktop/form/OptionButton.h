#pragma once
// An option button. Buttons of one group exclude one another: choosing one
// clears the others (without their click handling). Choosing a button from
// code runs its click handling when it was not chosen before; clearing one
// runs nothing.
#include <functional>
#include <vector>

#include "desktop/form/CaptionedControl.h"

namespace desktop::form {

class OptionButton;

class OptionGroup {
 public:
  void Add(OptionButton& button) { members_.push_back(&button); }
  const std::vector<OptionButton*>& Members() const { return members_; }

 private:
  std::vector<OptionButton*> members_;
};

class OptionButton : public CaptionedControl {
 public:
  OptionButton(std::string name, OptionGroup& group) : CaptionedControl(std::move(name)), group_(group) {
    group_.Add(*this);
  }

  bool Value() const { return value_; }
  void SetValue(bool value);
  void UserClick() {
    if (Enabled()) SetValue(true);
  }
  void RaiseClick() {
    if (onClick_) onClick_();
  }
  void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

 private:
  void Clear();

  OptionGroup& group_;
  bool value_ = false;
  std::function<void()> onClick_;
};

}  // namespace desktop::form
