// Start-up, the tabs and the window's buttons and keys.
#include "settings_editor/SettingsEditor.h"

#include "desktop/form/ManualTopics.h"
#include "desktop/options/ValueConversion.h"
#include "engine/run/SupportContact.h"
#include "platform/EngineError.h"

namespace settings_editor {

SettingsEditor::SettingsEditor(EditorPorts ports, Text programFolder)
    : ports_(ports), programFolder_(std::move(programFolder)) {
  WireEvents();
}

void SettingsEditor::WireEvents() {
  c_.ctlTabs.OnClick([this] { ShowTabPage(); });
  c_.btnFinish.OnClick([this] { Save(); });
  c_.btnCancel.OnClick([this] { Close(); });
  c_.btnHelp.OnClick([this] { KeyDown(kF1Key); });
  c_.btnBrowse.OnClick([this] { BrowseSource(); });
  c_.btnBrowseOutput.OnClick([this] { BrowseOutput(); });
  c_.btnBrowseExternal.OnClick([this] { BrowseExternal(); });
  WireDialectEvents();
  WireCheckBoxRules();
}

bool SettingsEditor::Start() {
  try {
    helpFile_ = programFolder_ + U"/" + desktop::form::kManualFile;
    ShowTab(0);
    ReadAclFlag();
    LoadDefaults();
    for (CheckBox* box : {&c_.chkIncludeSource, &c_.chkCHMOutput, &c_.chkExtendedProperties}) box->RaiseClick();
    return true;
  } catch (const platform::EngineError& error) {
    StartFailed(error.Description());
  } catch (const std::exception& error) {
    StartFailed(platform::FromUtf8(error.what()));
  }
  return false;
}

void SettingsEditor::StartFailed(const Text& description) {
  log_.WriteLog(U"frmWizard::Form_Load::" + description, 0);
  Message(U"Cartalune default settings applet encountered an internal processing error.\r\n\r\n"
          U"Please contact Veltrane technical support (" +
              Text(fendrake::kSupportAddress) + U") with the following details: \r\n\r\n" + description + U"\r\n\r\n",
          desktop::form::MessageIcon::Critical);
  ports_.window.Close();
}

// Only an installation that allows it lets the editor set "any user".
void SettingsEditor::ReadAclFlag() {
  acl_ = desktop::options::StoredTruth(StoredText(RootKey::LocalMachine, desktop::options::kAclValue)).value_or(false);
  c_.chkAnyUser.SetValue(acl_ ? CheckBox::kChecked : CheckBox::kUnchecked);
  c_.chkAnyUser.SetEnabled(acl_);
}

void SettingsEditor::LoadDefaults() {
  sourceFolder_ = StoredText(RootKey::CurrentUser, desktop::options::kLoadDirectoryValue);
  if (!sourceFolder_.empty()) {
    LoadSettings(RootKey::CurrentUser);
    return;
  }
  sourceFolder_ = StoredText(RootKey::LocalMachine, desktop::options::kLoadDirectoryValue);
  LoadSettings(RootKey::LocalMachine);
}

Text SettingsEditor::StoredText(RootKey hive, TextView valueName) { return ports_.settings.GetValue(hive, valueName); }

void SettingsEditor::ShowTab(int index) { c_.ctlTabs.Select(index); }

void SettingsEditor::ShowTabPage() {
  const int current = c_.ctlTabs.SelectedIndex();
  for (int i = 0; i < kTabCount; ++i) {
    Page& page = c_.picOptions[static_cast<size_t>(i)];
    page.SetLeft(i == current ? Page::kInView : Page::kPutAway);
    page.SetVisible(i == current);
  }
  c_.lblHeader.SetCaption(Tabs()[static_cast<size_t>(current)].header);
  helpContext_ = Tabs()[static_cast<size_t>(current)].helpContext;
}

void SettingsEditor::Close() { ports_.window.Close(); }

void SettingsEditor::KeyDown(int keyCode) {
  if (keyCode == kEscapeKey) Close();
  if (keyCode == kF1Key) Help();
}

void SettingsEditor::Help() {
  const Text missing = desktop::form::ShowManual(ports_.help, helpFile_, helpContext_, [this](const Text& message) {
    Message(message, desktop::form::MessageIcon::Exclamation);
  });
  if (!missing.empty()) Message(missing, desktop::form::MessageIcon::Critical);
}

void SettingsEditor::Message(const Text& text, desktop::form::MessageIcon icon) {
  ports_.messages.Show({text, kProgramTitle, desktop::form::MessageButtons::Ok, icon});
}

}  // namespace settings_editor
