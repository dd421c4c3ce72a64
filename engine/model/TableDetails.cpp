#include "engine/model/TableDetails.h"

#include "engine/support/ObjectNames.h"

namespace fendrake {

TableDetailPtr TableDetails::Add(TextView tableName, TextView description, bool allowTemp, int32_t locality) {
  const Text stored = NormaliseName(tableName);
  if (locality == 0) locality = IsTempObject(stored);
  if (locality < kLocalityPermanent || locality > kLocalityTableVariable) locality = kLocalityPermanent;
  if (locality == kLocalityPermanent) allowTemp = true;
  if (!allowTemp) {
    // The caller keeps no temporary tables: what it writes into the
    // result is dropped with it.
    CountUnstoredAdd();
    return std::make_shared<TableDetail>();
  }
  return AddWith(tableName, [&](TableDetail& table, const Text& normalised) {
    table.Name = normalised;
    table.Description = NormaliseDescription(description);
    table.Locality = locality;
  });
}

}  // namespace fendrake
