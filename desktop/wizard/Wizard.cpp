#include "desktop/wizard/Wizard.h"

#include <exception>
#include <filesystem>

#include "desktop/form/ManualTopics.h"
#include "desktop/options/SettingsSchema.h"
#include "desktop/options/ValueConversion.h"
#include "desktop/wizard/PathRules.h"
#include "engine/run/SupportContact.h"
#include "platform/EngineError.h"
#include "platform/Paths.h"

namespace desktop::wizard {
namespace {

Text DescriptionOf(const std::exception& error) {
  if (const auto* engineError = dynamic_cast<const platform::EngineError*>(&error)) return engineError->Description();
  return platform::FromUtf8(error.what());
}

bool IsAbsoluteCommandPath(TextView path) {
  return (!path.empty() && path.front() == U'/') || path.substr(0, 2) == U"\\\\" ||
         (path.size() >= 2 && path[1] == U':');
}

}  // namespace

Text WizardCaption(int major, int minor) {
  const Text digits = platform::ToText(minor);
  return U"Cartalune\u2122 Ver: " + platform::ToText(major) + U"." + (digits.size() < 2 ? U"0" + digits : digits);
}

Text TextBeforeFirstDot(const Text& strText) { return strText.substr(0, strText.find(U'.')); }

Wizard::Wizard(form::Ports ports, WizardStart start) : ports_(ports), start_(std::move(start)) {
  log_.SetClock([this] { return ports_.clock.Now(); });
  WireNavigation();
  WireOptionRules();
  WireDialectEvents();
  WireBrowse();
  WireProjectChoice();
}

void Wizard::SetProjectRoutines(WizardProjectRoutines* routines) {
  routines_ = routines != nullptr ? routines : &noRoutines_;
}

MessageAnswer Wizard::Message(const Text& text, MessageButtons buttons, MessageIcon icon, const Text& title) {
  return ports_.messages.Show(form::MessageRequest{text, title, buttons, icon});
}

bool Wizard::Load() {
  try {
    s_.mblnBuildingTree = false;
    s_.mblnBackPending = false;
    s_.mblnSettingChecks = false;
    ReadErrorLevel();
    s_.mstrHelpFile = start_.programFolder + U"/" + form::kManualFile;
    s_.mintStep = 1;
    BuildStepTable();
    for (Page& page : c_.picStep) {
      page.SetLeft(Page::kPutAway);
      page.SetVisible(false);
    }
    s_.mstrSourceFolder = StoredValue(RootKey::CurrentUser, options::kLoadDirectoryValue);
    int32_t recentMax = options::StoredNumber(StoredValue(RootKey::CurrentUser, options::kMaxFileListCountValue)).value_or(0);
    if (recentMax == 0) {
      recentMax = options::StoredNumber(StoredValue(RootKey::LocalMachine, options::kMaxFileListCountValue)).value_or(0);
    }
    if (recentMax > 0) s_.mlngRecentMaxCount = recentMax;
    s_.mblnAclAvailable = options::StoredTruth(StoredValue(RootKey::LocalMachine, options::kAclValue)).value_or(false);
    c_.chkAnyUser.SetValue(s_.mblnAclAvailable ? CheckBox::kChecked : CheckBox::kUnchecked);
    c_.chkAnyUser.SetEnabled(s_.mblnAclAvailable);
    if (!s_.mblnAclAvailable) WriteLog(U"Missing ACL statement", 0);
    if (s_.mstrSourceFolder.empty()) {
      s_.mstrSourceFolder = StoredValue(RootKey::LocalMachine, options::kLoadDirectoryValue);
    }
    LoadFromCommandLine();
    if (s_.mstrSourceFolder.empty()) LoadDefaults();
    routines_->LoadRecentProjects(true);
    for (CheckBox* box : {&c_.chkIncludeSource, &c_.chkCHMOutput, &c_.chkPDFOutput, &c_.chkExtendedProperties}) {
      box->RaiseClick();
    }
    s_.mblnCloseWithoutAsking = true;
    RefreshStep();
    return true;
  } catch (const std::exception& error) {
    const Text description = DescriptionOf(error);
    WriteLog(U"Wizard::Form_Load::" + description, 0);
    Message(U"Cartalune encountered an internal processing error.\r\n\r\nPlease contact Veltrane technical support (" +
                Text(fendrake::kSupportAddress) + U") with the following details: \r\n\r\n" + description + U"\r\n\r\n",
            MessageButtons::Ok, MessageIcon::Critical, kProgramName);
    Unload();
    return false;
  }
}

// A project named on the command line opens the wizard on its second step.
void Wizard::LoadFromCommandLine() {
  if (start_.commandLine.size() <= 2) return;
  Text path = platform::ReplaceAll(start_.commandLine, U"\"", U"");
  if (!IsAbsoluteCommandPath(path)) {
    path = start_.programFolder + U"/" + path;
    if (!FileExists(path)) path.clear();
  }
  if (path.empty()) return;
  s_.mstrProjectFile = path;
  if (routines_->InitFromConfig()) {
    if (LeaveStep(1) && s_.mintStep < 7) ++s_.mintStep;
  } else {
    routines_->ShowProjectNotFound(path);
  }
}

}  // namespace desktop::wizard
