#pragma once
// The settings editor's window: the header band, the tab row over the five
// pages and the button row, each widget bound to its control. Escape and
// the close box close without saving; F1 opens the current tab's help.
#include <QDialog>

#include "desktop/qt/Binder.h"
#include "settings_editor/SettingsEditor.h"

namespace settings_editor {

class EditorWindow : public QDialog {
 public:
  explicit EditorWindow(SettingsEditor& editor, QWidget* parent = nullptr);

  QWidget* WidgetOf(const desktop::form::Control& control) const { return binder_.WidgetOf(control); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildHeader();
  QWidget* BuildProjectOptions();
  QWidget* BuildDirectories();
  QWidget* BuildFileOptions();
  QWidget* BuildSqlObjects();
  QWidget* BuildParserOptions();
  QWidget* BuildButtonRow();

  SettingsEditor& editor_;
  EditorControls& c_;
  desktop::qt::Binder binder_;
  QWidget* extension_ = nullptr;
};

}  // namespace settings_editor
