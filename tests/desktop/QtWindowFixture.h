#pragma once
// A window of the desktop programs offscreen, over a fixture that gives its
// form: the QApplication for the whole test program, the window made and
// shown, and its widgets found by their controls. Include this header from
// one file of a test program only (it defines the program's leak
// suppressions).
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "desktop/qt/QtPorts.h"

// Fontconfig keeps its caches for the life of the process (the offscreen
// platform loads it with the first QApplication); that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace desktop::testing {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "cartalune_window_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Base: the fixture of the form (it makes the form on first use, with the
// window port it holds); Window: the window class.
template <class Base, class Window>
class QtWindowFixture : public Base {
 protected:
  template <class T>
  T* Widget(const form::Control& control) {
    return qobject_cast<T*>(window_->WidgetOf(control));
  }

  // The form's window port becomes the Qt window's: call before the form
  // is made.
  void UseQtWindow(form::WindowPort*& port) { port = &qtWindow_; }
  void Attach(std::unique_ptr<Window> window) {
    window_ = std::move(window);
    qtWindow_.Attach(window_.get());
  }
  void ShowWindow() {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  qt::QtWindow qtWindow_;
  std::unique_ptr<Window> window_;
};

}  // namespace desktop::testing
