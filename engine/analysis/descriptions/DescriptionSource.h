#pragma once
// Statements that document objects defined earlier (extended properties,
// COMMENT ON) are shown on the page of each object they document: a batch's
// text is added once to each object, however many of its statements name
// that object.
#include "engine/model/DocumentedObject.h"
#include "fendrake/Attributes.h"

namespace fendrake {

// Adds a line break and the batch's text to field (the object's EMSource or
// Source) when include is set, unless seen already holds the object's page
// key or the batch is the one that defines the object; the key is then
// added to seen.
void AddBatchSourceOnce(Text& field, const DocumentedObject& object, TextView batch, Attributes& seen,
                        bool include);

// A description found for an object is kept: only an empty one is set.
void DescribeIfEmpty(Text& description, TextView value);

}  // namespace fendrake
