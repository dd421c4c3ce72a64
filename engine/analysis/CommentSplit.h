#pragma once
// Separates a batch's comments from its code before the batch is parsed.
// The code loses every comment and is put on one line; the comments become
// the help text in which the documented objects look for their tags.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The code text of the batch (comments removed, line breaks as blanks, runs
// of blanks as one); comments receives every comment, each after a line
// break, with each line feed written as a blank and CR LF.
Text ExtractComments(TextView batch, Text& comments);

// Blanks out every line comment (a comment on the last line is cut off) and
// appends it, after a line feed, to comments.
Text ExtractSingleLineComments(TextView text, Text& comments);

// Leaves out every block comment and appends it, after CR LF, to comments.
// A "/*" inside a string literal, or inside a comment already open, or
// without its "*/", stays in the code.
Text RemoveOldStyleComments(TextView text, Text& comments);

}  // namespace fendrake
