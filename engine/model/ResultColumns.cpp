/*
 * Stores a result set's columns compactly: the names run together in one text, with the end of
 * each in a parallel array, and descriptions, which many columns may lack, in a side map by
 * position. Short lists are searched in order; longer ones get an open-addressing table whose
 * slots hold position plus one. A removal just marks its column, and Compact later renumbers the
 * rest. Positions therefore hold only until the next change to the list.
 */
#include "engine/model/ResultColumns.h"

#include <utility>

#include "engine/support/NoCaseKeys.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {
namespace {

using platform::T;

// The length every engine list cuts its names and values to.
constexpr size_t kLongest = 255;

// Trims blanks but not tabs, then cuts: "  ID " gives b = 2 and e = 4, so "ID". The result views
// the caller's text.
TextView Cleaned(TextView text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && text[b] == U' ') ++b;
  while (e > b && text[e - 1] == U' ') --e;
  return text.substr(b, std::min(e - b, kLongest));
}

}  // namespace

TextView ResultColumns::NameAt(size_t at) const {
  // With names_ "IDName" and ends_ {2, 6}, position 1 starts at 2 and has length 4: "Name".
  const size_t begin = at == 0 ? 0 : ends_[at - 1];
  return TextView(names_).substr(begin, ends_[at] - begin);
}

const Text& ResultColumns::DescriptionAt(size_t at) const {
  // One lasting blank, so that a reference can be returned without adding a map entry for a column
  // that has no description.
  static const Text kBlank;
  if (!extras_) return kBlank;
  const auto found = extras_->descriptions.find(static_cast<uint32_t>(at));
  return found == extras_->descriptions.end() ? kBlank : found->second;
}

ResultColumns::Extras& ResultColumns::MadeExtras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

bool ResultColumns::Same(TextView a, TextView b) const { return caseSensitive_ ? a == b : NoCaseEqual{}(a, b); }

// The top bits of a multiplicative mix: names that differ only in their
// last characters still spread over the table.
size_t ResultColumns::HomeSlot(TextView name) const {
  // The hash ignores case in both modes: names that match with case also match without it, so
  // equal names share a home slot either way. The shift keeps as many top bits as the table size
  // needs.
  return static_cast<size_t>((static_cast<uint64_t>(NoCaseHash{}(name)) * 0x9E3779B97F4A7C15ull) >> shift_);
}

size_t ResultColumns::SlotOf(TextView name) const {
  const size_t mask = slots_.size() - 1;
  // The probe ends at an empty slot, so the table must exist and must never fill up; Add rebuilds
  // it before more than half the slots are used.
  for (size_t slot = HomeSlot(name);; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == kEmpty) return kMissing;
    if (held != kGone && Same(NameAt(held - 1), name)) return slot;
  }
}

size_t ResultColumns::PositionOf(TextView name) const {
  if (!slots_.empty()) {
    const size_t slot = SlotOf(name);
    return slot == kMissing ? kMissing : slots_[slot] - 1;
  }
  for (size_t at = 0; at < ends_.size(); ++at) {
    if (Live(at) && Same(NameAt(at), name)) return at;
  }
  return kMissing;
}

// Takes the first empty slot and passes over gone ones, with no check for duplicates: Add has
// removed an equal name beforehand.
void ResultColumns::Place(size_t at) {
  const size_t mask = slots_.size() - 1;
  size_t slot = HomeSlot(NameAt(at));
  while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
  slots_[slot] = static_cast<uint32_t>(at + 1);
  ++filled_;
}

// A list past the few that are searched in order gets a table twice what it
// holds, without the removed columns.
void ResultColumns::Reindex() {
  filled_ = 0;
  if (static_cast<size_t>(Count()) <= kSearchedInOrder) {
    std::vector<uint32_t>().swap(slots_);
    return;
  }
  // Sizes are powers of two, as the probe mask needs. For 20 columns, 2 * 21 = 42 gives bits = 6:
  // 64 slots and a shift of 58.
  size_t bits = 3;
  while ((size_t{1} << bits) < 2 * (static_cast<size_t>(Count()) + 1)) ++bits;
  shift_ = static_cast<uint8_t>(64 - bits);
  slots_.assign(size_t{1} << bits, kEmpty);
  for (size_t at = 0; at < ends_.size(); ++at) {
    if (Live(at)) Place(at);
  }
}

// Closes the gaps removals left, once they are at least half the list:
// removals stay constant time on average.
void ResultColumns::Compact() {
  Text names;
  std::vector<uint32_t> ends;
  std::unordered_map<uint32_t, Text> descriptions;
  for (size_t at = 0; at < ends_.size(); ++at) {
    if (!Live(at)) continue;
    names += NameAt(at);
    const auto found = extras_->descriptions.find(static_cast<uint32_t>(at));
    if (found != extras_->descriptions.end()) {
      // ends.size() is the column's new position, as its own end is pushed just after.
      descriptions.emplace(static_cast<uint32_t>(ends.size()), std::move(found->second));
    }
    ends.push_back(static_cast<uint32_t>(names.size()));
  }
  names_ = std::move(names);
  ends_ = std::move(ends);
  extras_->descriptions = std::move(descriptions);
  extras_->removed.clear();
  extras_->erased = 0;
  // The slots still hold the old positions, so the table is rebuilt last, from the new arrays.
  Reindex();
}

bool ResultColumns::Exists(TextView name) const { return PositionOf(Cleaned(name)) != kMissing; }

void ResultColumns::Add(TextView name, TextView description) {
  // Copies: the name may view this list's own text, which a removal moves.
  const Text key(Cleaned(name));
  const Text text(Cleaned(description));
  // Positions are four bytes: a list that would pass them takes no more.
  if (names_.size() + key.size() >= kGone - 1 || ends_.size() >= kGone - 1) {
    // Tested before the removal below, so a full list keeps the column it has even when the same
    // name is added again.
    LogError(platform::kErrInvalidCall, T("ResultColumns"), T("The list of columns is full."));
    return;
  }
  // A repeated name moves to the end with its new description. This may compact the list, so the
  // new position is taken from ends_ afterwards.
  Remove(key);
  names_ += key;
  ends_.push_back(static_cast<uint32_t>(names_.size()));
  // The marks exist only once something was removed; from then on they need one entry per
  // position.
  if (extras_ && !extras_->removed.empty()) extras_->removed.push_back(false);
  if (!text.empty()) MadeExtras().descriptions.emplace(static_cast<uint32_t>(ends_.size() - 1), text);
  if (slots_.empty()) {
    // The new column is already in ends_, so Reindex places it along with the others.
    if (static_cast<size_t>(Count()) > kSearchedInOrder) Reindex();
  } else if ((filled_ + 1) * 2 > slots_.size()) {
    Reindex();  // grown to twice what it holds, removed columns dropped
  } else {
    Place(ends_.size() - 1);
  }
}

ResultColumns::Reference ResultColumns::Item(TextView name) {
  const TextView key = Cleaned(name);
  const size_t at = PositionOf(key);
  if (at == kMissing) return Reference(key, nullptr);
  // Creates a blank description if there is none, so that the caller has a text to write to. The
  // pointer holds until this column is removed or the list is compacted; a missing name gets a
  // null pointer instead.
  return Reference(NameAt(at), &MadeExtras().descriptions[static_cast<uint32_t>(at)]);
}

void ResultColumns::Remove(TextView name) {
  const TextView key = Cleaned(name);
  const size_t at = PositionOf(key);
  if (at == kMissing) return;
  // Marked gone, not empty: an empty slot would end the probe early and hide names placed beyond
  // it. filled_ stays as it is, since gone slots still lengthen probes.
  if (!slots_.empty()) slots_[SlotOf(key)] = kGone;
  Extras& extras = MadeExtras();
  if (extras.removed.empty()) extras.removed.assign(ends_.size(), false);
  extras.removed[at] = true;
  extras.descriptions.erase(static_cast<uint32_t>(at));
  ++extras.erased;
  // With four positions the second removal gives 4 > 4 and only marks; the third gives 6 > 4 and
  // compacts. It comes last because it moves the names that key may view.
  if (extras.erased * 2 > ends_.size()) Compact();
}

void ResultColumns::RemoveAll() {
  // The reset below would lose the case rule, which belongs to the list and not to its columns.
  const bool caseSensitive = caseSensitive_;
  *this = ResultColumns();
  caseSensitive_ = caseSensitive;
}

// Merges nothing: "ID" and "id" added with case on both stay after it is turned off, and a lookup
// then finds the earlier one.
void ResultColumns::SetCaseSensitive(bool value) {
  caseSensitive_ = value;
  Reindex();
}

// Visits in list order. The name views this list's text, so the visitor must not add or remove
// columns.
void ResultColumns::ForEach(const std::function<void(TextView name, const Text& description)>& visit) const {
  for (size_t at = 0; at < ends_.size(); ++at) {
    if (Live(at)) visit(NameAt(at), DescriptionAt(at));
  }
}

// The items are copies; changing one leaves the list as it was.
std::vector<AttributeItemPtr> ResultColumns::Items() const {
  std::vector<AttributeItemPtr> items;
  items.reserve(static_cast<size_t>(Count()));
  ForEach([&](TextView name, const Text& description) {
    auto item = std::make_shared<AttributeItem>();
    item->Key = Text(name);
    item->Value = description;
    items.push_back(std::move(item));
  });
  return items;
}

}  // namespace fendrake
