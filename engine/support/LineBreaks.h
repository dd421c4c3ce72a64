#pragma once
// Scripts from elsewhere end their lines with CR LF, with LF, or with a CR
// alone (as some old editors save them). The readers of SQL text take a line
// feed for the end of a line: a line comment runs to it, the help tags read
// up to it, a source page breaks its lines at it. So a CR alone is given its
// line feed once, as a text comes in, and every reader after that sees the
// line ends the editor showed.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

// Puts a line feed after every carriage return from `from` on that no line
// feed follows, in place (the text grows from its end, so a text of
// megabytes is not copied). A text without such a carriage return is left
// untouched.
void EndLoneCarriageReturns(platform::Text& text, size_t from = 0);

}  // namespace fendrake
