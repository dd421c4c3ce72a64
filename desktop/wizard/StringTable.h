#pragma once
// The program's string table: the step header texts under their
// identifiers 101 to 108.
#include "platform/Text.h"

namespace desktop::wizard {

// The text of an identifier; empty for one the table does not hold.
platform::Text LoadResString(int id);

}  // namespace desktop::wizard
