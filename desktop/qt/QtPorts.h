#pragma once
// The ports that need Qt: message boxes, the file dialog, the message queue,
// the window, and opening a document with the desktop's viewer.
#include <QPointer>
#include <QWidget>

#include "desktop/form/Ports.h"

namespace desktop::qt {

class QtMessageBox : public form::MessageBoxPort {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  form::MessageAnswer Show(const form::MessageRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

class QtFileDialog : public form::FileDialogPort {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  std::optional<form::Text> Show(const form::FileDialogRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

class QtPump : public form::PumpPort {
 public:
  void LetHostRun() override;
};

class QtWindow : public form::WindowPort {
 public:
  void Attach(QWidget* window) { window_ = window; }
  void Show() override;
  bool IsVisible() override;
  void Repaint() override;
  void SetBusy(bool busy) override;
  void Close() override;

 private:
  QPointer<QWidget> window_;
  bool busy_ = false;
};

// xdg-open started on its own (never through a shell) and watched, not
// waited for: it may stay until the viewer it started closes. Its end with a
// failure status (no viewer for the target) is reported on the window's
// thread. It runs in a session of its own with no terminal, so a viewer it
// started outlives the program; an opener still running when the program
// ends is ended with it, without a report.
class XdgShell : public form::ShellPort {
 public:
  XdgShell() = default;
  XdgShell(const XdgShell&) = delete;
  XdgShell& operator=(const XdgShell&) = delete;
  ~XdgShell() override;
  bool Open(const form::Text& target, std::function<void()> failed) override;
  // Openers started that have not ended yet.
  int Running() const;

 private:
  QObject openers_;
};

}  // namespace desktop::qt
