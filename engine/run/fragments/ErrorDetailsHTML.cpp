#include "engine/run/fragments/ErrorDetailsHTML.h"

#include "engine/model/ErrorDetails.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

Text HTMLString(HTMLGenerator& generator, const ErrorDetails& errors, TextView paginationClass) {
  return Guarded("ErrorDetails", "HTMLString", [&] {
    Text out;
    if (errors.Count() == 0) return out;
    const bool details = EngineDialect() != kDialectFirebird;
    vossary::Error& format = generator.Context().Engine->Formatter().Error();
    out = format.Title(paginationClass) + format.Header(details, details);
    // The message, severity and state come from the SQL, not from help text.
    for (const auto& error : errors) {
      format.Row(SQLTextAsHTML(error->Text), error->HRef(), HTMLName(error->Severity), HTMLName(error->State),
                 details, details, out);
    }
    out += format.Footer();
    return out;
  });
}

}  // namespace fendrake
