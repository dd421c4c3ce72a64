#include "engine/run/output/PagePlaceholders.h"

#include <algorithm>

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

bool MatchesAt(TextView page, size_t at, TextView placeholder, bool ignoreCase) {
  if (page.size() - at < placeholder.size()) return false;
  // Placeholders share their heads ("##Template..."): their last
  // characters tell most of them apart before the whole is compared.
  const char32_t last = page[at + placeholder.size() - 1];
  if (last != placeholder.back() &&
      (!ignoreCase || platform::AsciiLower(last) != platform::AsciiLower(placeholder.back()))) {
    return false;
  }
  const TextView candidate = page.substr(at, placeholder.size());
  return ignoreCase ? platform::EqualsNoCase(candidate, placeholder) : candidate == placeholder;
}

}  // namespace

void PagePlaceholders::Fill(TextView placeholder, Text value, PlaceholderMatch match) {
  if (placeholder.empty() || Has(placeholder)) return;
  entries_.push_back({Text(placeholder), std::move(value), match, false, {}, nullptr});
}

void PagePlaceholders::FillView(TextView placeholder, TextView value, PlaceholderMatch match) {
  if (placeholder.empty() || Has(placeholder)) return;
  entries_.push_back({Text(placeholder), Text(), match, true, value, nullptr});
}

void PagePlaceholders::FillFragment(TextView placeholder, PageFragment value, PlaceholderMatch match) {
  if (placeholder.empty() || Has(placeholder)) return;
  entries_.push_back(
      {Text(placeholder), Text(), match, false, {}, std::make_shared<const PageFragment>(std::move(value))});
}

bool PagePlaceholders::Has(TextView placeholder) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.Placeholder == placeholder; });
}

template <class OnText, class OnValue>
void PagePlaceholders::Walk(TextView page, const OnText& text, const OnValue& value) const {
  std::vector<const Entry*> order;
  order.reserve(entries_.size());
  for (const Entry& entry : entries_) order.push_back(&entry);
  std::stable_sort(order.begin(), order.end(),
                   [](const Entry* a, const Entry* b) { return a->Placeholder.size() > b->Placeholder.size(); });
  // The characters a placeholder can start with, in both cases, each once:
  // the template is searched for any of them at every step.
  Text starts;
  for (const Entry* entry : order) {
    for (const char32_t c : {platform::AsciiLower(entry->Placeholder.front()),
                             platform::AsciiUpper(entry->Placeholder.front())}) {
      if (starts.find(c) == Text::npos) starts += c;
    }
  }
  std::vector<bool> used(order.size(), false);
  // The template between two replacements is one piece, however many
  // characters that start no placeholder it holds.
  size_t copied = 0;
  size_t at = 0;
  while (at < page.size()) {
    const size_t next = starts.empty() ? TextView::npos : page.find_first_of(starts, at);
    if (next == TextView::npos) break;
    at = next;
    bool replaced = false;
    for (size_t i = 0; i < order.size() && !replaced; ++i) {
      const Entry& entry = *order[i];
      if (entry.Match == PlaceholderMatch::FirstWithCase && used[i]) continue;
      if (!MatchesAt(page, at, entry.Placeholder, entry.Match == PlaceholderMatch::IgnoreCase)) continue;
      if (at > copied) text(page.substr(copied, at - copied));
      value(entry);
      at += entry.Placeholder.size();
      copied = at;
      used[i] = true;
      replaced = true;
    }
    if (!replaced) ++at;
  }
  if (copied < page.size()) text(page.substr(copied));
}

std::vector<TextView> PagePlaceholders::Pieces(TextView page) const {
  std::vector<TextView> pieces;
  const auto piece = [&](TextView text) {
    if (!text.empty()) pieces.push_back(text);
  };
  Walk(page, piece, [&](const Entry& entry) {
    if (!entry.Fragment) {
      piece(entry.Read());
      return;
    }
    // Joined once for every use in this page.
    joined_.push_back(entry.Fragment->Joined());
    piece(joined_.back());
  });
  return pieces;
}

void PagePlaceholders::Write(TextView page, const PageEmit& emit) const {
  const auto piece = [&](TextView text) {
    if (!text.empty()) emit(text);
  };
  Walk(page, piece, [&](const Entry& entry) {
    if (entry.Fragment) {
      entry.Fragment->Write(piece);
    } else {
      piece(entry.Read());
    }
  });
}

Text PagePlaceholders::Apply(TextView page) const {
  const std::vector<TextView> pieces = Pieces(page);
  size_t room = 0;
  for (TextView piece : pieces) room += piece.size();
  Text out;
  out.reserve(room);
  for (TextView piece : pieces) out.append(piece);
  return out;
}

}  // namespace fendrake
