#pragma once
// Example text as a page shows it: coloured SQL and XML blocks, kept <pre>
// lines, the comment markers of its lines gone, masked characters restored.
#include "platform/Text.h"

namespace fendrake {

void FormatExamples(platform::Text& example);

}  // namespace fendrake
