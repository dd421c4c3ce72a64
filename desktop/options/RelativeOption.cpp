/*
 * Decides from the first character of each path whether they share a volume, and sets the relative
 * check box to match.
 */
#include "desktop/options/RelativeOption.h"

namespace desktop::options {

bool OnSameVolume(platform::TextView sourcePath, platform::TextView outputPath) {
  if (sourcePath.empty() || outputPath.empty()) return false;
  if (sourcePath.front() == U'/' && outputPath.front() == U'/') return true;
  const char32_t source = platform::AsciiLower(sourcePath.front());
  const char32_t output = platform::AsciiLower(outputPath.front());
  // "C:\a" and "c:\b" match; two paths starting with a backslash do not, as that is no letter.
  return source == output && source >= U'a' && source <= U'z';
}

void UpdateRelativeOption(platform::TextView sourcePath, platform::TextView outputPath,
                          desktop::form::CheckBox& relative) {
  if (OnSameVolume(sourcePath, outputPath)) {
    relative.SetEnabled(true);
    return;
  }
  // The tick is lost here; enabling the box later does not bring it back.
  relative.SetValue(desktop::form::CheckBox::kUnchecked);
  relative.SetEnabled(false);
}

}  // namespace desktop::options
