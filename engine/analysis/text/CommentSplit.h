#pragma once
// Separates a batch's comments from its code before the batch is parsed.
// The code loses every comment and is put on one line; the comments become
// the help text in which the documented objects look for their tags.
#include <cstddef>
#include <vector>

#include "engine/support/CommentIndex.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The code text of the batch (comments removed, line breaks as blanks, runs
// of blanks as one); comments receives every comment, each after a line
// break, with each line feed written as a blank and CR LF: the line
// comments first, then the block comments, each kind in text order. The
// comments are found in one pass over the batch (CommentIndex). lineBreaks
// receives, when given, the places (from 0, rising) of the code's blanks
// that stand for line breaks, so that SQL which the code builds from its
// literals can get its lines back.
Text ExtractComments(TextView batch, Text& comments, std::vector<size_t>* lineBreaks = nullptr);

// The same split for SQL that a batch builds in its literals and runs:
// such a text came out of literals, in which its comment markers and quotes
// were masked, so it is unmasked and masked again as a text of its own
// first. Its code is put on one line; comments receives its comments,
// unmasked. A text on one line without comments is returned as it is.
Text ExtractDynamicComments(TextView text, Text& comments);

// Blanks out every line comment of the index (a comment on the last line is
// cut off) and appends it, after a line feed, to comments. In place: the
// batch's code is not copied for it.
void ExtractSingleLineComments(Text& text, const CommentIndex& index, Text& comments);

// Leaves out every closed block comment of the index, in place, and appends
// it, after CR LF, to comments. A "/*" without its "*/" stays in the code
// with all that follows it. The index must be that of the text, or of the
// text before ExtractSingleLineComments, which keeps every position.
void RemoveOldStyleComments(Text& text, const CommentIndex& index, Text& comments);

}  // namespace fendrake
