#pragma once
// The named columns of one result set, in order, each with a description.
// Looked up by name (ASCII case-insensitive unless case sensitive); names
// and descriptions are trimmed and cut to 255 characters as the engine's
// other lists do. A select list of 200,000 columns holds its names in one
// shared text with an end position per column and a four-byte index slot or
// two, and only the descriptions that were given: no object, no string and
// no control block per column. A list of a few columns (nearly every one) is
// searched in order and holds no index, and the descriptions and removals
// are kept apart, made when the first is given.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

class ResultColumns {
 public:
  // What Item finds: the column's name and its description, which the
  // caller may change in place. A name the list does not hold gives a blank
  // description of the reference's own, which the list never sees.
  class Reference {
   public:
    struct Fields {
      Text Key;
      Text& Value;
    };
    Reference(TextView key, Text* value) : fields_{Text(key), value ? *value : blank_}, found_(value != nullptr) {}
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    Fields* operator->() { return &fields_; }
    explicit operator bool() const { return found_; }

   private:
    Text blank_;
    Fields fields_;
    bool found_;
  };

  int32_t Count() const { return static_cast<int32_t>(ends_.size() - Erased()); }
  bool Exists(TextView name) const;
  // Puts the column last; a column already held under the name is dropped.
  void Add(TextView name, TextView description);
  Reference Item(TextView name);
  void Remove(TextView name);
  void RemoveAll();

  bool CaseSensitive() const { return caseSensitive_; }
  // Re-indexes what the list holds under the new rule.
  void SetCaseSensitive(bool value);

  // Each column in order, without copying the list.
  void ForEach(const std::function<void(TextView name, const Text& description)>& visit) const;
  // A snapshot of copies, in order: changing them changes nothing here.
  std::vector<AttributeItemPtr> Items() const;

 private:
  static constexpr uint32_t kEmpty = 0;
  static constexpr uint32_t kGone = UINT32_MAX;
  static constexpr size_t kMissing = SIZE_MAX;
  // Lists up to this many columns have no index.
  static constexpr size_t kSearchedInOrder = 8;

  // What few lists have: descriptions and removed columns.
  struct Extras {
    std::vector<bool> removed;  // made on the first removal
    size_t erased = 0;
    std::unordered_map<uint32_t, Text> descriptions;  // by position, only those given
  };

  TextView NameAt(size_t at) const;
  bool Live(size_t at) const { return !extras_ || extras_->removed.empty() || !extras_->removed[at]; }
  const Text& DescriptionAt(size_t at) const;
  Extras& MadeExtras();
  size_t Erased() const { return extras_ ? extras_->erased : 0; }
  bool Same(TextView a, TextView b) const;
  size_t HomeSlot(TextView name) const;
  size_t SlotOf(TextView name) const;
  // The position of the live column under name, kMissing when none.
  size_t PositionOf(TextView name) const;
  void Place(size_t at);
  void Reindex();
  void Compact();

  Text names_;                  // every name, one after the other
  std::vector<uint32_t> ends_;  // where each column's name ends in names_
  std::vector<uint32_t> slots_;  // position + 1; a power of two long, at most half filled; empty while searched in order
  std::unique_ptr<Extras> extras_;
  uint32_t filled_ = 0;
  uint8_t shift_ = 64;
  bool caseSensitive_ = false;
};

using ResultColumnsPtr = std::shared_ptr<ResultColumns>;

}  // namespace fendrake
