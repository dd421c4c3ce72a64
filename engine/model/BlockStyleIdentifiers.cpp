#include "engine/model/BlockStyleIdentifiers.h"

#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// A quote at the very end still closes the identifier it ends; one that
// would open an identifier there stays, as nothing follows it.
void QuotesToBrackets(Text& text, char32_t quote) {
  bool open = true;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != quote) continue;
    const bool last = at + 1 == text.size();
    if ((!last && text[at + 1] == quote) || (last && open)) continue;
    text[at] = open ? U'[' : U']';
    open = !open;
  }
}

}  // namespace

Text ConvertOldIdentifersToBlockStyle(TextView text) {
  return Guarded("TableDetail", "ConvertOldIdentifersToBlockStyle", [&] {
    Text converted(text);
    QuotesToBrackets(converted, U'"');
    QuotesToBrackets(converted, U'\'');
    return converted;
  });
}

}  // namespace fendrake
