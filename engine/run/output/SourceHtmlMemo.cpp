#include "engine/run/output/SourceHtmlMemo.h"

namespace fendrake {

using platform::SharedText;
using platform::Text;
using platform::TextView;

namespace {

bool SameText(TextView given, const Text& kept) {
  if (given.size() != kept.size()) return false;
  return given.data() == kept.data() || given == TextView(kept);
}

}  // namespace

SharedText SourceHtmlMemo::Find(TextView source, TextView emSource, const SourceHtmlStyle& style) const {
  if (html_.empty() || !(style == style_) || !SameText(source, *source_) || emSource != emSource_) return {};
  return html_;
}

void SourceHtmlMemo::Keep(std::shared_ptr<const Text> source, TextView emSource, const SourceHtmlStyle& style,
                          SharedText html) {
  source_ = std::move(source);
  emSource_.assign(emSource);
  style_ = style;
  html_ = std::move(html);
  if (!source_) html_.clear();
}

}  // namespace fendrake
