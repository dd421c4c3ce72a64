#include "desktop/form/ComboBox.h"

namespace desktop::form {

void ComboBox::AddItem(platform::Text item) {
  items_.push_back(std::move(item));
  NotifyChanged();
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  text_.clear();
  NotifyChanged();
}

int ComboBox::IndexOf(const platform::Text& text) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (platform::EqualsNoCase(items_[i], text)) return static_cast<int>(i);
  }
  return -1;
}

bool ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return false;
  listIndex_ = index;
  text_ = index < 0 ? platform::Text() : items_[static_cast<size_t>(index)];
  NotifyChanged();
  if (onClick_) onClick_();
  return true;
}

bool ComboBox::SetText(platform::Text value) {
  const int index = IndexOf(value);
  if (style_ == Style::ListOnly) {
    if (index < 0) return false;
    value = items_[static_cast<size_t>(index)];
  }
  if (value == text_ && index == listIndex_) return true;
  const bool textChanged = value != text_;
  text_ = std::move(value);
  listIndex_ = index;
  NotifyChanged();
  if (textChanged && onChange_) onChange_();
  return true;
}

}  // namespace desktop::form
