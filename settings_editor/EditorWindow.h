#pragma once
// The settings editor's window: the header band, the tab row over the five
// pages and the button row, each widget bound to its control. Escape and
// the close box close without saving; F1 opens the current tab's help.
#include "desktop/qt/FormWindow.h"
#include "settings_editor/SettingsEditor.h"

namespace settings_editor {

class EditorWindow : public desktop::qt::FormWindow {
 public:
  explicit EditorWindow(SettingsEditor& editor, QWidget* parent = nullptr);

 protected:
  // Nothing to ask: closing never saves.
  bool CloseRequested() override { return true; }
  void HelpRequested() override { editor_.KeyDown(kF1Key); }
  // The editor closes without saving.
  void EscapePressed() override { editor_.KeyDown(kEscapeKey); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildHeader();
  QWidget* BuildProjectOptions();
  QWidget* BuildDirectories();
  QWidget* BuildFileOptions();
  QWidget* BuildSqlObjects();
  QWidget* BuildParserOptions();

  SettingsEditor& editor_;
  EditorControls& c_;
  QWidget* extension_ = nullptr;
};

}  // namespace settings_editor
