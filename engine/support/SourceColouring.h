#pragma once
// SQL source as coloured HTML, first step: comments, string literals,
// quoted and bracketed names and keywords are wrapped in font tags whose
// angle brackets and blank are placeholders (codes 210, 211, 212), so that
// SectionSQLCode can escape the source and still leave the tags intact.
#include <functional>

#include "engine/support/KeywordColouring.h"
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

// names: the procedures the source calls (keys), whose entries of the
// procedure colour list are applied; none for kinds without such a list.
// execOnly: colour only EXEC and sp_addextendedproperty (extended-property
// statements). The result is unmasked.
platform::Text ColorCodeSource(platform::TextView source, const Attributes* names, bool execOnly);
// The same result handed to write a piece at a time, in order, so that the
// caller can turn it into HTML without holding it whole. The source is
// given up as soon as its marked copy is made.
void ColorCodeSourceInto(platform::Text source, const Attributes* names, bool execOnly,
                         const std::function<void(platform::TextView)>& write);
// The same, with the tags that colour the called procedures handed to
// calledTags instead of write where that can be done exactly: true when
// leaving out what calledTags received gives the colouring without names.
// Otherwise everything went to write.
bool ColorCodeSourceApart(platform::Text source, const Attributes* names,
                          const std::function<void(platform::TextView)>& write,
                          const std::function<void(platform::TextView)>& calledTags);
// Whether any of the called procedures has an entry in the procedure colour
// list: without one, ColorCodeSource colours as if no names were given.
bool ColoursCalledProcedures(const Attributes* names);

}  // namespace fendrake
