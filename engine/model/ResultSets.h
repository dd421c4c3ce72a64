#pragma once
// The result sets of one procedure, function, view or report query, keyed by
// their number as text. A key is only trimmed: no quoting removed, never
// hexadecimal, no owner retry.
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/TrimmedKeys.h"
#include "engine/model/ResultSet.h"

namespace fendrake {

struct ResultSetsPolicy : TrimmedKeys<KeyedDefaults<ResultSet>> {
  static constexpr bool kIndexed = false;
  static constexpr bool kHexKeys = false;
  static constexpr std::string_view kClassName = "ResultSets";
  static constexpr std::string_view kCopyOperation = "AddResultSet";
  static constexpr std::string_view kElementName = "ResultSet";
  static void OnAdd(ResultSet& member, const Text& key) { member.Key = key; }
  static void OnRename(ResultSet& member, const Text& key) { member.Key = key; }
  static void SetCollectionKey(ResultSet&, const Text&) {}
  static Text CopyKey(const ResultSet& copy, bool) { return copy.Key; }
  // A set is stored under its own Key, which the store reads rather than
  // holding a copy.
  struct MemberKey {
    TextView operator()(const MemberPtr& set) const { return set->Key; }
  };
  // Shares the columns, declared columns and data sources (creating them on
  // the original when it has none yet, so both keep seeing the same lists);
  // InsertedTable and SilentMode start afresh.
  static MemberPtr Copy(ResultSet& from);
};

class ResultSets : public KeyedCollection<ResultSet, ResultSetsPolicy> {
 public:
  ResultSetPtr Add(TextView key, TextView description);
  ResultSetPtr AddResultSet(const ResultSetPtr& input) { return AddCopy(input); }
  // Stores the set itself, standing as AddResultSet's copy would (InsertedTable
  // and SilentMode afresh), for a set that its maker lets go of once stored:
  // each result set of a large project is then held once, and no list is
  // made for it that it leaves empty.
  ResultSetPtr StoreResultSet(ResultSetPtr set);
};

using ResultSetsPtr = std::shared_ptr<ResultSets>;

}  // namespace fendrake
