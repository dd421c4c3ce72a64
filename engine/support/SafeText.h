#pragma once
// Converters used by the help-contents writers: a file-name-safe form of a
// name and an attribute-safe form of a text.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The name, or its hexadecimal form when it holds a character that a file
// name cannot carry (* + = | \ < > ? , : ; " #).
Text SafeFileName(TextView name);
// Each double quote becomes "&quot;" and each "'" becomes "&#39;".
Text EscapeQuotes(TextView text);

}  // namespace fendrake
