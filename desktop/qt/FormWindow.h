#pragma once
// What the wizard's and the settings editor's windows share: a dialog whose
// widgets are bound to a form's controls, a caption that follows the form's
// window control, a header label, a button row ending in the narrow "?"
// button, and the keys and close requests handed to the form: F1 asks for
// help, Escape and the close box ask the form whether to close.
#include <QDialog>
#include <initializer_list>

#include "desktop/qt/Binder.h"

class QLabel;

namespace desktop::qt {

class FormWindow : public QDialog {
 public:
  // The widget bound to a control of the form (tests find widgets by it).
  QWidget* WidgetOf(const form::Control& control) const { return binder_.WidgetOf(control); }

 protected:
  FormWindow(form::Form& form, form::CaptionedControl& window, QWidget* parent);

  // The form's answers: whether the window may close, help, Escape.
  virtual bool CloseRequested() = 0;
  virtual void HelpRequested() = 0;
  virtual void EscapePressed() = 0;

  // The header text, wrapped, at least minHeight high.
  QLabel* HeaderLabel(form::Label& header, QWidget* band, int minHeight);
  // The buttons right-aligned, none a default button, then help.
  QWidget* ButtonRow(std::initializer_list<form::Button*> buttons, form::Button& help);

  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Escape comes here.
  void reject() override { EscapePressed(); }

  Binder binder_;
};

}  // namespace desktop::qt
