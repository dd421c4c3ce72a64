#pragma once
// Small text helpers of the PDF writer (UTF-8 throughout).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarlen {

// Text for HTML element content and attribute values.
std::string EscapeHtml(std::string_view text);
// A CSS string literal (quotes included) holding the text.
std::string CssString(std::string_view text);
// Whether the name is a plain file name: no folder part, not "." or "..",
// no control characters. Only such names are read from the output folder.
bool IsPlainFileName(std::string_view name);
// Whether a URL in a page (an image's source) names a file of the output
// folder: no scheme, and a plain file name once its %-escapes are undone.
// The renderer's fetcher enforces the same; this keeps such elements out of
// the book in the first place.
bool IsFolderUrl(std::string_view url);

// Runs of characters longer than this without a blank (a long literal, a
// long row of non-breaking spaces) may be broken anywhere in the book;
// shorter words stay whole.
inline constexpr size_t kLongestWholeRun = 20;
// The byte ranges (start, length) of the text's runs of more than
// kLongestWholeRun characters (UTF-8) without a blank.
std::vector<std::pair<size_t, size_t>> LongRuns(std::string_view text);

}  // namespace quarlen
