#pragma once
// The wizard's window: the header band, the eight step pages and the button
// row, each widget bound to its control of the wizard. Closing the window
// (close box, Cancel, Escape) goes through the wizard's close question.
#include "desktop/qt/FormWindow.h"
#include "desktop/wizard/Wizard.h"

namespace desktop::qt {

class WizardWindow : public FormWindow {
 public:
  explicit WizardWindow(wizard::Wizard& wizard, QWidget* parent = nullptr);

 protected:
  bool CloseRequested() override { return wizard_.CloseWindow(); }
  void HelpRequested() override { wizard_.Help(); }
  // The wizard treats Escape as Cancel.
  void EscapePressed() override { wizard_.KeyDown(wizard::kEscapeKey); }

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

  wizard::Wizard& wizard_;
  wizard::WizardControls& c_;
};

}  // namespace desktop::qt
