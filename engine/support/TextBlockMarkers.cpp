/*
 * Builds the generated font tags and rewrites or drops the colour markers, copying the text one
 * character at a time in a single pass.
 */
#include "engine/support/TextBlockMarkers.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

template <class Keep>
Text Filtered(TextView text, Keep keep) {
  Text out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (keep(c)) out += c;
  }
  return out;
}

}  // namespace

Text GeneratedTag(TextView tagText) {
  Text tag;
  tag.reserve(tagText.size() + 2);
  tag += kGeneratedTagOpen;
  tag += tagText;
  tag += kGeneratedTagClose;
  return tag;
}

Text MarkersToGeneratedTags(TextView text, std::initializer_list<MarkerTags> tags) {
  Text out;
  out.reserve(text.size() + text.size() / 4);
  for (char32_t c : text) {
    const MarkerTags* hit = nullptr;
    for (const MarkerTags& tag : tags) {
      // The loop has no break, so if a marker is listed twice its last entry wins.
      if (tag.first == c) hit = &tag;
    }
    if (hit) {
      out += hit->second;
    } else {
      out += c;
    }
  }
  return out;
}

Text WithoutValueMarkers(TextView text) {
  return Filtered(text, [](char32_t c) { return c != kValueColourStart && c != kValueColourEnd; });
}

Text WithoutColourMarkers(TextView text) {
  return Filtered(text, [](char32_t c) {
    // The range covers codes 192 to 197; comment and string markers, 226 to 229, stay in the text.
    return !((c >= kNameColourStart && c <= kCDataColourEnd) || c == kValueColourStart || c == kValueColourEnd);
  });
}

}  // namespace fendrake
