#pragma once
// Turns marked source (ColorCodeSource's output, or any code fragment) into
// HTML: escaped, the generated font tags opened up, runs of blanks kept,
// line breaks shown, optionally inside the source table.
#include "platform/Text.h"

namespace fendrake {

void SectionSQLCode(platform::Text& text, bool wrapper);

}  // namespace fendrake
