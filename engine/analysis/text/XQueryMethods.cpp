/*
 * Splits off the last part of the name and tests it against the method names.
 */
#include "engine/analysis/text/XQueryMethods.h"

#include "engine/support/Keywords.h"
#include "engine/support/ObjectNames.h"

namespace fendrake {

bool EndsInXQueryMethod(TextView name, TextView objectName) {
  platform::Text first, owner, object;
  GetTriplet(name, first, owner, object, objectName);
  size_t removed = 0;
  // Cleans object in place; the count is not needed.
  GetCleanedObjectName(object, removed);
  return IsXQueryMethod(object);
}

}  // namespace fendrake
