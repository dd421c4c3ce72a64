/*
 * Builds a dialog with one grid row per component: a caption, a status label and a Locate button.
 * The constructor makes the widgets once and keeps the labels and Locate buttons by row index;
 * ShowRows then fills them from the check's rows, so it has to run after the grid loop. Refresh
 * runs the check again before the rows are shown anew, Continue hands over to the check, and
 * Cancel rejects the dialog.
 */
#include "desktop/qt/ComponentWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "desktop/qt/QtText.h"

namespace desktop::qt {

ComponentWindow::ComponentWindow(wizard::ComponentCheck& check, QWidget* parent) : QDialog(parent), check_(check) {
  setWindowTitle(QStringLiteral("Test Installed Components"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("The following status check lists your installed components."), this));
  auto* frame = new QGroupBox(QStringLiteral("Components"), this);
  auto* grid = new QGridLayout(frame);
  for (int i = 0; i < wizard::kComponentRows; ++i) {
    const wizard::ComponentRow& row = check_.Rows()[static_cast<size_t>(i)];
    auto* caption = new QLabel(ToQString(row.caption), frame);
    caption->setToolTip(QStringLiteral("Debian package: ") + ToQString(row.package));
    status_[static_cast<size_t>(i)] = new QLabel(frame);
    auto* locate = new QPushButton(QStringLiteral("Locate"), frame);
    locate_[static_cast<size_t>(i)] = locate;
    // The click handler outlives this pass of the loop, so it captures its own copy of the kind
    // and not the local reference.
    const platform::Text kind = row.kind;
    connect(locate, &QPushButton::clicked, this, [this, kind] { check_.OpenComponentPage(kind); });
    grid->addWidget(caption, i, 0);
    grid->addWidget(status_[static_cast<size_t>(i)], i, 1);
    grid->addWidget(locate, i, 2);
  }
  layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
  refresh->setToolTip(QStringLiteral("Click to refresh the installed components status"));
  auto* proceed = new QPushButton(QStringLiteral("Continue"), this);
  proceed->setToolTip(QStringLiteral("Continue to the application without installing missing components"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setToolTip(QStringLiteral("Cancel from the application"));
  buttons->addStretch();
  for (QPushButton* b : {refresh, proceed, cancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(refresh, &QPushButton::clicked, this, [this] {
    check_.Refresh();
    ShowRows();
  });
  connect(proceed, &QPushButton::clicked, this, [this] {
    // Hiding comes first, so the window is off the screen while Continue runs.
    hide();
    check_.Continue();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ShowRows();
}

void ComponentWindow::ShowRows() {
  for (size_t i = 0; i < status_.size(); ++i) {
    const bool missing = check_.Rows()[i].missing;
    status_[i]->setText(missing ? QStringLiteral("Missing") : QStringLiteral("Installed"));
    status_[i]->setToolTip(missing ? QStringLiteral("This item is not installed on the system")
                                   : QStringLiteral("This item is installed on the system"));
    // Set for both outcomes: a row that becomes installed after a Refresh loses its button, and
    // one that becomes missing gets it back.
    locate_[i]->setVisible(missing);
  }
}

}  // namespace desktop::qt
