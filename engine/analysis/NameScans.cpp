/*
 * Turns the scanners' results into plain answers for the parsers: any locality but permanent
 * counts as temporary, and names are cleaned on a copy.
 */
#include "engine/analysis/NameScans.h"

#include "engine/support/ObjectNames.h"

namespace fendrake {

bool IsTemporaryName(TextView name, TextView label) { return IsTempObject(name, label) != kLocalityPermanent; }

Text CleanedObjectName(TextView name, bool dropSemicolon, size_t* removed) {
  Text cleaned(name);
  size_t count = 0;
  GetCleanedObjectName(cleaned, count, false, dropSemicolon);
  if (removed) *removed = count;
  return cleaned;
}

}  // namespace fendrake
