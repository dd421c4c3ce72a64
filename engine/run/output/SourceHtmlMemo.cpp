#include "engine/run/output/SourceHtmlMemo.h"

#include <string>
#include <string_view>

#include "platform/SameText.h"

namespace fendrake {

using platform::SharedText;
using platform::Text;
using platform::TextView;

namespace {

// The kept text itself is told by its place in memory; another by its
// bytes, compared a block at a time.
bool SameText(TextView given, const Text& kept) {
  if (given.data() == kept.data()) return given.size() == kept.size();
  return platform::SameText(given, kept);
}

std::string WithoutSpans(std::string_view bytes, const SourceHtmlMemo::ByteSpans& cut) {
  std::string out;
  size_t removed = 0;
  for (const auto& [from, to] : cut) removed += to - from;
  out.reserve(bytes.size() - removed);
  size_t copied = 0;
  for (const auto& [from, to] : cut) {
    out.append(bytes.substr(copied, from - copied));
    copied = to;
  }
  out.append(bytes.substr(copied));
  return out;
}

// Spans that lie in order within the bytes, or none at all.
bool Fits(const SourceHtmlMemo::ByteSpans& cut, size_t size) {
  size_t at = 0;
  for (const auto& [from, to] : cut) {
    if (from < at || to < from || to > size) return false;
    at = to;
  }
  return true;
}

}  // namespace

SharedText SourceHtmlMemo::Find(TextView source, TextView emSource, const SourceHtmlStyle& style,
                                const Attributes* calls) {
  if (!source_ || !(style == style_) || !SameText(source, *source_) || emSource != emSource_) return {};
  if (calls) return calls == calls_ ? withCalls_ : SharedText();
  if (html_.empty() && !withCalls_.empty()) {
    html_ = calledTags_.empty() ? withCalls_ : SharedText::FromUtf8Bytes(WithoutSpans(withCalls_.Utf8(), calledTags_));
    ByteSpans().swap(calledTags_);
  }
  return html_;
}

void SourceHtmlMemo::Keep(std::shared_ptr<const Text> source, TextView emSource, const SourceHtmlStyle& style,
                          SharedText html) {
  source_ = std::move(source);
  emSource_.assign(emSource);
  style_ = style;
  html_ = source_ ? std::move(html) : SharedText();
  calls_ = nullptr;
  withCalls_.clear();
  calledTags_.clear();
}

void SourceHtmlMemo::KeepWithCalls(std::shared_ptr<const Text> source, TextView emSource, const SourceHtmlStyle& style,
                                   const Attributes* calls, SharedText html, ByteSpans calledTags) {
  Keep(std::move(source), emSource, style, SharedText());
  if (!source_ || !Fits(calledTags, html.Utf8().size())) return;
  calls_ = calls;
  withCalls_ = std::move(html);
  calledTags_ = std::move(calledTags);
}

}  // namespace fendrake
