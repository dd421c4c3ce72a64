#pragma once
// The one description of the default project settings: for every setting
// its value name in the settings store, its key in a project file's
// application settings, how it is stored and shown, and the control that
// shows it (on the wizard; the settings editor uses the same names where it
// has the control). The order is the order in which the wizard reads them.
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Text.h"

namespace desktop::options {

using platform::Text;
using platform::TextView;

enum class SettingKind {
  Text,       // a text, stored as text
  CheckBox,   // 0 unchecked, 1 checked (2 grayed), stored as a number
  ListIndex,  // an entry's index in a list, stored as a number
  Option,     // a pair of option buttons, stored as a truth value (true as -1)
};

struct SettingDefinition {
  std::u32string_view value;       // settings-store value; empty: project file only
  std::u32string_view projectKey;  // project file key; empty: settings store only
  SettingKind kind;
  std::string_view control;        // the control that shows it
  std::string_view partner;        // Option: the button set to the opposite
  bool edited;                     // the settings editor shows and stores it
  std::string_view editorControl = {};  // the editor's control, when its name differs

  std::string_view EditorControl() const { return editorControl.empty() ? control : editorControl; }

  // How the settings editor writes the value.
  platform::ValueKind StoredAs() const {
    return kind == SettingKind::Text ? platform::ValueKind::Text : platform::ValueKind::Dword;
  }
};

// Every project default, in reading order, then the project-only title.
const std::vector<SettingDefinition>& SettingsSchema();

// By settings-store value name or by project key (ignoring case); nullptr
// when there is none.
const SettingDefinition* FindSetting(TextView valueName);
const SettingDefinition* FindProjectSetting(TextView projectKey);

// Values of the installation, under the machine's key only; no project has
// them and no deliverable writes them.
inline constexpr char32_t kAclValue[] = U"ACL";
inline constexpr char32_t kSystemRootValue[] = U"SystemRoot";
inline constexpr char32_t kErrorLevelValue[] = U"ErrorLevel";
inline constexpr char32_t kMaxFileListCountValue[] = U"MaxFileListCount";
// The source folder, whose presence in the user's store selects that store.
inline constexpr char32_t kLoadDirectoryValue[] = U"LoadDirectory";

}  // namespace desktop::options
