/*
 * Quotes names and texts for generated SQL by doubling the closing delimiter: a]b becomes [a]]b],
 * and it's becomes N'it''s'.
 */
#include "engine/run/online/SqlNames.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

Text Bracketed(TextView name) { return U"[" + platform::ReplaceAll(name, U"]", U"]]") + U"]"; }

Text Qualified(TextView owner, TextView name) { return Bracketed(owner) + U"." + Bracketed(name); }

Text DoubledQuotes(TextView text) { return platform::ReplaceAll(text, U"'", U"''"); }

Text NString(TextView text) { return U"N'" + DoubledQuotes(text) + U"'"; }

}  // namespace fendrake
