#include "engine/run/output/SourceHtmlMemo.h"

namespace fendrake {

using platform::SharedText;
using platform::TextView;

SharedText SourceHtmlMemo::Find(TextView source, TextView emSource, const SourceHtmlStyle& style) const {
  if (html_.empty() || !(style == style_) || source != source_ || emSource != emSource_) return {};
  return html_;
}

void SourceHtmlMemo::Keep(TextView source, TextView emSource, const SourceHtmlStyle& style, SharedText html) {
  source_.assign(source);
  emSource_.assign(emSource);
  style_ = style;
  html_ = std::move(html);
  std::string().swap(utf8_);
}

std::string_view SourceHtmlMemo::Utf8(const SharedText& html) {
  if (html.empty() || !html.SharesWith(html_)) return {};
  if (utf8_.empty()) utf8_ = platform::ToUtf8(html.text());
  return utf8_;
}

}  // namespace fendrake
