/*
 * Keeps a page value as an ordered list of texts and callbacks; the callbacks run at each Write or
 * Joined, not when added.
 */
#include "engine/run/output/PageFragment.h"

#include <utility>

namespace fendrake {

using platform::Text;
using platform::TextView;

void PageFragment::Append(TextView text) {
  if (text.empty()) return;
  // Adjacent texts merge: "a", "b", a writer and "c" make three parts, "ab", the writer and "c".
  if (parts_.empty() || !std::holds_alternative<Text>(parts_.back())) parts_.emplace_back(Text());
  std::get<Text>(parts_.back()).append(text);
}

void PageFragment::AppendWriter(PageWriter writer) {
  // An empty writer is dropped because calling it in Write would throw.
  if (writer) parts_.emplace_back(std::move(writer));
}

bool PageFragment::Empty() const { return parts_.empty(); }

void PageFragment::Write(const PageEmit& emit) const {
  for (const auto& part : parts_) {
    if (const Text* text = std::get_if<Text>(&part)) {
      emit(*text);
    } else {
      std::get<PageWriter>(part)(emit);
    }
  }
}

Text PageFragment::Joined() const {
  Text joined;
  Write([&](TextView stretch) { joined.append(stretch); });
  return joined;
}

}  // namespace fendrake
