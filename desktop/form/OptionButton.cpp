#include "desktop/form/OptionButton.h"

namespace desktop::form {

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  if (!value) {
    Clear();
    return;
  }
  for (OptionButton* other : group_.Members()) {
    if (other != this) other->Clear();
  }
  value_ = true;
  NotifyChanged();
  RaiseClick();
}

void OptionButton::Clear() {
  if (!value_) return;
  value_ = false;
  NotifyChanged();
}

}  // namespace desktop::form
