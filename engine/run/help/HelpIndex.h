#pragma once
// The keyword index of the help project (".hhk") and, for the HTML frameset
// output, its index tab ("CartalHTMLIndex.html").
#include "fendrake/Attributes.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// One index line per documented object, example page and fixed entry of
// the project; writes "<ProjectFile>.hhk" with CHMOutput and the index page
// with HTMLOutput. Errors are logged and raised.
void WriteHHK(HTMLGenerator& generator);

// The index page from its list (name -> page), sorted by name.
void WriteHTMLIndex(HTMLGenerator& generator, Attributes& pages);

}  // namespace fendrake
