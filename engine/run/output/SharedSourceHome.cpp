#include "engine/run/output/SharedSourceHome.h"

#include <algorithm>

#include "engine/run/output/PageNames.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr std::string_view kBreakTag = "<br/>";
// Where the source table's cell begins: the first line starts after it.
constexpr std::string_view kSourceCell = "<td class='clsSource'>";

// Where each line of lines (rising, each at least 1) begins in the HTML:
// after the line break tag that ends the line before it.
std::vector<size_t> LineStarts(std::string_view html, const std::vector<size_t>& lines, size_t breaksBefore) {
  std::vector<size_t> starts;
  const size_t cell = html.find(kSourceCell);
  if (cell == std::string_view::npos) return starts;
  size_t at = cell + kSourceCell.size();
  size_t breaks = 0;
  for (const size_t line : lines) {
    const size_t wanted = breaksBefore + line - 1;
    while (breaks < wanted) {
      const size_t found = html.find(kBreakTag, at);
      if (found == std::string_view::npos) return starts;
      at = found + kBreakTag.size();
      ++breaks;
    }
    starts.push_back(at);
  }
  return starts;
}

}  // namespace

Text LineAnchor(size_t line) { return U"L" + platform::ToText(static_cast<long long>(line)); }

SharedSourceHome::SharedSourceHome(const SourceText& ownerSource, Text ownerName, Text ownerPage)
    : ownerSource_(&ownerSource), ownerName_(std::move(ownerName)), ownerPage_(std::move(ownerPage)) {}

bool SharedSourceHome::Shows(const std::shared_ptr<const Text>& shared) {
  if (!shared || shared->empty()) return false;
  if (shared == shown_) return true;
  if (shared.get() == differs_ || !ownerSource_) return false;
  if (*ownerSource_ == TextView(*shared)) {
    // Local objects read by different readers may hold equal copies: the
    // first one found stands for them all.
    if (!shown_) shown_ = shared;
    return true;
  }
  differs_ = shared.get();
  return false;
}

Text SharedSourceHome::LinkTo(TextView name) {
  Text link = SourcePageName(ownerPage_);
  if (!shown_) return link;
  if (!lines_) lines_ = std::make_unique<DefinitionLines>(*shown_);
  const size_t line = lines_->LineOf(name);
  if (line == 0) return link;
  anchors_.push_back(line);
  return link + U"#" + LineAnchor(line);
}

void SharedSourceHome::Close() {
  ownerSource_ = nullptr;
  differs_ = nullptr;
  lines_.reset();
}

std::string SharedSourceHome::Anchored(std::string_view html, size_t breaksBefore) {
  std::sort(anchors_.begin(), anchors_.end());
  anchors_.erase(std::unique(anchors_.begin(), anchors_.end()), anchors_.end());
  const std::vector<size_t> starts = LineStarts(html, anchors_, breaksBefore);
  std::string out;
  out.reserve(html.size() + starts.size() * 24);
  size_t copied = 0;
  for (size_t n = 0; n < starts.size(); ++n) {
    out.append(html.substr(copied, starts[n] - copied));
    out += "<a name=\"" + platform::ToUtf8(LineAnchor(anchors_[n])) + "\"></a>";
    copied = starts[n];
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace fendrake
