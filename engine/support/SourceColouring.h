#pragma once
// SQL source as coloured HTML, first step: comments, string literals,
// quoted and bracketed names and keywords are wrapped in font tags whose
// angle brackets and blank are placeholders (codes 210, 211, 212), so that
// SectionSQLCode can escape the source and still leave the tags intact.
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

// names: the procedures the source calls (keys), whose entries of the
// procedure colour list are applied; none for kinds without such a list.
// execOnly: colour only EXEC and sp_addextendedproperty (extended-property
// statements). The result is unmasked.
platform::Text ColorCodeSource(platform::TextView source, const Attributes* names, bool execOnly);

// Wraps every occurrence of the keyword outside the marked stretches in a
// font tag of the colour. With word set the keyword must stand alone (not
// inside a longer name, nor after "@" or "#") and is taken literally;
// without it the keyword is a pattern. The text is trimmed afterwards.
void AddKeyWordColor(platform::Text& text, platform::TextView keyword, platform::TextView colour, bool word);

}  // namespace fendrake
