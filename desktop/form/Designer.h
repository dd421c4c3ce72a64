#pragma once
// How a form's controls are laid down, as a form designer would: each is
// registered inside its container and given its caption and tool tip in one
// place. The wizard's and the settings editor's controls are made this way.
#include <type_traits>

#include "desktop/form/CaptionedControl.h"
#include "desktop/form/Form.h"

namespace desktop::form {

class Designer {
 public:
  explicit Designer(Form& form) : form_(form) {}

  template <class T>
  T& Put(T& control, Control* container, Text caption = {}, Text toolTip = {}) {
    form_.Register(control, container);
    if constexpr (std::is_base_of_v<CaptionedControl, T>) control.SetCaption(std::move(caption));
    control.SetToolTip(std::move(toolTip));
    return control;
  }

 private:
  Form& form_;
};

}  // namespace desktop::form
