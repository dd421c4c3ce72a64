#pragma once
// Blocks inside help text that change how their content is shown:
// <pre> keeps line breaks and blanks; <veltrane:sql> shows coloured SQL and
// <veltrane:xml> coloured markup, style sheets and script.
#include "platform/Text.h"

namespace fendrake {

// Inside each <pre> ... </pre> pair: line breaks become the line-break
// placeholder (code 180), "<br>" before one is dropped, double blanks keep
// their width and "--" is masked so that it survives as written.
void ProcessPRE(platform::Text& helpText);

// blockName "SQL" or "XML" (exactly): each block, tags included, becomes its
// content as HTML source in the source table, coloured: SQL by the colour
// tables, markup by its sections (TextBlocks).
void ProcessVeltraneTag(platform::Text& helpText, platform::TextView blockName);

}  // namespace fendrake
