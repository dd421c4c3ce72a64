#include "desktop/form/Form.h"

#include <stdexcept>

namespace desktop::form {

void Form::Register(Control& control, Control* container) {
  if (!byName_.emplace(control.Name(), &control).second) {
    throw std::logic_error("two controls named " + control.Name());
  }
  controls_.push_back(&control);
  control.SetContainer(container);
  control.SetFocusScope(&focus_);
}

}  // namespace desktop::form
