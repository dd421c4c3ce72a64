#pragma once
// The wizard's window: the header band, the eight step pages and the button
// row, each widget bound to its control of the wizard. Closing the window
// (close box, Cancel, Escape) goes through the wizard's close question.
#include <QDialog>

#include "desktop/qt/Binder.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::qt {

class WizardWindow : public QDialog {
 public:
  explicit WizardWindow(wizard::Wizard& wizard, QWidget* parent = nullptr);

  // The widget bound to a control of the wizard (tests find widgets by it).
  QWidget* WidgetOf(const form::Control& control) const { return binder_.WidgetOf(control); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  QWidget* BuildHeader();
  QWidget* BuildStep1();
  QWidget* BuildStep2();
  QWidget* BuildStep3();
  QWidget* BuildStep4();
  QWidget* BuildStep5();
  QWidget* BuildStep6();
  QWidget* BuildStep7();
  QWidget* BuildStep8();
  QWidget* BuildButtonRow();

  wizard::Wizard& wizard_;
  wizard::WizardControls& c_;
  Binder binder_;
};

}  // namespace desktop::qt
