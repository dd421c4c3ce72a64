#pragma once
// The state every control of a form shares, without any user interface:
// name, enabled and visible states, tool tip and the container it sits in.
// A binding (the Qt layer) listens through OnChanged and re-reads the model;
// everything the program does goes through the model, so the logic can be
// tested without widgets.
#include <functional>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace desktop::form {

using platform::Text;
using platform::TextView;

class FocusScope;

class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  const Text& ToolTip() const { return toolTip_; }
  void SetToolTip(Text value);

  // The page or frame the control sits in; a control can take the focus only
  // when it and every container around it are enabled and visible.
  Control* Container() const { return container_; }
  void SetContainer(Control* container) { container_ = container; }
  bool CanTakeFocus() const;

  // The form's focus; SetFocus is refused (false) when the control cannot
  // take it, as a hidden or disabled control refuses it.
  void SetFocusScope(FocusScope* scope) { scope_ = scope; }
  bool SetFocus();
  bool HasFocus() const;

  // Called after any property changed.
  void OnChanged(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

 protected:
  void NotifyChanged();

 private:
  std::string name_;
  bool enabled_ = true;
  bool visible_ = true;
  Text toolTip_;
  Control* container_ = nullptr;
  FocusScope* scope_ = nullptr;
  std::vector<std::function<void()>> observers_;
};

// The one control of a form that has the focus.
class FocusScope {
 public:
  Control* Focused() const { return focused_; }
  bool SetFocus(Control& control);
  void OnFocusChanged(std::function<void(Control&)> observer) { observers_.push_back(std::move(observer)); }

 private:
  Control* focused_ = nullptr;
  std::vector<std::function<void(Control&)>> observers_;
};

}  // namespace desktop::form
