#pragma once
// The user manual in the program folder: Manual/Manual.chm for a help
// viewer, and the same pages in Manual/html/ for a browser. Each help
// context the programs use has its page (the manual's HelpContexts.h and
// Manual.hhp map the same numbers to the same pages).
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace desktop::form {

class HelpPort;

// The manual below the program folder.
inline constexpr char32_t kManualFile[] = U"Manual/Manual.chm";
// Its pages, below the folder of the manual.
inline constexpr char32_t kManualPagesFolder[] = U"html";

struct ManualTopic {
  int32_t context;
  std::string_view page;
};

// Every context with its page: the wizard's steps (step n at n * 1000) and
// the settings editor's tabs (2001 to 2005).
const std::vector<ManualTopic>& ManualTopics();

// The page of a context; empty for one the manual does not know.
platform::Text ManualTopicPage(int32_t context);

// The page a browser can open for a context: the manual's folder, "html/"
// and the page; empty when there is no such page on disk.
platform::Text ManualTopicPath(const platform::Text& manualFile, int32_t context);

// What the user is told when no viewer showed the manual: the file to open
// by hand.
platform::Text ManualNotShownMessage(const platform::Text& target);

// Opens the manual at a context through the help port. Returns the message
// for the user when the manual is not there, empty otherwise. When no viewer
// shows it, report gets ManualNotShownMessage, at once or later (on the
// window's thread).
platform::Text ShowManual(HelpPort& help, const platform::Text& manualFile, int32_t context,
                          std::function<void(const platform::Text& message)> report);

}  // namespace desktop::form
