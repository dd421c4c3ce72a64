#pragma once
// A check box: 0 unchecked, 1 checked, 2 grayed. Setting the value from code
// runs the click handling when the value changes, as a user's click does; a
// value the box cannot hold is refused and the state kept, which is how a
// loader skips a setting that does not fit.
#include <functional>

#include "desktop/form/CaptionedControl.h"

namespace desktop::form {

class CheckBox : public CaptionedControl {
 public:
  static constexpr int kUnchecked = 0;
  static constexpr int kChecked = 1;
  static constexpr int kGrayed = 2;

  using CaptionedControl::CaptionedControl;

  int Value() const { return value_; }
  bool Ticked() const { return value_ == kChecked; }
  // False (and nothing changes) for a value other than 0, 1 and 2.
  bool SetValue(int value);
  // A user's click: checked becomes unchecked, anything else checked.
  void UserClick();
  // Runs the click handling without changing the value.
  void RaiseClick();
  void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

 private:
  int value_ = kUnchecked;
  std::function<void()> onClick_;
};

}  // namespace desktop::form
