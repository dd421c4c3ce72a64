#pragma once
// The settings editor without its window: it loads the default project
// settings from the user's or the machine's settings store into its
// controls, keeps the controls consistent with one another, and saves them
// to the machine's store (and the user's, once a source folder is set).
// The Qt window binds widgets to these controls; tests drive them directly.
#include <string>
#include <vector>

#include "desktop/form/Ports.h"
#include "desktop/options/SettingsSchema.h"
#include "platform/Logger.h"
#include "settings_editor/EditorControls.h"

namespace settings_editor {

using desktop::form::RootKey;

struct EditorPorts {
  desktop::form::SettingsPort& settings;
  desktop::form::SettingsWriterPort& writer;
  desktop::form::MessageBoxPort& messages;
  desktop::form::FileDialogPort& fileDialog;
  desktop::form::HelpPort& help;
  desktop::form::WindowPort& window;
};

inline constexpr char32_t kProgramTitle[] = U"Tormesh";
inline constexpr int kEscapeKey = 27;
inline constexpr int kF1Key = 112;

class SettingsEditor {
 public:
  SettingsEditor(EditorPorts ports, Text programFolder);
  SettingsEditor(const SettingsEditor&) = delete;
  SettingsEditor& operator=(const SettingsEditor&) = delete;

  EditorControls& Controls() { return c_; }
  platform::Logger& Log() { return log_; }

  // Start-up: help file, first tab, the ACL flag, the defaults and the
  // rules that depend on them. False (after the failure message, with the
  // window closed) when it failed.
  bool Start();
  void LoadDefaults();
  void LoadSettings(RootKey hive);
  // Every value in the store's order; the names of those not written.
  std::vector<Text> SaveSettings(RootKey hive);

  // The buttons and keys of the window.
  void Save();
  void Close();
  void Help();
  void KeyDown(int keyCode);

  void ShowTab(int index);
  void ShowTabPage();
  void SetDialectOptions(int index);
  void EnableSourceControls(bool sourceFolder);
  void UpdateRelativeOption();
  Text BuildFileFilter() const;
  // edtExtension lost the focus: its trimmed text becomes the custom
  // extension.
  void ExtensionLostFocus();
  void BrowseSource();
  void BrowseOutput();
  void BrowseExternal();

  const Text& CustomExtension() const { return extension_; }
  const Text& HelpFile() const { return helpFile_; }
  int32_t HelpContext() const { return helpContext_; }
  bool AclAvailable() const { return acl_; }
  int LastAcceptedDialect() const { return lastDialect_; }

 private:
  void WireEvents();
  void WireDialectEvents();
  void WireCheckBoxRules();
  void ApplyCurrentDialect() { SetDialectOptions(c_.edtDialect.ListIndex()); }
  void ChmOutputClicked();
  void HtmlOutputClicked();
  void ReadAclFlag();
  void LoadValue(RootKey hive, TextView valueName);
  void LoadDialect(RootKey hive);
  Text StoredText(RootKey hive, TextView valueName);
  Text ValueToSave(const desktop::options::SettingDefinition& setting) const;
  void ConfirmSave(const std::vector<Text>& machineFailures, const std::vector<Text>& userFailures, bool wroteUser);
  void Message(const Text& text, desktop::form::MessageIcon icon);
  void StartFailed(const Text& description);

  EditorPorts ports_;
  Text programFolder_;
  EditorControls c_;
  platform::Logger log_{"tormesh", U"Tormesh"};
  Text helpFile_;
  int32_t helpContext_ = 0;
  Text sourceFolder_;
  Text extension_;
  bool acl_ = false;
  int lastDialect_ = 0;
};

// The values Save writes, in the order it writes them.
const std::vector<std::u32string_view>& SavedValueNames();

}  // namespace settings_editor
