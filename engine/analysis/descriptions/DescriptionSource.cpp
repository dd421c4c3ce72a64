#include "engine/analysis/descriptions/DescriptionSource.h"

namespace fendrake {

void AddBatchSourceOnce(Text& field, const DocumentedObject& object, TextView batch, Attributes& seen,
                        bool include) {
  const Text key = object.IndexKeyString();
  if (seen.Exists(key)) return;
  // A batch that also defines the object is its source already.
  const bool definedHere = object.Source.size() >= batch.size() && TextView(object.Source).ends_with(batch);
  if (include && !definedHere) field += U"\r\n" + Text(batch);
  seen.Add(key, key);
}

void DescribeIfEmpty(Text& description, TextView value) {
  if (description.empty()) description = Text(value);
}

}  // namespace fendrake
