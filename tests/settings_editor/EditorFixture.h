/*
 * Builds the editor under test on demand: the first E() joins it to the fixture's ports, and later
 * calls return the same object. A test that swaps writerPort or editorWindow must do so before its
 * first E(), Ed() or StartedEditor(). Results are read back through a new SettingsStore, so a
 * check sees what was stored and not what the controls hold.
 */
#pragma once
// A settings editor over scratch settings stores, with recording message
// boxes, a scripted file dialog and a recording help viewer (shared with the
// wizard's tests, so a test can also load the wizard from what was saved).
#include <gtest/gtest.h>

#include <memory>

#include "desktop/form/SystemPorts.h"
#include "platform/SettingsStore.h"
#include "platform/modRegistry.h"
#include "settings_editor/SettingsEditor.h"
#include "tests/desktop/WizardFixture.h"

namespace settings_editor::testing {

using desktop::testing::WizardFixture;
using platform::Hive;

class ClosingWindow : public desktop::form::WindowPort {
 public:
  void Show() override { visible = true; }
  bool IsVisible() override { return visible; }
  void Repaint() override {}
  void SetBusy(bool) override {}
  // Counts repeated calls too, and hides the window before onClose runs.
  void Close() override {
    ++closes;
    visible = false;
    if (onClose) onClose();
  }
  bool visible = false;
  int closes = 0;
  std::function<void()> onClose;
};

class EditorFixture : public WizardFixture {
 protected:
  SettingsEditor& E() {
    if (!editor_) {
      editor_ = std::make_unique<SettingsEditor>(
          EditorPorts{settings, *writerPort, messages, dialog, help, *editorWindow},
          platform::PathText(ProgramFolder()));
      editor_->Log().SetFolder(scratch_ / "log");
    }
    return *editor_;
  }
  EditorControls& Ed() { return E().Controls(); }
  SettingsEditor& StartedEditor() {
    EXPECT_TRUE(E().Start());
    return E();
  }

  static std::optional<platform::SettingsValue> Stored(Hive hive, const char32_t* name) {
    return platform::SettingsStore(hive).Read(platform::modRegistry::kProductKey, name);
  }
  // A value of another kind reads as nullopt, just like a missing one; the signed cast lets tests
  // compare flags with -1.
  static std::optional<int32_t> StoredNumber(Hive hive, const char32_t* name) {
    const auto value = Stored(hive, name);
    if (!value || value->kind != platform::ValueKind::Dword) return std::nullopt;
    return static_cast<int32_t>(value->number);
  }
  static std::optional<Text> StoredText(Hive hive, const char32_t* name) {
    const auto value = Stored(hive, name);
    if (!value || value->kind != platform::ValueKind::Text) return std::nullopt;
    return value->text;
  }
  // Gives an empty string when there is no log file, as an unopened stream has nothing to copy.
  std::string EditorLog() {
    std::ifstream in(scratch_ / "log" / "Tormesh.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  desktop::form::StoreSettingsWriter writer;
  desktop::form::SettingsWriterPort* writerPort = &writer;  // the port the editor is given
  ClosingWindow closingWindow;
  desktop::form::WindowPort* editorWindow = &closingWindow;

 private:
  // Declared after the writer and the window, so it is destroyed before them.
  std::unique_ptr<SettingsEditor> editor_;
};

}  // namespace settings_editor::testing
