#include "desktop/form/TextBox.h"

namespace desktop::form {

void TextBox::SetText(platform::Text value) {
  if (value == text_) return;
  text_ = std::move(value);
  NotifyChanged();
  if (onChange_) onChange_();
}

}  // namespace desktop::form
