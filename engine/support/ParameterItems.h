#pragma once
// One item of a comma-separated parameter or column list.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The item at the head of the list, up to the next top-level comma or
// semicolon, a statement keyword, or the ")" that closes the list; defaults
// after "=" stay inside it. The item is the exact leading part of the list.
Text GetParameter(TextView list, TextView objectName);

}  // namespace fendrake
