#pragma once
// The markup sections of a block as coloured text: tags (delimiters blue,
// names maroon, attributes red and blue, entities red, CDATA sections),
// HTML comments, server directives and style sheets. The colour tags have
// codes 170 and 171 as angle brackets.
#include "engine/support/ColouredText.h"
#include "platform/Text.h"

namespace fendrake {

// A run of markup or a script tag. context and continuesTag as for
// ColorCodeHTMLAttributes.
ColouredText ColorCodeHTML(platform::TextView text, platform::TextView context, bool continuesTag);

// "<!" blue, the comment light grey, the closing ">" blue.
platform::Text ColorCodeHTMLComment(platform::TextView text);

// The whole directive on a yellow background.
platform::Text ColorCodeServerDirective(platform::TextView text);

// Selectors maroon, property names red, values blue.
platform::Text ColorCodeStyleSheet(platform::TextView text);

// Each CDATA section of marked markup: its brackets blue, the word CDATA
// magenta, its content as written without any colour.
platform::Text ColourCDataSections(platform::TextView text);

}  // namespace fendrake
