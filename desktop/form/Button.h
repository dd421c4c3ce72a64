#pragma once
// A command button: caption, default-button state and a click handler. A
// click from code runs the handler whether or not the button is enabled (the
// program pressing it); a user's click only when it is enabled.
#include <functional>

#include "desktop/form/CaptionedControl.h"

namespace desktop::form {

class Button : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;

  bool IsDefault() const { return default_; }
  void SetDefault(bool value) {
    if (default_ == value) return;
    default_ = value;
    NotifyChanged();
  }

  void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
  void Click() {
    if (onClick_) onClick_();
  }
  void UserClick() {
    if (Enabled()) Click();
  }

 private:
  bool default_ = false;
  std::function<void()> onClick_;
};

}  // namespace desktop::form
