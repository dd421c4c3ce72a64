#pragma once
// The single-character markers that colour a markup or script block while
// it is being coloured. Each pair marks the start and the end of one colour
// span; at the end of a section's colouring the pairs become font tags
// whose angle brackets are codes 170 and 171, so that the later HTML
// escaping leaves the generated tags intact and only the block's own markup
// is shown as text.
//
// The markers have code points of their own (U+E100 + n for the colour
// code n), apart from the masking placeholders (U+E000 + n): several colour
// codes share their number with the masks of keyword letters, and a masked
// letter inside a block must stay a letter, never open a colour span.
#include <initializer_list>
#include <utility>

#include "engine/support/Placeholders.h"

namespace fendrake {

constexpr char32_t TextBlockMarker(unsigned code) { return platform::Placeholder(0x100 + code); }

// Tag names, style selectors (maroon); comment bodies (light grey).
inline constexpr char32_t kNameColourStart = TextBlockMarker(192);
inline constexpr char32_t kNameColourEnd = TextBlockMarker(193);
// Attribute names, entities, style properties (red).
inline constexpr char32_t kAttributeColourStart = TextBlockMarker(194);
inline constexpr char32_t kAttributeColourEnd = TextBlockMarker(195);
// The word CDATA with its bracket (magenta).
inline constexpr char32_t kCDataColourStart = TextBlockMarker(196);
inline constexpr char32_t kCDataColourEnd = TextBlockMarker(197);
// Tag delimiters, attribute and style values (blue); script keywords (bold
// blue).
inline constexpr char32_t kValueColourStart = TextBlockMarker(222);
inline constexpr char32_t kValueColourEnd = TextBlockMarker(223);
// Script comments (green).
inline constexpr char32_t kCommentColourStart = TextBlockMarker(226);
inline constexpr char32_t kCommentColourEnd = TextBlockMarker(227);
// Script string literals (red).
inline constexpr char32_t kStringColourStart = TextBlockMarker(228);
inline constexpr char32_t kStringColourEnd = TextBlockMarker(229);

// The angle brackets of the generated font tags.
inline constexpr char32_t kGeneratedTagOpen = kCode170;
inline constexpr char32_t kGeneratedTagClose = kCode171;

// True for every marker above and for the generated tag brackets.
constexpr bool IsTextBlockMarker(char32_t c) {
  return (c >= kNameColourStart && c <= kCDataColourEnd) || c == kValueColourStart || c == kValueColourEnd ||
         (c >= kCommentColourStart && c <= kStringColourEnd) || c == kGeneratedTagOpen || c == kGeneratedTagClose;
}

// A generated tag: code 170, the tag's text, code 171.
platform::Text GeneratedTag(platform::TextView tagText);

// One marker and the generated tags that stand for it.
using MarkerTags = std::pair<char32_t, platform::Text>;

// Every listed marker replaced by its generated tags, in one pass.
platform::Text MarkersToGeneratedTags(platform::TextView text, std::initializer_list<MarkerTags> tags);

// The text without the value markers (codes 222 and 223): what a comment,
// string or value span wraps loses the keyword colours inside it.
platform::Text WithoutValueMarkers(platform::TextView text);

// The text without any colour marker (codes 192 to 197, 222 and 223).
platform::Text WithoutColourMarkers(platform::TextView text);

}  // namespace fendrake
