#include "engine/support/HTMLText.h"

#include <algorithm>
#include <utility>

#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/SectionSQLCode.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

Text UnmaskedText(TextView text) {
  // Most names hold no placeholder: they are only copied, not read three
  // more times.
  if (!MayHoldPlaceholder(text)) return Text(text);
  Text out = UnmaskText(text);
  UnmaskLetters(out);
  DropRunTimeMarks(out);
  return out;
}

void UnmaskInPlace(Text& text) {
  // Most stretches of a page hold no placeholder: one look spares the
  // three passes, each of which would only find nothing to do.
  if (!MayHoldPlaceholder(text)) return;
  UnmaskTextInPlace(text);
  UnmaskLetters(text);
  DropRunTimeMarks(text);
}

namespace {
// Characters of a page unmasked at a time.
constexpr size_t kUnmaskStretch = size_t{1} << 13;
// A piece without masks at least this long goes on as it is; a shorter one
// (a value or a stretch of template: most of a page) joins the stretch, so
// the page is handed on in a few stretches rather than in a hundred pieces.
constexpr size_t kPassedWhole = size_t{1} << 10;
}  // namespace

namespace {
// One page's stretch is the next page's: a stretch freed after every page
// is soon split up by the small texts made between pages, and the next
// page's must then come from new memory.
Text& SpareStretch() {
  thread_local Text spare;
  return spare;
}
}  // namespace

PageUnmasker::PageUnmasker(std::function<void(TextView)> emit)
    : emit_(std::move(emit)), stretch_(std::move(SpareStretch())) {
  stretch_.clear();
}

PageUnmasker::~PageUnmasker() {
  if (stretch_.capacity() > SpareStretch().capacity()) SpareStretch() = std::move(stretch_);
}

void PageUnmasker::Add(TextView piece) {
  if (piece.empty()) return;
  if (piece.size() >= kPassedWhole && !MayHoldPlaceholder(piece)) {
    // Handed on as it is: a dash mask left at the end of the stretch has no
    // second half in it to pair with.
    if (!stretch_.empty()) Flush(true);
    for (size_t at = 0; at < piece.size(); at += kUnmaskStretch) emit_(piece.substr(at, kUnmaskStretch));
    return;
  }
  while (!piece.empty()) {
    const size_t take = std::min(piece.size(), kUnmaskStretch - stretch_.size());
    stretch_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (stretch_.size() >= kUnmaskStretch) Flush(false);
  }
}

void PageUnmasker::Finish() { Flush(true); }

// A "-" mask still unpaired at the end of a stretch pairs with the first
// character of the next one, as it would in the joined page; the pairs
// before it are taken left to right either way.
void PageUnmasker::Flush(bool last) {
  UnmaskInPlace(stretch_);
  const size_t kept = !last && !stretch_.empty() && stretch_.back() == kCode8 ? 1 : 0;
  if (stretch_.size() > kept) emit_(TextView(stretch_).substr(0, stretch_.size() - kept));
  stretch_.erase(0, stretch_.size() - kept);
}

void UnmaskPieces(const std::vector<TextView>& pieces, const std::function<void(TextView)>& emit) {
  PageUnmasker unmasker(emit);
  for (TextView piece : pieces) unmasker.Add(piece);
  unmasker.Finish();
}

Text HTMLName(TextView name) {
  Text html;
  html.reserve(name.size() + name.size() / 8);
  AppendHTMLName(html, name);
  return html;
}

void AppendHTMLName(Text& out, TextView name) {
  if (MayHoldPlaceholder(name)) {
    AppendEscapedHTML(out, UnmaskedText(name));
  } else {
    AppendEscapedHTML(out, name);
  }
}

Text DescriptionHTML(TextView description) { return platform::ReplaceAll(description, U"\r\n", U"<br/>"); }

Text SQLTextAsHTML(TextView text) {
  Text html = UnmaskedText(text);
  // SectionSQLCode opens the placeholders of generated markup as tags; text
  // from SQL never carries markup, so one found here is not let through.
  for (char32_t& c : html) {
    if (c == kCode210 || c == kCode211 || c == kCode212) c = U'\uFFFD';
  }
  SectionSQLCode(html, false);
  return html;
}

}  // namespace fendrake
