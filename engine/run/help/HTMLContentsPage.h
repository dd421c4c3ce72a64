#pragma once
// The contents tab of the HTML frameset output ("HTMLToC.html"): the help
// contents sitemap turned into nested, collapsible HTML.
#include <ostream>
#include <string_view>

#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// Writes DestinationPath "HTMLToC.html" from the sitemap text (or its UTF-8
// bytes), piece by piece. Errors are logged and raised.
void WriteHTMLToC(HTMLGenerator& generator, const platform::Text& strToC);
void WriteHTMLToC(HTMLGenerator& generator, std::string_view sitemap);

// The page itself as UTF-8 bytes into out (what WriteHTMLToC writes).
void WriteHTMLContentsPage(HTMLGenerator& generator, std::string_view sitemap, std::ostream& out);

// The page itself as a text.
platform::Text HTMLContentsPageText(HTMLGenerator& generator, const platform::Text& strToC);

}  // namespace fendrake
