#pragma once
// The documented indices. An index is stored under its table's name, "."
// and its own name, so two tables may have indices of the same name.
#include <memory>
#include <string_view>

#include "engine/model/IndexDetail.h"
#include "engine/model/KeyedCollection.h"

namespace fendrake {

struct IndexDetailsPolicy : KeyedDefaults<IndexDetail> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "IndexDetails";
  static constexpr std::string_view kCopyOperation = "AddIndex";
  static constexpr std::string_view kElementName = "Index";
  // The parser names the index; the key holds the table too.
  static void OnAdd(IndexDetail&, const Text&) {}
  static MemberPtr Copy(IndexDetail& from) { return IndexDetail::CopyOf(from); }
};

class IndexDetails : public KeyedCollection<IndexDetail, IndexDetailsPolicy> {
 public:
  // keyName: the table name, "." and the index name.
  IndexDetailPtr AddIndex(const IndexDetailPtr& input) { return AddCopy(input); }
};

// The key an index is stored under.
Text IndexKeyName(TextView tableName, TextView indexName);

using IndexDetailsPtr = std::shared_ptr<IndexDetails>;

}  // namespace fendrake
