#include "desktop/form/ManualTopics.h"

#include <filesystem>

#include "desktop/form/Ports.h"
#include "platform/Paths.h"

namespace desktop::form {

using platform::Text;

const std::vector<ManualTopic>& ManualTopics() {
  static const std::vector<ManualTopic> topics = {
      {1000, "wizard-step1.html"},
      {2000, "wizard-step2.html"},
      {3000, "wizard-step3.html"},
      {4000, "wizard-step4.html"},
      {5000, "wizard-step5.html"},
      {6000, "wizard-step6.html"},
      {7000, "wizard-step7.html"},
      {8000, "wizard-step8.html"},
      {2001, "settings-project-options.html"},
      {2002, "settings-directories.html"},
      {2003, "settings-file-options.html"},
      {2004, "settings-sql-objects.html"},
      {2005, "settings-parser-options.html"},
  };
  return topics;
}

Text ManualTopicPage(int32_t context) {
  for (const ManualTopic& topic : ManualTopics()) {
    if (topic.context == context) return platform::FromUtf8(topic.page);
  }
  return {};
}

Text ManualTopicPath(const Text& manualFile, int32_t context) {
  const Text page = ManualTopicPage(context);
  if (page.empty()) return {};
  const std::filesystem::path path =
      platform::ResolvePath(manualFile).parent_path() / platform::ToUtf8(kManualPagesFolder) / platform::ToUtf8(page);
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) ? platform::PathText(path) : Text();
}

Text ManualNotShownMessage(const Text& target) {
  return U"No program on this system could show the manual.  Open it yourself:\r\n\r\n" + target;
}

Text ShowManual(HelpPort& help, const Text& manualFile, int32_t context, std::function<void(const Text&)> report) {
  std::error_code ec;
  const std::filesystem::path manual = platform::ResolvePath(manualFile);
  if (!std::filesystem::is_regular_file(manual, ec) && ManualTopicPath(manualFile, context).empty()) {
    return U"The help file " + manualFile + U" was not found.";
  }
  help.ShowHelp(platform::PathText(manual), context,
                [report = std::move(report)](const Text& target) { report(ManualNotShownMessage(target)); });
  return {};
}

}  // namespace desktop::form
