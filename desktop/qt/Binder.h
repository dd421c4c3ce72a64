#pragma once
// Binds Qt widgets to the UI-free controls: a widget shows what its control
// holds (re-read after every change of the control) and hands the user's
// clicks and typing to the control, which runs the form's handling. The
// binder also moves Qt's focus where the form puts it.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <unordered_map>

#include "desktop/form/Toolbox.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;

namespace desktop::qt {

class Binder {
 public:
  explicit Binder(form::Form& form);
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  // Each makes a widget for the control, binds it and returns it (owned by
  // the parent given).
  QCheckBox* Check(form::CheckBox& control, QWidget* parent);
  QRadioButton* Option(form::OptionButton& control, QWidget* parent);
  QLineEdit* Edit(form::TextBox& control, QWidget* parent);
  QComboBox* Combo(form::ComboBox& control, QWidget* parent);
  QPushButton* Push(form::Button& control, QWidget* parent);
  QLabel* Caption(form::CaptionedControl& control, QWidget* parent);
  QGroupBox* Group(form::Frame& control, QWidget* parent);
  QWidget* Panel(form::Control& control, QWidget* parent);
  QProgressBar* Progress(form::ProgressBar& control, QWidget* parent);
  QTreeWidget* Tree(form::TreeView& control, QWidget* parent);
  QTabBar* Tabs(form::TabStrip& control, QWidget* parent);

  // The widget bound to a control, or nullptr.
  QWidget* WidgetOf(const form::Control& control) const;

 private:
  void Track(form::Control& control, QWidget* widget, std::function<void()> sync);

  std::unordered_map<const form::Control*, QPointer<QWidget>> widgets_;
  // The form outlives the binder; its focus observer checks this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace desktop::qt
