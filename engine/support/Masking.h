#pragma once
// Masking hides quote characters, comment markers, keyword letters and
// script escapes behind placeholder characters, so that searches over the
// masked text cannot take a quote inside a comment for a literal or a
// comment marker inside a literal for a comment. Every mask keeps the
// length of the text: positions found in masked text hold in the original.
// Replacement is literal, case-sensitive and global.
#include "engine/support/Placeholders.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

Text MaskSingleQuotes(TextView text);
Text MaskDoubleQuotes(TextView text);
Text MaskBrackets(TextView text);
Text MaskDashes(TextView text);
Text MaskBlockComments(TextView text);
Text MaskQuotes(TextView text);
Text MaskDashesAndQuotes(TextView text);
Text MaskBlockCommentsAndSingleQuotes(TextView text);
Text MaskBlockCommentsAndDoubleQuotes(TextView text);
Text MaskBlockCommentsAndQuotes(TextView text);
Text MaskCommentsAndDoubleQuotes(TextView text);
Text MaskCommentsAndSingleQuotes(TextView text);

Text UnmaskQuotes(TextView text);
// Restores quotes, "*" (so both comment-marker masks), "--" from a pair of
// dash placeholders (a single one stays) and "[".
Text UnmaskText(TextView text);
// The characters UnmaskText restores lie in one small range, so a scan can
// pass over everything else at once.
inline bool MayBeMask(char32_t c) { return c >= kCode5 && c <= kCode19; }
// Whether any character of the text lies at or above the placeholders: a
// text that holds none needs no unmasking. Read in blocks, so a long page
// piece costs little.
bool MayHoldPlaceholder(TextView text);
// The same for UTF-8 bytes: false when no byte begins a character at or
// above the first placeholder.
bool MayHoldPlaceholderUtf8(std::string_view bytes);
// Appends what the placeholder at text[at] stands for, as UnmaskText does,
// and returns how many characters it took (0: none of UnmaskText's).
size_t AppendUnmasked(Text& out, TextView text, size_t at);
// UnmaskText without a copy: every restore keeps the length of the text.
void UnmaskTextInPlace(Text& text);
// Restores the twenty keyword-letter placeholders in place.
void UnmaskLetters(Text& text);
// The mark the dynamic SQL reader puts before a value that only the run
// computes (kCode23) stands for no character: text written out loses it.
void DropRunTimeMarks(Text& text);
// UnmaskLetters and DropRunTimeMarks for UTF-8 bytes, in place. A
// placeholder cut at the end of `bytes` is left there for the caller to
// complete with the next bytes: returns how many such bytes end the text
// unread (0 to 2).
size_t UnmaskLettersUtf8(std::string& bytes);

// Backslash escapes of script text: "\\", "\'" and "\"".
Text MaskScriptEscapes(TextView text);
Text UnmaskScriptEscapes(TextView text);

bool IsExactMatch(TextView a, TextView b);

}  // namespace fendrake
