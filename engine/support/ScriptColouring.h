#pragma once
// Client or server script inside a markup block as coloured text: keywords
// bold blue, comments green, string literals red; in VBScript the "<%" and
// "%>" delimiters on a yellow background. The colour tags have codes 170
// and 171 as angle brackets; masked characters are restored.
#include "engine/support/ColouredText.h"
#include "platform/Text.h"

namespace fendrake {

// context: the Continuation of the section this one follows (see
// ColorCodeComments).
ColouredText ColorCodeJScript(platform::TextView text, platform::TextView context);
ColouredText ColorCodeVBScript(platform::TextView text, platform::TextView context);

}  // namespace fendrake
