#pragma once
// Converters used by the help-contents writers: a file-name-safe form of a
// name and an attribute-safe form of a text.
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The name, or its hexadecimal form when it holds a character that a file
// name cannot carry (* + = | \ < > ? , : ; " #).
Text SafeFileName(TextView name);
// The same for a name held as UTF-8, appended to out as UTF-8: a name with
// nothing to encode is appended as it is.
void AppendSafeFileNameUtf8(std::string& out, std::string_view name);
// Each double quote becomes "&quot;" and each "'" becomes "&#39;".
Text EscapeQuotes(TextView text);

}  // namespace fendrake
