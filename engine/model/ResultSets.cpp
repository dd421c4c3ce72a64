/*
 * Puts result sets into the collection as copies that share their lists, as the very object handed
 * in, or newly made from a key and description.
 */
#include "engine/model/ResultSets.h"

namespace fendrake {

ResultSetsPolicy::MemberPtr ResultSetsPolicy::Copy(ResultSet& from) {
  auto copy = std::make_shared<ResultSet>();
  copy->Columns() = from.Columns();
  copy->ParameterizedColumns() = from.ParameterizedColumns();
  copy->Description = from.Description;
  copy->Key = from.Key;
  // Set before the data sources are shared; afterwards it would also change the list that the
  // original holds.
  copy->SetCaseSensitive(from.CaseSensitive());
  copy->DataSources() = from.DataSources();
  copy->PaginationClass = from.PaginationClass;
  return copy;
}

ResultSetPtr ResultSets::StoreResultSet(ResultSetPtr set) {
  if (!set) return AddResultSet(set);
  set->SilentMode = false;
  set->SetInsertedTable({});
  try {
    PutOwned(set->Key, set);
  } catch (...) {
    LogSuspendedFailure(ResultSetsPolicy::kCopyOperation);
  }
  return set;
}

ResultSetPtr ResultSets::Add(TextView key, TextView description) {
  const bool caseSensitive = CaseSensitive();
  return AddWith(key, [&](ResultSet& set, const Text& trimmedKey) {
    set.Key = trimmedKey;
    set.Description = platform::TrimBlanks(description);
    // The columns need their own call, since the set passes its case sensitivity on to its data
    // sources alone.
    set.Columns()->SetCaseSensitive(caseSensitive);
    set.SetCaseSensitive(caseSensitive);
  });
}

}  // namespace fendrake
