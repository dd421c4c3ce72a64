#pragma once
// Reading and writing project files on disk. Reading takes the bytes through
// the text rule (platform/TextDecoding.h) up to a size limit; writing
// encodes Windows-1252 when every character fits (the format's delimiters
// are its bytes 180 to 183), otherwise UTF-8 with a BOM, into a new file
// beside the target that then replaces it, so a failed write leaves the old
// project whole.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Text.h"
#include "platform/TextDecoding.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// Project files larger than this are refused.
inline constexpr uintmax_t kMaxProjectFileBytes = 16u << 20;

struct ProjectFileRead {
  std::optional<Text> Contents;     // nothing when the file could not be read
  bool Missing = false;             // no file at the path
  Text Reason;                      // why it could not be read
  platform::DecodingNotice Notice;  // what the reader logs about its encoding
};

ProjectFileRead ReadProjectFile(const Text& path);

// True for an empty text and for one holding the AppSettings or ProjectFiles
// record; anything else is not a project.
bool IsProjectFileText(TextView text);

// The bytes a project file holds for its text.
std::string EncodeProjectFileText(TextView text);

// Writes the project file; empty on success, otherwise the reason.
Text WriteProjectFile(const Text& path, TextView text);

}  // namespace fendrake
