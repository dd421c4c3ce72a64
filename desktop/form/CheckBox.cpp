#include "desktop/form/CheckBox.h"

namespace desktop::form {

bool CheckBox::SetValue(int value) {
  if (value < kUnchecked || value > kGrayed) return false;
  if (value == value_) return true;
  value_ = value;
  NotifyChanged();
  RaiseClick();
  return true;
}

void CheckBox::UserClick() {
  if (!Enabled()) return;
  SetValue(value_ == kChecked ? kUnchecked : kChecked);
}

void CheckBox::RaiseClick() {
  if (onClick_) onClick_();
}

}  // namespace desktop::form
