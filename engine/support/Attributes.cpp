#include "fendrake/Attributes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "engine/support/Nibbler.h"
#include "engine/support/NoCaseKeys.h"
#include "engine/support/modErrorHandler.h"
#include "platform/OutOfMemory.h"

namespace fendrake {
namespace {

using platform::T;

constexpr int32_t kDefaultLength = 255;

// The key an item is stored under: its CollectionKey where the list made
// one (a case-sensitive list's hexadecimal form), else its Key itself.
TextView StoredKey(const AttributeItem& item) {
  return item.CollectionKey.empty() ? TextView(item.Key) : TextView(item.CollectionKey);
}

// Insertion-ordered items with an index from store key to position, so that
// look-up, add and remove cost the same for a list of any length. The index
// is an open-addressed table of positions that compares the items' own
// stored keys, which only the list writes: an item costs a slot of the order
// and two of four bytes in the table, and a list of a select's 200,000
// columns holds no second copy of their keys and no node per key.
class ItemStore {
 public:
  ItemStore() = default;
  // The index counts positions in the order, so a copy builds its own.
  ItemStore(const ItemStore& other) {
    order_.reserve(other.Size());
    other.ForEachPtr([&](const AttributeItemPtr& item) { order_.push_back(item); });
    Reindex();
  }
  ItemStore& operator=(const ItemStore&) = delete;
  ItemStore(ItemStore&&) noexcept = default;
  ItemStore& operator=(ItemStore&&) noexcept = default;

  AttributeItemPtr Find(TextView key) const {
    const size_t slot = SlotOf(key);
    return slot == kMissing ? nullptr : order_[slots_[slot] - 1];
  }
  // Puts the item last; an item already stored under the key is dropped.
  void Put(const AttributeItemPtr& item) {
    Erase(StoredKey(*item));
    order_.push_back(item);
    Insert(order_.size() - 1);
  }
  void Erase(TextView key) {
    const size_t slot = SlotOf(key);
    if (slot == kMissing) return;
    const size_t at = slots_[slot] - 1;
    slots_[slot] = kGone;
    order_[at].reset();
    ++erased_;
    // Closing the gaps costs the list's length, once it has lost at least
    // half of it: removals stay constant time on average.
    if (erased_ * 2 > order_.size()) Compact();
  }
  size_t Size() const { return order_.size() - erased_; }
  std::vector<AttributeItemPtr> Items() const {
    std::vector<AttributeItemPtr> items;
    items.reserve(Size());
    ForEachPtr([&](const AttributeItemPtr& item) { items.push_back(item); });
    return items;
  }
  template <class F>
  void ForEach(F&& visit) const {
    ForEachPtr([&](const AttributeItemPtr& item) { visit(*item); });
  }

 private:
  // A slot holds an item's position plus one; kEmpty ends a probe, kGone
  // (a removed item) does not.
  static constexpr uint32_t kEmpty = 0;
  static constexpr uint32_t kGone = UINT32_MAX;
  static constexpr size_t kMissing = SIZE_MAX;

  template <class F>
  void ForEachPtr(F&& visit) const {
    for (const AttributeItemPtr& item : order_) {
      if (item) visit(item);
    }
  }
  // The top bits of a multiplicative mix: keys that differ only in their
  // last characters still spread over the table.
  size_t HomeSlot(TextView key) const {
    return static_cast<size_t>((static_cast<uint64_t>(NoCaseHash{}(key)) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  size_t SlotOf(TextView key) const {
    if (slots_.empty()) return kMissing;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = HomeSlot(key);; slot = (slot + 1) & mask) {
      const uint32_t held = slots_[slot];
      if (held == kEmpty) return kMissing;
      if (held != kGone && NoCaseEqual{}(StoredKey(*order_[held - 1]), key)) return slot;
    }
  }
  // Files position at, whose key the table does not hold yet.
  void Insert(size_t at) {
    if ((filled_ + 1) * 2 > slots_.size()) {
      Reindex();  // grown to twice what it holds, removed items dropped
      return;
    }
    Place(at);
  }
  void Place(size_t at) {
    const size_t mask = slots_.size() - 1;
    size_t slot = HomeSlot(StoredKey(*order_[at]));
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(at + 1);
    ++filled_;
  }
  void Compact() {
    std::erase(order_, nullptr);
    erased_ = 0;
    Reindex();
  }
  void Reindex() {
    size_t bits = 3;
    while ((size_t{1} << bits) < 2 * (Size() + 1)) ++bits;
    shift_ = 64 - static_cast<int>(bits);
    slots_.assign(size_t{1} << bits, kEmpty);
    filled_ = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
      if (order_[i]) Place(i);
    }
  }

  std::vector<AttributeItemPtr> order_;  // a removed item leaves an empty slot
  size_t erased_ = 0;
  std::vector<uint32_t> slots_;  // a power of two long, at most half filled
  size_t filled_ = 0;            // slots not kEmpty, removed ones included
  int shift_ = 64;
};

// Revisions are unique in the process, so a reader that keys what it derived
// by list and revision is never fooled by a new list at an old address.
uint64_t NextRevision() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

struct Attributes::Impl {
  uint64_t revision = NextRevision();
  bool contentsChanged = false;
  int32_t attributeLength = kDefaultLength;
  Text fieldDelimiter = U"=";
  bool trimString = true;
  bool sortable = true;
  bool caseSensitive = false;
  Text recordDelimiter = U"\r\n";
  ItemStore store;

  Text Clean(TextView text) const {
    Text out = platform::TrimBlanks(text);
    const size_t limit = static_cast<size_t>(std::max<int32_t>(attributeLength, 0));
    if (trimString && out.size() > limit) out.resize(limit);
    return out;
  }
  Text StoreKey(const Text& cleanedKey) const {
    return caseSensitive ? Nibbler::HexEncode(cleanedKey) : cleanedKey;
  }
  AttributeItemPtr MakeItem(TextView key, TextView value) const {
    auto item = std::make_shared<AttributeItem>();
    item->Key = Clean(key);
    // A key stored as it is needs no second copy.
    if (caseSensitive) item->CollectionKey = Nibbler::HexEncode(item->Key);
    item->Value = Clean(value);
    return item;
  }
  // Reads records into target: only the first field delimiter of a record
  // separates key from value; records without one or with an empty key
  // are skipped.
  void ReadRecords(TextView text, ItemStore& target) const {
    if (recordDelimiter.empty()) {
      ReadRecord(text, target);
      return;
    }
    size_t pos = 0;
    for (;;) {
      const size_t end = text.find(recordDelimiter, pos);
      ReadRecord(text.substr(pos, end == TextView::npos ? TextView::npos : end - pos), target);
      if (end == TextView::npos) break;
      pos = end + recordDelimiter.size();
    }
  }
  void ReadRecord(TextView record, ItemStore& target) const {
    if (fieldDelimiter.empty()) return;
    const size_t split = record.find(fieldDelimiter);
    if (split == TextView::npos || split == 0) return;
    target.Put(MakeItem(record.substr(0, split), record.substr(split + fieldDelimiter.size())));
  }
};

Attributes::Attributes() : impl_(std::make_unique<Impl>()) {}
Attributes::~Attributes() = default;

const Text& Attributes::FieldDelimiterToken() const { return impl_->fieldDelimiter; }
void Attributes::SetFieldDelimiterToken(TextView token) { impl_->fieldDelimiter = Text(token); }
const Text& Attributes::RecordDelimiterToken() const { return impl_->recordDelimiter; }
void Attributes::SetRecordDelimiterToken(TextView token) { impl_->recordDelimiter = Text(token); }

Text Attributes::AttributeString() const {
  Text out;
  impl_->store.ForEach([&](const AttributeItem& item) {
    out += platform::TrimBlanks(item.Key);
    out += impl_->fieldDelimiter;
    out += platform::TrimBlanks(item.Value);
    out += impl_->recordDelimiter;
  });
  return out;
}

void Attributes::SetAttributeString(TextView text) {
  Guarded("Attributes", "AttributeString", [&] {
    ItemStore fresh;
    impl_->ReadRecords(text, fresh);
    impl_->store = std::move(fresh);
    impl_->contentsChanged = false;
    impl_->revision = NextRevision();
  });
}

void Attributes::AppendAttributeString(TextView text) {
  Guarded("Attributes", "AppendAttributeString", [&] {
    ItemStore merged = impl_->store;
    impl_->ReadRecords(text, merged);
    impl_->store = std::move(merged);
    impl_->contentsChanged = true;
    impl_->revision = NextRevision();
  });
}

int32_t Attributes::AttributeLength() const { return impl_->attributeLength; }

void Attributes::SetAttributeLength(int32_t length) {
  if (length < impl_->attributeLength) RemoveAll();
  impl_->attributeLength = length;
}

int32_t Attributes::Count() const { return static_cast<int32_t>(impl_->store.Size()); }
bool Attributes::ContentsChanged() const { return impl_->contentsChanged; }
uint64_t Attributes::Revision() const { return impl_->revision; }

AttributeItemPtr Attributes::Add(TextView key, TextView value) {
  AttributeItemPtr item;
  try {
    item = impl_->MakeItem(key, value);
    impl_->store.Put(item);
    impl_->contentsChanged = true;
    impl_->revision = NextRevision();
  } catch (const std::exception& e) {
    platform::RethrowIfOutOfMemory();
    LogError(platform::kErrInvalidCall, T("Attributes"), platform::FromUtf8(e.what()));
  }
  return item ? item : std::make_shared<AttributeItem>();
}

AttributeItemPtr Attributes::Item(TextView key) const {
  auto item = impl_->store.Find(impl_->StoreKey(impl_->Clean(key)));
  return item ? item : std::make_shared<AttributeItem>();
}

bool Attributes::Exists(TextView key) const {
  return impl_->store.Find(impl_->StoreKey(impl_->Clean(key))) != nullptr;
}

void Attributes::Remove(TextView key) {
  impl_->store.Erase(impl_->StoreKey(impl_->Clean(key)));
  impl_->contentsChanged = true;
  impl_->revision = NextRevision();
}

void Attributes::RemoveAll() {
  impl_->store = ItemStore();
  impl_->contentsChanged = true;
  impl_->revision = NextRevision();
}

void Attributes::SortByKey(enumSortOrder order) {
  if (!impl_->sortable || impl_->store.Size() == 0) return;
  int step = 1;
  try {
    std::vector<AttributeItemPtr> items = impl_->store.Items();
    step = 2;
    const bool ascending = order == enumSortOrder::eAscending;
    std::stable_sort(items.begin(), items.end(), [ascending](const auto& a, const auto& b) {
      const int c = platform::CompareNoCase(a->Key, b->Key);
      return ascending ? c < 0 : c > 0;
    });
    step = 3;
    ItemStore sorted;
    for (const auto& item : items) sorted.Put(impl_->MakeItem(item->Key, item->Value));
    impl_->store = std::move(sorted);
    impl_->contentsChanged = true;
    impl_->revision = NextRevision();
  } catch (...) {
    RaiseWithPrefix("Attributes", "SortByKey", ErrorForm::Line, platform::ToText(step));
  }
}

bool Attributes::CaseSensitive() const { return impl_->caseSensitive; }
void Attributes::SetCaseSensitive(bool value) {
  impl_->caseSensitive = value;
  impl_->revision = NextRevision();
}
bool Attributes::Sortable() const { return impl_->sortable; }
void Attributes::SetSortable(bool value) { impl_->sortable = value; }
bool Attributes::TrimString() const { return impl_->trimString; }
void Attributes::SetTrimString(bool value) { impl_->trimString = value; }

std::vector<AttributeItemPtr> Attributes::Items() const { return impl_->store.Items(); }

}  // namespace fendrake
