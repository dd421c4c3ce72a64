#pragma once
// The entries of one contents group (or any flat list of objects), keyed
// by the entry's text: blanks trimmed, hexadecimal when case sensitive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/KeyedCollection.h"
#include "engine/model/TrimmedKeys.h"
#include "engine/model/TOCDatum.h"
#include "platform/XmlSplice.h"
#include "fendrake/Attributes.h"

namespace fendrake {

// How a list reads the key an entry is stored under.
struct TOCDatumStoreKey {
  std::string_view operator()(const TOCDatumPtr& datum) const { return datum->StoreKey(); }
};

struct TOCDataPolicy : TrimmedKeys<KeyedDefaults<TOCDatum>> {
  static constexpr bool kIndexed = false;
  static constexpr std::string_view kClassName = "TOCData";
  static constexpr std::string_view kCopyOperation = "TOCData";
  static void OnAdd(TOCDatum&, const Text&) {}
  static void SetCollectionKey(TOCDatum& datum, const Text& key) { datum.SetStoreKey(platform::ToUtf8(key)); }
  // A copy goes under the entry's own key, untrimmed.
  static Text CopyKey(const TOCDatum& copy, bool hexKeys) { return KeyOfName(platform::FromUtf8(copy.Key()), hexKeys); }
  // The entry holds its key: its text, or beside it the hexadecimal form,
  // as UTF-8 as the entry's texts are.
  static constexpr bool kKeyInMember = true;
  using MemberKey = TOCDatumStoreKey;
  using StoreKeyText = std::string;
  // A group of a large project holds an entry for each of its objects.
  static constexpr bool kPackedStore = true;
};

class TOCData;
using TOCDataPtr = std::shared_ptr<TOCData>;

class TOCData : public KeyedCollection<TOCDatum, TOCDataPolicy> {
 public:
  // The section key under which a TOCDataGroup stores this list.
  Text Key;

  // Key and value trimmed, index key as given; the caller sets ObjectType.
  TOCDatumPtr Add(TextView key, TextView value, TextView indexKey);
  // The same for texts held as UTF-8.
  TOCDatumPtr AddUtf8(std::string_view key, std::string_view value, std::string_view indexKey);
  // Stores a copy.
  void AddDatum(const TOCDatumPtr& datum);
  // Stores the entry itself, under the key a copy would take: for an entry
  // that several lists share and no one changes.
  void AddSharedDatum(const TOCDatumPtr& datum);
  void AddData(const TOCData& data);
  // Whether an entry is stored under the key of a name given as UTF-8: a
  // reader that asks many lists about one name converts it once.
  bool ExistsUtf8(std::string_view name) const;

  // A new list in the asked order; this one is unchanged. With a lead, the
  // fixed-content entries come first (lead 1: as stored; lead 2: by key).
  TOCDataPtr SortByKey(enumSortOrder order, int32_t leadFixedContent) const;
  // The entries the writers write: sorted ascending with the lead when
  // sort is set, else in stored order.
  std::vector<TOCDatumPtr> Entries(bool sort, int32_t leadFixedContent) const;
  // Calls visit(entry) for each of those entries in that order. The sorted
  // order is kept until the list changes: a group page and the contents
  // write the same list in the same order, and a list of a hundred
  // thousand entries is sorted once.
  template <class Visit>
  void ForEachEntry(bool sort, int32_t leadFixedContent, Visit&& visit) const {
    if (!sort || Sorted(leadFixedContent).AsStored) {
      for (const auto& entry : *this) visit(*entry);
      return;
    }
    for (const TOCDatum* entry : Sorted(leadFixedContent).Order) visit(*entry);
  }

  // The entries as help-contents markup ("" for an empty list).
  Text HHCString(bool sort, int32_t leadFixedContent) const;
  // The same markup appended to out as UTF-8, one entry at a time.
  // handOn, when given, is called each time out has grown by a block, so
  // that a group of many thousand entries is passed on in pieces. With
  // takeEntry (and handOn), each entry goes to takeEntry instead of being
  // written, out handed on before it: a reader that wants the entries
  // themselves (the HTML contents page) need not read them back from
  // markup.
  void AppendHHCUtf8(std::string& out, bool sort, int32_t leadFixedContent,
                     const std::function<void()>& handOn = nullptr,
                     const std::function<void(const TOCDatum&)>& takeEntry = nullptr) const;
  // The entries as the links of a group page ("" for an empty list).
  Text ATString(bool sort, int32_t leadFixedContent) const;
  // The same links given to emit one at a time, for a group page of many
  // entries that is written as it is made.
  void WriteATString(bool sort, int32_t leadFixedContent, const std::function<void(TextView)>& emit) const;
  // Appends one "Entry" element per entry to parent.
  void AsXML(bool sort, int32_t leadFixedContent, const platform::XmlNode& parent) const;
  // The same elements written to sink as the document is written, a block
  // of entries at a time, so a list of many thousand entries is never
  // built whole.
  void WriteXML(bool sort, int32_t leadFixedContent, const platform::XmlSink& sink) const;

 private:
  // Stores the entry under its key as this list keys it.
  void Keep(const TOCDatumPtr& datum);
  // A new entry that fill gives its texts, stored; a failure is logged and
  // the entry returned unstored.
  template <class Fill>
  TOCDatumPtr KeptEntry(Fill&& fill);
  // Whether the entry's store key is the one this list gives its text.
  bool KeyedAsHere(const TOCDatum& datum) const;

  // Whether every entry's key and file is trimmed already: then the keys
  // this list is stored under are those a sorted copy would take.
  bool AllTrimmed() const;
  struct SortedCache {
    uint64_t Changes = 0;
    int32_t Lead = 0;
    // The stored order is the sorted one: no order is made.
    bool AsStored = false;
    // The sorted copy the order points into, when the entries themselves
    // could not be sorted.
    TOCDataPtr Copy;
    std::vector<const TOCDatum*> Order;
  };
  // The ascending order with the lead, made when first asked for. It
  // points at the entries rather than holding them: it is kept only while
  // the list is unchanged.
  const SortedCache& Sorted(int32_t leadFixedContent) const;
  mutable std::unique_ptr<SortedCache> sorted_;
};

// One entry's sitemap object ("<LI> <OBJECT ...>...</OBJECT>" and its line
// break), appended to out as UTF-8.
void AppendHHCEntryUtf8(std::string& out, const TOCDatum& entry);

// AsXML, or WriteXML deferred to when the document is written while it is
// built to be written as it is made (see DeferContent).
void AppendEntriesXML(const TOCDataPtr& data, bool sort, int32_t leadFixedContent, const platform::XmlNode& parent);

}  // namespace fendrake
