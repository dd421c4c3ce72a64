#pragma once
// The engine's general list type: ordered key/value pairs of text, looked
// up by key (ASCII case-insensitive unless CaseSensitive), with a delimited
// text form that is also the project-file format.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

class AttributeItem {
 public:
  Text Key;
  Text Value;
  // The key a case-sensitive list stores the item under (hexadecimal);
  // empty where the list stores it under Key itself.
  Text CollectionKey;
};
using AttributeItemPtr = std::shared_ptr<AttributeItem>;

enum class enumSortOrder { eAscending = 1, eDescending = 2 };

class Attributes {
 public:
  Attributes();
  ~Attributes();
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;

  const Text& FieldDelimiterToken() const;
  void SetFieldDelimiterToken(TextView token);
  const Text& RecordDelimiterToken() const;
  void SetRecordDelimiterToken(TextView token);

  // The whole list in text form; setting it reads a text (parsed into a new
  // store, then swapped in, so a failure keeps the old contents).
  Text AttributeString() const;
  void SetAttributeString(TextView text);
  void AppendAttributeString(TextView text);

  int32_t AttributeLength() const;
  void SetAttributeLength(int32_t length);  // a smaller length empties the list
  int32_t Count() const;
  bool ContentsChanged() const;
  // Changes with every change of the items (and of the case switch), and is
  // unique in the process: a reader may keep what it derived from the list
  // under the list's address and revision.
  uint64_t Revision() const;

  // Never raise: a miss in Item returns a blank item that the list does not hold.
  AttributeItemPtr Add(TextView key, TextView value);
  AttributeItemPtr Item(TextView key) const;
  bool Exists(TextView key) const;
  void Remove(TextView key);
  void RemoveAll();
  void SortByKey(enumSortOrder order);

  bool CaseSensitive() const;
  void SetCaseSensitive(bool value);
  bool Sortable() const;
  void SetSortable(bool value);
  bool TrimString() const;
  void SetTrimString(bool value);

  // Items in order (a snapshot; the items themselves are shared).
  std::vector<AttributeItemPtr> Items() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

using AttributesPtr = std::shared_ptr<Attributes>;

}  // namespace fendrake
