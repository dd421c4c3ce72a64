#include "engine/run/output/PageText.h"

#include "engine/support/HTMLText.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// One implementation of the escaping contract for the whole engine: the
// model's page links use it too, so it lives in the support layer.
Text EscapeHtml(TextView text) { return EscapeHTML(text); }

Text Unmasked(TextView rawName) { return UnmaskedText(rawName); }

Text HtmlName(TextView rawName) { return HTMLName(rawName); }

Text DescriptionHtml(TextView description) { return platform::ReplaceAll(description, U"\r\n", U"<br/>"); }

}  // namespace fendrake
