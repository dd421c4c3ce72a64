#pragma once
// The comments of one stretch of client or server script (JScript or
// VBScript) moved out of its code. A line comment (JScript "//", VBScript
// "'" or "rem") runs to the next line break or to just before a "%>" and
// leaves blanks in its place; a block comment (JScript "/*" to "*/") leaves
// its line breaks, so the code keeps its lines and columns. Comment markers
// inside string literals are text. A comment still open at the end is
// handed on, so that the next stretch of the same script goes on inside it.
#include "platform/Text.h"

namespace fendrake {

struct ScriptCommentExtraction {
  // The comments in order, each after the first preceded by a blank.
  platform::Text Comments;
  // The code without its comments, its escapes and masks undone.
  platform::Text Code;
  // "/*" inside a block comment at the end, "//" inside a line comment,
  // otherwise empty.
  platform::Text Continuation;
};

// continuation: what the stretch before this one ended inside ("/*" or a
// text beginning "//"; VBScript takes "//" and "'"); anything else starts
// outside every comment.
ScriptCommentExtraction ExtractScriptComments(platform::TextView text, bool isVBScript,
                                              platform::TextView continuation);

// One CR LF for every line break of the text: a CR LF pair, or a line feed
// or carriage return alone.
platform::Text GetNewLineOffset(platform::TextView text);

}  // namespace fendrake
