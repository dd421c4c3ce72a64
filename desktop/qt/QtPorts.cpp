/*
 * Carries out a form's requests for message boxes, file dialogs, event processing, window control
 * and opening documents. The functions at the top translate icons, buttons, answers and file
 * filters between the form's types and Qt's. Both dialogs block in exec() until the user answers,
 * whereas XdgShell::Open returns at once and reports a later failure from a signal handler.
 * QtWindow reaches its widget through a guarded pointer, so its calls on the widget are skipped
 * once that is gone.
 */
#include "desktop/qt/QtPorts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

#include <unistd.h>

#include "desktop/options/FileFilter.h"
#include "desktop/qt/QtText.h"
#include "platform/FileSizeLimit.h"
#include "platform/Launcher.h"

namespace desktop::qt {
namespace {

QMessageBox::Icon IconOf(form::MessageIcon icon) {
  switch (icon) {
    case form::MessageIcon::Critical: return QMessageBox::Critical;
    case form::MessageIcon::Question: return QMessageBox::Question;
    case form::MessageIcon::Information: return QMessageBox::Information;
    case form::MessageIcon::Exclamation: return QMessageBox::Warning;
    case form::MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(form::MessageButtons buttons) {
  switch (buttons) {
    case form::MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case form::MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case form::MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case form::MessageButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case form::MessageButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

form::MessageAnswer AnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Yes: return form::MessageAnswer::Yes;
    case QMessageBox::No: return form::MessageAnswer::No;
    case QMessageBox::Cancel: return form::MessageAnswer::Cancel;
    case QMessageBox::Retry: return form::MessageAnswer::Retry;
    case QMessageBox::Abort: return form::MessageAnswer::Abort;
    case QMessageBox::Ignore: return form::MessageAnswer::Ignore;
    // A value without a case of its own becomes Ok, NoButton included; Show turns that into No for
    // a Yes/No question.
    default: return form::MessageAnswer::Ok;
  }
}

QStringList NameFilters(const form::Text& filter) {
  QStringList filters;
  for (const auto& entry : options::SplitFileFilter(filter)) filters << ToQString(options::NameFilterText(entry));
  return filters;
}

}  // namespace

form::MessageAnswer QtMessageBox::Show(const form::MessageRequest& request) {
  QMessageBox box(IconOf(request.icon), ToQString(request.title), CaptionText(request.text),
                  ButtonsOf(request.buttons), parent_.data());
  // A path in a message can be copied from it.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The box has standard buttons only, so exec() returns a StandardButton value as an int and the
  // cast holds.
  const form::MessageAnswer answer = AnswerOf(static_cast<QMessageBox::StandardButton>(box.exec()));
  // A question closed without an answer counts as No.
  if (request.buttons == form::MessageButtons::YesNo && answer == form::MessageAnswer::Ok) {
    return form::MessageAnswer::No;
  }
  return answer;
}

std::optional<form::Text> QtFileDialog::Show(const form::FileDialogRequest& request) {
  QFileDialog dialog(parent_.data(), ToQString(request.title), ToQString(request.initialFolder));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Qt's option switches the overwrite question off, so the flag goes in inverted.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog.setNameFilters(NameFilters(request.filter));
  QString suffix = ToQString(request.defaultExtension);
  // With or without the dot the result is the same: ".abc" and "abc" both give the suffix abc.
  if (suffix.startsWith('.')) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
  // Cancelling and an empty selection both give nullopt, so constFirst() below has an element to
  // return.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQString(dialog.selectedFiles().constFirst());
}

// Input handlers and queued calls can run inside this call, so the caller must expect its own
// state to change meanwhile.
void QtPump::LetHostRun() { QCoreApplication::processEvents(); }

void QtWindow::Show() {
  if (window_) window_->show();
}

bool QtWindow::IsVisible() { return window_ && window_->isVisible(); }

void QtWindow::Repaint() {
  if (window_ && window_->isVisible()) window_->repaint();
}

void QtWindow::SetBusy(bool busy) {
  // Qt stacks override cursors, so pushes and pops must pair up. With this check the calls true,
  // true, false push once and pop once, and the normal cursor returns.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtWindow::Close() {
  if (window_) window_->close();
}

// The QProcess children die with openers_ after this body has run, and destroying one that is
// still running kills its process.
XdgShell::~XdgShell() {
  // Ending an opener must not report it: whoever would hear is gone.
  for (QProcess* opener : openers_.findChildren<QProcess*>()) opener->disconnect();
}

bool XdgShell::Open(const form::Text& target, std::function<void()> failed) {
  const std::string program = platform::FindOnPath("xdg-open");
  // False means that nothing was started and failed will not be called.
  if (program.empty()) return false;
  auto* opener = new QProcess(&openers_);
  opener->setProgram(QString::fromStdString(program));
  opener->setArguments({ToQString(target)});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  // This runs in the child between fork and exec, where only async-signal-safe calls are allowed.
  opener->setChildProcessModifier([] {
    ::setsid();
    platform::RestoreFileSizeSignalForChild();
  });
  QObject::connect(opener, &QProcess::finished, opener, [opener, failed](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) failed();
    // The opener is still emitting the signal, so its deletion waits for the event loop.
    opener->deleteLater();
  });
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, failed](QProcess::ProcessError error) {
    // Every other error ends in finished.
    if (error != QProcess::FailedToStart) return;
    // A process that did not start emits no finished, so the report and the cleanup happen here.
    failed();
    opener->deleteLater();
  });
  opener->start();
  return true;
}

int XdgShell::Running() const {
  int running = 0;
  // An ended opener stays a child until its deferred deletion, so the state is tested and not just
  // the number of children.
  for (const QProcess* opener : openers_.findChildren<QProcess*>()) running += opener->state() != QProcess::NotRunning;
  return running;
}

}  // namespace desktop::qt
