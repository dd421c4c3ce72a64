#pragma once
// The controls of one form by name, the container each sits in and the
// form's focus. Loaders find a control through the name a settings table
// gives; the Qt layer binds widgets to the controls it finds.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/form/Control.h"

namespace desktop::form {

class Form {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Registers a control (its name must be new) inside a container.
  void Register(Control& control, Control* container = nullptr);

  template <class T>
  T* Find(std::string_view name) const {
    const auto hit = byName_.find(std::string(name));
    return hit == byName_.end() ? nullptr : dynamic_cast<T*>(hit->second);
  }
  const std::vector<Control*>& Controls() const { return controls_; }
  FocusScope& Focus() { return focus_; }

 private:
  FocusScope focus_;
  std::vector<Control*> controls_;
  std::unordered_map<std::string, Control*> byName_;
};

}  // namespace desktop::form
