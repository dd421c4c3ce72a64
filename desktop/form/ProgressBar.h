#pragma once
// A progress bar: a value between 0 and its maximum, or busy: showing that
// work goes on without telling how far it got.
#include <algorithm>

#include "desktop/form/Control.h"

namespace desktop::form {

class ProgressBar : public Control {
 public:
  using Control::Control;
  int Value() const { return value_; }
  int Maximum() const { return maximum_; }
  void SetMaximum(int maximum) {
    maximum_ = std::max(1, maximum);
    value_ = std::min(value_, maximum_);
    NotifyChanged();
  }
  void SetValue(int value) {
    value = std::clamp(value, 0, maximum_);
    if (value == value_) return;
    value_ = value;
    NotifyChanged();
  }
  bool Busy() const { return busy_; }
  void SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    NotifyChanged();
  }

 private:
  int value_ = 0;
  int maximum_ = 100;
  bool busy_ = false;
};

}  // namespace desktop::form
