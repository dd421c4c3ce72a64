/*
 * Runs a dialog whose title and closing are decided by a form. A close event is accepted or
 * ignored by the answer of CloseRequested; F1 goes to HelpRequested and other keys go on to
 * QDialog, which turns Escape into a call of the overridden reject().
 */
#include "desktop/qt/FormWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "desktop/qt/QtText.h"

namespace desktop::qt {

FormWindow::FormWindow(form::Form& form, form::CaptionedControl& window, QWidget* parent)
    : QDialog(parent), binder_(form) {
  // The guarded pointer turns null when the window is destroyed, so a later caption change does
  // nothing.
  QPointer<FormWindow> self(this);
  window.OnChanged([self, &window] {
    if (self) self->setWindowTitle(ToQString(window.Caption()));
  });
  setWindowTitle(ToQString(window.Caption()));
}

QLabel* FormWindow::HeaderLabel(form::Label& header, QWidget* band, int minHeight) {
  QLabel* label = binder_.Caption(header, band);
  label->setWordWrap(true);
  label->setMinimumHeight(minHeight);
  return label;
}

QWidget* FormWindow::ButtonRow(std::initializer_list<form::Button*> buttons, form::Button& help) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->addStretch(1);
  for (form::Button* button : buttons) {
    QPushButton* push = binder_.Push(*button, row);
    // Push buttons in a dialog are auto-default, so without this Enter in a field could press one.
    push->setAutoDefault(false);
    layout->addWidget(push);
  }
  QPushButton* push = binder_.Push(help, row);
  push->setAutoDefault(false);
  push->setFixedWidth(32);
  layout->addWidget(push);
  return row;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (CloseRequested()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelpRequested();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace desktop::qt
