#pragma once
// A language file is a text of sections: a header line "[Name]" and then
// one key=value caption per line up to the next header. Each section with
// captions goes to the formatter, in file order.
#include "formatter/LanguageSink.h"
#include "platform/Text.h"

namespace fendrake {

// Hands every non-empty section of the text to the sink. A header counts
// only as a line of its own, so a "[word]" inside a caption stays part of
// the caption. Errors come back with "HTMLGenerator::InitFormatter::" in
// front of their description.
void InitFormatter(vossary::LanguageSink& formatter, platform::TextView text);

}  // namespace fendrake
