#pragma once
// The controls of the settings editor's window: the setting controls it
// shares with the wizard, on five tab pages, with the captions the user
// sees. Names are the ones the settings schema gives, so loading and saving
// find them by name.
#include <array>

#include "desktop/options/SettingControls.h"

namespace settings_editor {

using namespace desktop::form::toolbox;
using platform::Text;
using platform::TextView;

inline constexpr int kTabCount = 5;

struct EditorControls : desktop::options::SettingControls {
  EditorControls();

  TabStrip ctlTabs{"ctlTabs"};
  std::array<Page, kTabCount> picOptions{Page{"picOptions(0)"}, Page{"picOptions(1)"}, Page{"picOptions(2)"},
                                         Page{"picOptions(3)"}, Page{"picOptions(4)"}};
  // Tab 0: the output options' frame; compiled help is launched by one box.
  Frame frmOutput{"frmOutput"};
  CheckBox chkLaunch{"chkLaunch"};
  // Tab 1: the output folder's label.
  Label lblOutputDirectory{"lblOutputDirectory"};
};

// The tab captions, header texts and help contexts, by tab index.
struct TabInfo {
  const char32_t* caption;
  const char32_t* header;
  int32_t helpContext;
};
const std::array<TabInfo, kTabCount>& Tabs();

}  // namespace settings_editor
