#pragma once
// The component window ("Test Installed Components"): one row per component
// group with "Missing" or "Installed", a Locate button for a missing one,
// and Refresh, Continue and Cancel.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "desktop/wizard/ComponentCheck.h"

namespace desktop::qt {

class ComponentWindow : public QDialog {
 public:
  explicit ComponentWindow(wizard::ComponentCheck& check, QWidget* parent = nullptr);
  // Shows the rows of the last check.
  void ShowRows();

 private:
  wizard::ComponentCheck& check_;
  std::array<QLabel*, wizard::kComponentRows> status_{};
  std::array<QPushButton*, wizard::kComponentRows> locate_{};
};

}  // namespace desktop::qt
