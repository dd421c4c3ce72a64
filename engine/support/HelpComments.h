#pragma once
// Readers of the help markup that authors write in SQL comments: one-line
// tags ("##SA text"), blocks ("##EX_BEGIN name ^^ ... ##EX_END") and
// attributed entries that name an item ("##PD @p ^^ text"). Patterns are
// matched globally and without regard to case.
#include "fendrake/Attributes.h"
#include "platform/RegExp.h"
#include "platform/Text.h"

namespace fendrake {

// False when the pattern is a help tag ("##...") and the text holds no
// "##" at all, so it cannot match. Most comments carry no tag: this spares
// building and compiling a pattern per object for nothing.
bool MayHoldTag(platform::TextView tagPattern, platform::TextView helpText);
// The help text when it holds a "##" tag, else an empty view. A reader that
// looks for "##" tags of many items in one text (each column of a table in
// the comments of a whole procedure) tests the text once instead of per item.
platform::TextView HelpWithTags(platform::TextView helpText);

// The text on the line of every match of the tag pattern (up to the line
// break, or a "*/" that closes the comment), each put after the joiner;
// letters unmasked.
platform::Text GetSingleItemComment(platform::TextView tagPattern, platform::TextView joiner,
                                    platform::TextView helpText);

// The text between every start match and the next end match after it, each
// after a blank, finished as help HTML (FinishHelpBlock) and unmasked.
platform::Text GetBlockComment(platform::TextView startPattern, platform::TextView endPattern,
                               platform::TextView helpText, platform::RegExp* regExp = nullptr);

// Makes a block's text into help HTML: coloured <veltrane:sql> and
// <veltrane:xml> blocks, <pre> blocks that keep their lines, all other line
// breaks and the comment markers at the start of kept lines removed. The
// result is still masked.
void FinishHelpBlock(platform::Text& text);

// Reads the single-line entries and the blocks into target (name -> text).
// An entry whose name is already there has its text appended after a
// blank; a new name is added only with addNew. dropAt removes a leading "@"
// from names. An entry that gives no name of its own is dropped.
void ParseAttributedHelpTag(platform::TextView singlePattern, platform::TextView helpText, Attributes& target,
                            bool addNew, platform::TextView blockPattern, platform::TextView endTag, bool dropAt);

}  // namespace fendrake
