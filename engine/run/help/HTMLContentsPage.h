#pragma once
// The contents tab of the HTML frameset output ("HTMLToC.html"): the help
// contents sitemap turned into nested, collapsible HTML.
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// Writes DestinationPath "HTMLToC.html" from the sitemap text. Errors are
// logged and raised.
void WriteHTMLToC(HTMLGenerator& generator, const platform::Text& strToC);

// The page itself (what WriteHTMLToC writes).
platform::Text HTMLContentsPageText(HTMLGenerator& generator, const platform::Text& strToC);

}  // namespace fendrake
