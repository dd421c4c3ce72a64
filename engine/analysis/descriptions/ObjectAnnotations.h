#pragma once
// What annotations (help tags, extended properties, report annotations) do
// to an object as a whole: exclude it, give it an icon, file it under extra
// contents groups.
#include <cstdint>

#include "engine/analysis/ParseContext.h"
#include "engine/model/DocumentedObject.h"

namespace fendrake {

// Excludes the object from the output; no object, nothing to do.
void MarkExcluded(DocumentedObject* object);

// A numeric value rounds to the nearest whole number (a half to the even
// one); from 1 to 42 it becomes the object's icon, anything else is ignored.
void SetIconIndex(TextView value, DocumentedObject& object);

// Files the object under every ";"-separated applies-to path whose custom
// contents section exists; other paths are skipped silently.
void AddToAppliesToGroups(const ParseContext& ctx, int32_t objectType, TextView value,
                          const DocumentedObject& object);

// Files an entry under one custom section when it exists.
void AddToCustomGroup(const ParseContext& ctx, const Text& sectionKey, TextView name, int32_t objectType,
                      int32_t iconIndex, TextView pageKey);

}  // namespace fendrake
