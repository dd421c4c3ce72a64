#pragma once
// The HTML last made of a source. The local objects of one owner (its
// temporary tables and common table expressions) carry the owner's whole
// source, and the owner's own page shows it too: colouring it once for all
// of them keeps a long procedure with many temporary tables linear.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "fendrake/Attributes.h"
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
  // this style, with the called procedures of calls coloured (none: the
  // HTML without them); empty when it was not the last one made. The kept
  // source itself (the text, not an equal copy) is known without reading
  // it, so every local object of a long owner is answered at once.
  platform::SharedText Find(platform::TextView source, platform::TextView emSource, const SourceHtmlStyle& style,
                            const Attributes* calls = nullptr);
  // source: the text the HTML was made of, held, not copied, so it must
  // not change while it is kept.
  void Keep(std::shared_ptr<const platform::Text> source, platform::TextView emSource, const SourceHtmlStyle& style,
            platform::SharedText html);

  // Byte spans [first, second) of a made HTML's UTF-8, in rising order.
  using ByteSpans = std::vector<std::pair<size_t, size_t>>;
  // Keeps the HTML that colours the called procedures of calls (an owner's
  // page shows it) and, as the same HTML without the spans of their tags,
  // the HTML without them (its local objects' pages show that): cut only
  // once it is asked for, so an owner without local objects costs no copy.
  void KeepWithCalls(std::shared_ptr<const platform::Text> source, platform::TextView emSource,
                     const SourceHtmlStyle& style, const Attributes* calls, platform::SharedText html,
                     ByteSpans calledTags);

 private:
  std::shared_ptr<const platform::Text> source_;
  platform::Text emSource_;
  SourceHtmlStyle style_;
  platform::SharedText html_;       // without called procedures, once made
  const Attributes* calls_ = nullptr;
  platform::SharedText withCalls_;  // coloured with those of calls_
  ByteSpans calledTags_;            // their tags in withCalls_
};

}  // namespace fendrake
