#pragma once
// The contents tab of the HTML frameset output ("HTMLToC.html"): the help
// contents sitemap turned into nested, collapsible HTML.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string_view>

#include "engine/model/TOCDatum.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// Hands the sitemap's UTF-8 bytes, piece after piece, to the function it
// is given.
using SitemapPieces = std::function<void(const std::function<void(std::string_view)>&)>;
// The same, with a second function that takes a contents entry where its
// sitemap object would stand ("<LI> ", the object and its line break).
using SitemapParts = std::function<void(const std::function<void(std::string_view)>&,
                                        const std::function<void(const TOCDatum&)>&)>;

// Writes DestinationPath "HTMLToC.html" from the sitemap text (or its UTF-8
// bytes), piece by piece. Errors are logged and raised.
void WriteHTMLToC(HTMLGenerator& generator, const platform::Text& strToC);
void WriteHTMLToC(HTMLGenerator& generator, std::string_view sitemap);
// The same from a sitemap made as it is written: only the part not yet
// turned into the page is held.
void WriteHTMLToCInPieces(HTMLGenerator& generator, const SitemapParts& sitemap);

// The longest stretch of the page between two list tags held in memory;
// a longer one waits in a temporary file.
inline constexpr size_t kContentsStretchHeld = size_t{1} << 16;

// The page itself as UTF-8 bytes into out (what WriteHTMLToC writes).
void WriteHTMLContentsPage(HTMLGenerator& generator, std::string_view sitemap, std::ostream& out,
                           size_t heldAtMost = kContentsStretchHeld);
void WriteHTMLContentsPage(HTMLGenerator& generator, const SitemapPieces& sitemap, std::ostream& out);
void WriteHTMLContentsPage(HTMLGenerator& generator, const SitemapParts& sitemap, std::ostream& out);

}  // namespace fendrake
