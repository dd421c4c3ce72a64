#include "engine/analysis/descriptions/DescriptionSource.h"

namespace fendrake {

bool TakesBatchSource(const DocumentedObject& object, TextView batch, Attributes& seen, bool include) {
  const Text key = object.IndexKeyString();
  if (seen.Exists(key)) return false;
  seen.Add(key, key);
  // A batch that also defines the object is its source already.
  return include && !object.Source.EndsWith(batch);
}

}  // namespace fendrake
