#include "engine/run/fragments/LinkDetailsHTML.h"

#include "engine/model/LinkDetails.h"
#include "engine/run/RunContext.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

Text HTMLString(HTMLGenerator& generator, LinkDetails& list, TextView sectionCaption, TextView columnCaption,
                bool fullWidth) {
  return Guarded("LinkDetails", "HTMLString", [&] {
    Text out;
    if (list.Count() == 0) return out;
    list.SortByKey(1);
    vossary::Link& link = generator.Context().Engine->Formatter().Link();
    // Title first, in a statement of its own: the table's summary is the
    // title the formatter remembers.
    out = link.Title(sectionCaption, list.PaginationClass());
    out += link.Header(columnCaption, fullWidth);
    // The link is HTML already; the description is the authors' help text.
    for (const auto& entry : list) link.Row(entry->HRef(), entry->Description, out);
    out += link.Footer();
    return out;
  });
}

}  // namespace fendrake
