// Loading the defaults into the controls and saving them back.
#include <algorithm>
#include <functional>
#include <system_error>

#include "desktop/options/ValueConversion.h"
#include "desktop/wizard/PathRules.h"
#include "settings_editor/SettingsEditor.h"

namespace settings_editor {
namespace {

using desktop::options::SettingDefinition;
using desktop::options::SettingKind;
using desktop::wizard::AfterLastDot;

// A loading step that fails is skipped; the next one runs.
void Step(platform::Logger& log, const char32_t* name, const std::function<void()>& body) {
  // Only exceptions derived from std::exception are caught. What the body did before it threw
  // stays done, so a step can leave its controls partly loaded.
  try {
    body();
  } catch (const std::exception& error) {
    // The step's name tells where loading failed: a throw in the first step is logged as
    // "frmWizard::LoadSettings::Folders::" and the error's text.
    log.WriteLog(Text(U"frmWizard::LoadSettings::") + name + U"::" + platform::FromUtf8(error.what()), 0);
  }
}

// Why a store did not take the values, in words for the user: a store
// the user may not write, a folder in the store's place, or the system's
// own reason. Empty when no reason was found.
Text StoreProblemNote(RootKey hive, const std::error_code& problem) {
  // A zero error code means no reason is known; ConfirmSave then leaves the note out.
  if (!problem) return {};
  // Comparing with std::errc matches by meaning, so the platform's own codes for both kinds of
  // refusal end up here.
  if (problem == std::errc::permission_denied || problem == std::errc::operation_not_permitted) {
    return hive == RootKey::LocalMachine ? Text(U"Writing the machine's defaults needs the rights of the administrator.")
                                         : Text(U"You may not write that file or its folder.");
  }
  if (problem == std::errc::is_a_directory) return U"That path is a folder; the settings store must be a file.";
  return U"The system's reason: " + platform::FromUtf8(problem.message()) + U".";
}

// The separator is added only once there is text before it: {"SP", "SQL"} gives "SP, SQL", and an
// empty list gives "".
Text Joined(const std::vector<Text>& names) {
  Text joined;
  for (const Text& name : names) joined += (joined.empty() ? U"" : U", ") + name;
  return joined;
}

}  // namespace

// SaveSettings writes these names in this order, and ConfirmSave compares its failures with their
// count. A name must be spelled as the schema spells it, "Indicies" included: one that FindSetting
// does not know is reported as not written.
const std::vector<std::u32string_view>& SavedValueNames() {
  static const std::vector<std::u32string_view> names = {
      U"SaveDirectory", U"LoadDirectory", U"Extension", U"Launch", U"Override", U"Source", U"Colorize", U"Tabs",
      U"SP", U"SQL", U"TSQ", U"SSQ", U"TXT", U"DB", U"QUERY", U"Recurse", U"Cleanup", U"ShowSource",
      U"CaseSensitive", U"Procs", U"Tables", U"Triggers", U"Views", U"Indicies", U"Functions", U"UDT", U"Security",
      U"Generic", U"DropProcs", U"DropTables", U"DropTriggers", U"DropViews", U"DropIndicies", U"DropFunctions",
      U"AllFiles", U"ExternalList", U"ExternalFileList", U"Relative", U"ExtendedProperties", U"RAISEERROR",
      U"AnyUser", U"CHM", U"XML", U"Modern", U"EMSource", U"HideEncryptedSource", U"Dialect", U"TempInToc",
      U"SuppressTemps", U"IncludeTemp", U"DynSQL", U"IncludeDynSQLExec", U"IncludeDynSQLCreate", U"HTMLOutput",
      U"RDLFiles", U"RDL", U"XMLExt", U"PDFOutput",
  };
  return names;
}

// One value of the schema into its control. A value the control cannot
// hold (a box state of 3, a list index past the list, a word where a number
// belongs) is logged and skipped: the control keeps what it shows, and only
// that value is passed over.
void SettingsEditor::LoadValue(RootKey hive, TextView valueName) {
  // A name outside the schema is passed over without a log entry, unlike a value that does not
  // fit.
  const SettingDefinition* setting = desktop::options::FindSetting(valueName);
  if (setting == nullptr) return;
  const Text text = StoredText(hive, valueName);
  bool taken = false;
  switch (setting->kind) {
    case SettingKind::CheckBox:
      if (auto* box = c_.form.Find<CheckBox>(setting->EditorControl())) {
        // Two checks must pass: the text must convert to a number, and the box must accept it.
        // Either failure leaves taken false.
        const auto number = desktop::options::StoredNumber(text);
        taken = number && box->SetValue(*number);
      }
      break;
    case SettingKind::ListIndex:
      if (auto* list = c_.form.Find<ComboBox>(setting->EditorControl())) {
        const auto number = desktop::options::StoredNumber(text);
        taken = number && list->SetListIndex(*number);
      }
      break;
    case SettingKind::Option:
      if (auto* button = c_.form.Find<OptionButton>(setting->EditorControl())) {
        if (const auto truth = desktop::options::StoredTruth(text)) {
          button->SetValue(*truth);
          // The partner gets the opposite value explicitly, so the pair agrees whichever of the
          // two is loaded. A setting without a partner button on the form skips this.
          if (auto* partner = c_.form.Find<OptionButton>(setting->partner)) partner->SetValue(!*truth);
          taken = true;
        }
      }
      break;
    case SettingKind::Text:
      if (auto* box = c_.form.Find<TextBox>(setting->EditorControl())) {
        box->SetText(text);
        taken = true;
      }
      break;
  }
  // This is also reached when the form has no control of the expected type under that name.
  if (!taken) {
    log_.WriteLog(U"frmWizard::LoadSettings::The stored value " + Text(valueName) + U" (" + text +
                      U") does not fit its control and was skipped.",
                  0);
  }
}

// The steps run in a needed order: values first, then the dialect, then the rules that enable or
// disable controls according to those values.
void SettingsEditor::LoadSettings(RootKey hive) {
  Step(log_, U"Folders", [&] {
    // The source folder comes from sourceFolder_, not from the value stored in this hive.
    c_.edtDirectory.SetText(sourceFolder_);
    c_.edtOutputDirectory.SetText(StoredText(hive, U"SaveDirectory"));
    extension_ = StoredText(hive, U"Extension");
  });
  Step(log_, U"Options", [&] {
    for (const SettingDefinition& setting : desktop::options::SettingsSchema()) {
      // Text values are loaded one by one in other places, and AnyUser and Dialect have steps of
      // their own, so the loop leaves them out.
      if (!setting.edited || setting.kind == SettingKind::Text || setting.value == U"AnyUser" ||
          setting.value == U"Dialect") {
        continue;
      }
      LoadValue(hive, setting.value);
    }
    // This must come before EnableSourceControls, which calls UpdateRelativeOption; with an
    // external list chosen, that reads the path from this field.
    LoadValue(hive, U"ExternalFileList");
    // The external list's box decides for both: ticked, it makes sourceFolder false, which enables
    // the file list's controls and disables those of the source folder.
    EnableSourceControls(!c_.chkExternal.Value());
    c_.chkSourceDir.SetValue(!c_.chkExternal.Value());
  });
  Step(log_, U"AnyUser", [&] {
    if (acl_) LoadValue(hive, U"AnyUser");
  });
  // The box shows the extension without its dot, while extension_ keeps the stored form that
  // ValueToSave writes back.
  Step(log_, U"Extension", [&] { c_.edtExtension.SetText(AfterLastDot(extension_)); });
  Step(log_, U"Dialect", [&] {
    LoadValue(hive, U"Dialect");
    ApplyCurrentDialect();
    // Recorded after loading, because the dialect's change handler returns to this index when the
    // typed text is no valid new choice.
    lastDialect_ = c_.edtDialect.ListIndex();
  });
  Step(log_, U"Rules", [&] {
    // Raising the clicks runs the handlers from WireCheckBoxRules on the loaded values. CHM must
    // precede HTML: with both ticked, the CHM rule enables chkModern, then the HTML rule ticks and
    // locks it. The other way round it would end up unlocked.
    for (CheckBox* box : {&c_.chkIncludeTemps, &c_.chkProcessDynSQL, &c_.chkCHMOutput, &c_.chkHTMLOutput,
                          &c_.chkParseRDL}) {
      box->RaiseClick();
    }
    UpdateRelativeOption();
  });
}

// The counterpart of LoadValue: it turns a control's state into the text to store. When the form
// has no matching control the result is empty text, which SaveSettings still passes to the writer.
Text SettingsEditor::ValueToSave(const SettingDefinition& setting) const {
  switch (setting.kind) {
    case SettingKind::Text:
      // Taken from the member, since after loading or browsing the box shows the extension without
      // its dot.
      if (setting.value == U"Extension") return extension_;
      if (const auto* box = c_.form.Find<TextBox>(setting.EditorControl())) return box->Text();
      break;
    case SettingKind::CheckBox:
      if (const auto* box = c_.form.Find<CheckBox>(setting.EditorControl())) return platform::ToText(box->Value());
      break;
    case SettingKind::ListIndex:
      if (const auto* list = c_.form.Find<ComboBox>(setting.EditorControl())) {
        // A list with nothing selected has a negative index; it is stored as 0, the first item.
        return platform::ToText(std::max(0, list->ListIndex()));
      }
      break;
    case SettingKind::Option:
      if (const auto* button = c_.form.Find<OptionButton>(setting.EditorControl())) {
        // A chosen option is stored as -1, not 1.
        return button->Value() ? U"-1" : U"0";
      }
      break;
  }
  return {};
}

// A failed value does not stop the rest: each name is tried, and those that failed are returned in
// list order. An empty result means that all were written.
std::vector<Text> SettingsEditor::SaveSettings(RootKey hive) {
  std::vector<Text> notWritten;
  for (const std::u32string_view name : SavedValueNames()) {
    const SettingDefinition* setting = desktop::options::FindSetting(name);
    // The null check comes first, so an unknown name counts as not written and setting is not
    // dereferenced.
    const bool written =
        setting != nullptr && ports_.writer.SetValue(hive, name, ValueToSave(*setting), setting->StoredAs());
    if (!written) notWritten.emplace_back(name);
  }
  return notWritten;
}

void SettingsEditor::Save() {
  const std::vector<Text> machine = SaveSettings(RootKey::LocalMachine);
  // The user's store is written only when a source directory is entered; the machine's store is
  // written either way.
  const bool toUser = !c_.edtDirectory.Text().empty();
  const std::vector<Text> user = toUser ? SaveSettings(RootKey::CurrentUser) : std::vector<Text>();
  ConfirmSave(machine, user, toUser);
}

// The confirmation only when every value reached its store; otherwise a
// warning that names each store file and what it is missing.
void SettingsEditor::ConfirmSave(const std::vector<Text>& machineFailures, const std::vector<Text>& userFailures,
                                 bool wroteUser) {
  if (machineFailures.empty() && userFailures.empty()) {
    Message(U"Default project settings were updated.", desktop::form::MessageIcon::None);
    return;
  }
  Text text = U"Not all default project settings were saved.";
  // Adds one paragraph to the message for each store with failures, and logs the same facts on a
  // single line.
  const auto report = [&](RootKey hive, const std::vector<Text>& failures) {
    if (failures.empty()) return;
    const Text store = U"The settings store " + ports_.writer.StoreFile(hive);
    // When the failures are as many as the saved names, the whole store failed, and one short
    // sentence replaces the long list of names.
    const Text line = failures.size() == SavedValueNames().size()
                          ? store + U" took none of the settings."
                          : store + U" did not take " + Joined(failures) + U".";
    const Text note = StoreProblemNote(hive, ports_.writer.StoreProblem(hive));
    log_.WriteLog(U"frmWizard::btnFinish_Click::" + line + (note.empty() ? U"" : U" " + note), 0);
    text += U"\r\n\r\n" + line + (note.empty() ? U"" : U"\r\n" + note);
  };
  report(RootKey::LocalMachine, machineFailures);
  if (wroteUser) report(RootKey::CurrentUser, userFailures);
  Message(text, desktop::form::MessageIcon::Exclamation);
}

}  // namespace settings_editor
