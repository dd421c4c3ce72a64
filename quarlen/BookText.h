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
// long name, a long row of non-breaking spaces) may be broken in the book;
// shorter words stay whole.
inline constexpr size_t kLongestWholeRun = 20;
// The byte ranges (start, length) of the text's runs of more than
// kLongestWholeRun characters (UTF-8) without a blank.
std::vector<std::pair<size_t, size_t>> LongRuns(std::string_view text);

// A long run of up to this many characters may break anywhere, in a span
// of its own; a longer one at break points in its text. Let to break a run
// anywhere, the renderer lays out the rest of the run for every line and
// for every character of a table's narrowest width, which takes minutes
// for a run of thousands of characters; it finds a line's end among the
// break points it is given in linear time. The break points come with the
// text into the PDF, so the runs a reader may search for (names, words)
// are kept whole.
inline constexpr size_t kLongestSpannedRun = 64;
// A longer run may break after every so many of its characters.
inline constexpr size_t kLongRunPiece = 8;
// A break point that shows nothing (U+200B, zero width space).
inline constexpr std::string_view kBreakPoint = "\xE2\x80\x8B";
// The number of characters of UTF-8 text.
size_t CharacterCount(std::string_view text);
// The text with a break point after every kLongRunPiece characters of each
// of its runs of more than kLongestSpannedRun characters (none before a
// combining mark, which belongs to the character before it).
std::string WithBreakPoints(std::string_view text);

}  // namespace quarlen
