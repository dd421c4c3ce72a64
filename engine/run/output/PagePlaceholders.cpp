#include "engine/run/output/PagePlaceholders.h"

#include <algorithm>

#include "platform/SameText.h"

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

void PagePlaceholders::Reserve() {
  // Room for the placeholders of any template at once, not grown step by step.
  constexpr size_t kEntries = 40;
  if (entries_.capacity() == 0) entries_.reserve(kEntries);
}

namespace {

// A placeholder's bit among the filled ones: most placeholders differ in
// length or last character, so a new one mostly finds its bit clear and is
// not compared with the others.
uint64_t KeyBit(TextView placeholder) {
  return uint64_t{1} << ((placeholder.size() * 7 + placeholder.back()) & 63);
}

}  // namespace

bool PagePlaceholders::Accepts(TextView placeholder) {
  if (placeholder.empty() || Has(placeholder)) return false;
  keyBits_ |= KeyBit(placeholder);
  Reserve();
  return true;
}

void PagePlaceholders::Fill(PlaceholderName placeholder, Text value, PlaceholderMatch match) {
  if (!Accepts(placeholder.View())) return;
  entries_.push_back({std::move(placeholder), std::move(value), match, false, {}, nullptr});
}

void PagePlaceholders::FillView(PlaceholderName placeholder, TextView value, PlaceholderMatch match) {
  if (!Accepts(placeholder.View())) return;
  entries_.push_back({std::move(placeholder), Text(), match, true, value, nullptr});
}

void PagePlaceholders::FillFragment(PlaceholderName placeholder, PageFragment value, PlaceholderMatch match) {
  if (!Accepts(placeholder.View())) return;
  entries_.push_back(
      {std::move(placeholder), Text(), match, false, {}, std::make_shared<const PageFragment>(std::move(value))});
}

bool PagePlaceholders::Has(TextView placeholder) const {
  if (placeholder.empty() || (keyBits_ & KeyBit(placeholder)) == 0) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return platform::SameText(entry.Placeholder(), placeholder); });
}

namespace {

// A template filled with a given list of placeholders is always cut the same
// way: where its text runs and which value stands at each replacement. Each
// kind of page fills the same placeholders every time, so the cut of the last
// few templates and lists is kept and a page only follows it.
struct TemplateCut {
  Text Template;  // a copy: a template read anew may reuse the memory of one gone
  std::vector<std::pair<Text, PlaceholderMatch>> Keys;
  std::vector<PagePlaceholders::Step> Steps;
};

constexpr size_t kKeptCuts = 8;

// Kept per thread: a memo of pure results, so two runs at once never share
// one. A page holds the cut it follows, so a page written while it is (by
// one of its values) may replace it in the memo.
struct TemplateCuts {
  std::vector<std::shared_ptr<const TemplateCut>> Cuts;
  size_t Next = 0;  // the one replaced when a new cut is kept
};
TemplateCuts& KeptCuts() {
  thread_local TemplateCuts cuts;
  return cuts;
}

}  // namespace

template <class Entries>
bool PagePlaceholders::SameKeys(const Entries& keys) const {
  if (keys.size() != entries_.size()) return false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Entry& entry = entries_[i];
    if (keys[i].second != entry.Match || !platform::SameText(keys[i].first, entry.Placeholder())) return false;
  }
  return true;
}

std::shared_ptr<const std::vector<PagePlaceholders::Step>> PagePlaceholders::Cut(TextView page) const {
  TemplateCuts& kept = KeptCuts();
  for (const auto& cut : kept.Cuts) {
    if (SameKeys(cut->Keys) && platform::SameText(cut->Template, page)) return {cut, &cut->Steps};
  }
  auto cut = std::make_shared<TemplateCut>(TemplateCut{Text(page), {}, CutAnew(page)});
  cut->Keys.reserve(entries_.size());
  for (const Entry& entry : entries_) cut->Keys.emplace_back(entry.Placeholder(), entry.Match);
  if (kept.Cuts.size() < kKeptCuts) {
    kept.Cuts.push_back(cut);
  } else {
    kept.Cuts[kept.Next] = cut;
    kept.Next = (kept.Next + 1) % kKeptCuts;
  }
  return {cut, &cut->Steps};
}

std::vector<PagePlaceholders::Step> PagePlaceholders::CutAnew(TextView page) const {
  std::vector<size_t> order(entries_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return entries_[a].Placeholder().size() > entries_[b].Placeholder().size();
  });
  // The characters a placeholder can start with, in both cases, each once:
  // the template is searched for any of them at every step.
  Text starts;
  for (const size_t i : order) {
    const char32_t first = entries_[i].Placeholder().front();
    for (const char32_t c : {platform::AsciiLower(first), platform::AsciiUpper(first)}) {
      if (starts.find(c) == Text::npos) starts += c;
    }
  }
  std::vector<Step> steps;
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
    for (size_t k = 0; k < order.size() && !replaced; ++k) {
      const Entry& entry = entries_[order[k]];
      if (entry.Match == PlaceholderMatch::FirstWithCase && used[k]) continue;
      const TextView placeholder = entry.Placeholder();
      if (!MatchesAt(page, at, placeholder, entry.Match == PlaceholderMatch::IgnoreCase)) continue;
      if (at > copied) steps.push_back({copied, at - copied, kTemplateText});
      steps.push_back({0, 0, order[k]});
      at += placeholder.size();
      copied = at;
      used[k] = true;
      replaced = true;
    }
    if (!replaced) ++at;
  }
  if (copied < page.size()) steps.push_back({copied, page.size() - copied, kTemplateText});
  return steps;
}

template <class OnText, class OnValue>
void PagePlaceholders::Walk(TextView page, const OnText& text, const OnValue& value) const {
  const auto steps = Cut(page);
  for (const Step& step : *steps) {
    if (step.Entry == kTemplateText) {
      text(page.substr(step.From, step.Size));
    } else {
      value(entries_[step.Entry]);
    }
  }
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
