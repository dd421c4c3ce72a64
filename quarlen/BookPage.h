#pragma once
// One written page made part of the book: its body only, without scripts
// and menus, its anchors prefixed with the page's own, links to pages of
// the book turned into links inside the book and all other links into
// plain text, its long runs made to break (BookText.h), its tables of
// one cell marked to be laid out as blocks and its font colours given as
// styles.
#include <string>
#include <unordered_map>

namespace quarlen {

// The class of the spans that hold a page text's long runs that may break
// anywhere (LongRuns, kLongestSpannedRun).
inline constexpr char kLongRunClass[] = "quarlen-run";

// The class of a table of one cell, and of its row and cell, laid out as
// blocks.
inline constexpr char kBlockTableClass[] = "quarlen-block";

std::string BookPageBody(const std::string& html, const std::string& pageId,
                         const std::unordered_map<std::string, std::string>& pageIds);

}  // namespace quarlen
