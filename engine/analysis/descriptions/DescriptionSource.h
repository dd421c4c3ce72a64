#pragma once
// Statements that document objects defined earlier (extended properties,
// COMMENT ON) are shown on the page of each object they document: a batch's
// text is added once to each object, however many of its statements name
// that object.
#include "engine/model/DocumentedObject.h"
#include "fendrake/Attributes.h"

namespace fendrake {

// Whether the batch's text is to be added to the object: include is set,
// seen does not hold the object's page key yet and the batch is not the one
// that defines the object. The key is then added to seen.
bool TakesBatchSource(const DocumentedObject& object, TextView batch, Attributes& seen, bool include);

// Adds a line break and the batch's text to field (the object's EMSource or
// Source) when the object takes it.
template <class Field>
void AddBatchSourceOnce(Field& field, const DocumentedObject& object, TextView batch, Attributes& seen,
                        bool include) {
  if (!TakesBatchSource(object, batch, seen, include)) return;
  field += U"\r\n";
  field += batch;
}

// A description found for an object is kept: only an empty one is set.
template <class Field>
void DescribeIfEmpty(Field& description, TextView value) {
  if (description.empty()) description = Text(value);
}

}  // namespace fendrake
