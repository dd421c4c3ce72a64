/*
 * Edits the caller's text in place; masked characters are restored only after FinishHelpBlock has
 * run.
 */
#include "engine/analysis/descriptions/FormatExamples.h"

#include "engine/support/HelpComments.h"
#include "engine/support/Masking.h"

namespace fendrake {

void FormatExamples(platform::Text& example) {
  FinishHelpBlock(example);
  example = UnmaskText(example);
}

}  // namespace fendrake
