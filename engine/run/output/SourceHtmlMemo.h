#pragma once
// The HTML last made of a source. The local objects of one owner (its
// temporary tables and common table expressions) carry the owner's whole
// source, and the owner's own page shows it too: colouring it once for all
// of them keeps a long procedure with many temporary tables linear.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SharedText.h"
#include "platform/Text.h"

namespace fendrake {

// What else the HTML of a source depends on: a run can change these
// between two projects.
struct SourceHtmlStyle {
  bool Colorize = false;
  int32_t SpaceCount = 1;
  int32_t Dialect = 0;
  friend bool operator==(const SourceHtmlStyle&, const SourceHtmlStyle&) = default;
};

class SourceHtmlMemo {
 public:
  // The HTML kept for exactly this source and extended-property source in
  // this style; empty when it was not the last one made.
  platform::SharedText Find(platform::TextView source, platform::TextView emSource,
                            const SourceHtmlStyle& style) const;
  void Keep(platform::TextView source, platform::TextView emSource, const SourceHtmlStyle& style,
            platform::SharedText html);
  // The kept HTML as UTF-8, encoded on first use: every page of the owner's
  // local objects writes the same bytes. Empty for any other text.
  std::string_view Utf8(const platform::SharedText& html);

 private:
  platform::Text source_;
  platform::Text emSource_;
  SourceHtmlStyle style_;
  platform::SharedText html_;
  std::string utf8_;
};

}  // namespace fendrake
