#pragma once
// Whether the output location can be kept relative to the source location:
// only when both lie on one volume. Two paths on one drive letter do; on
// Linux every absolute path ("/...") is on the one file-system tree.
#include "desktop/form/CheckBox.h"
#include "platform/Text.h"

namespace desktop::options {

bool OnSameVolume(platform::TextView sourcePath, platform::TextView outputPath);

// Enables the relative option (keeping its value) when the two paths are on
// one volume; otherwise clears and disables it.
void UpdateRelativeOption(platform::TextView sourcePath, platform::TextView outputPath,
                          desktop::form::CheckBox& relative);

}  // namespace desktop::options
