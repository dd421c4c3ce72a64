#include "desktop/form/Control.h"

namespace desktop::form {

void Control::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  NotifyChanged();
}

void Control::SetVisible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  NotifyChanged();
}

void Control::SetToolTip(Text value) {
  if (toolTip_ == value) return;
  toolTip_ = std::move(value);
  NotifyChanged();
}

bool Control::CanTakeFocus() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->enabled_ || !c->visible_) return false;
  }
  return true;
}

bool Control::SetFocus() { return scope_ != nullptr && CanTakeFocus() && scope_->SetFocus(*this); }

bool Control::HasFocus() const { return scope_ != nullptr && scope_->Focused() == this; }

void Control::NotifyChanged() {
  // An observer may add observers; iterate by index over a stable count.
  const size_t count = observers_.size();
  for (size_t i = 0; i < count; ++i) observers_[i]();
}

bool FocusScope::SetFocus(Control& control) {
  focused_ = &control;
  for (const auto& observer : observers_) observer(control);
  return true;
}

}  // namespace desktop::form
