#pragma once
// A one-line text box. Setting the text runs the change handling when the
// text differs, whether the user typed it or the program put it there.
#include <functional>

#include "desktop/form/Control.h"

namespace desktop::form {

class TextBox : public Control {
 public:
  using Control::Control;
  const platform::Text& Text() const { return text_; }
  void SetText(platform::Text value);
  void OnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  platform::Text text_;
  std::function<void()> onChange_;
};

}  // namespace desktop::form
