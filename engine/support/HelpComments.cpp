#include "engine/support/HelpComments.h"

#include <algorithm>

#include "engine/support/HelpBlocks.h"
#include "engine/support/Masking.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/Placeholders.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// The rest of the tag's line, trimmed. A tag with nothing after it on its
// line has no text: it does not borrow from a later line.
TextView LineAfter(TextView text, size_t offset) {
  const TextView rest = text.substr(offset);
  const size_t lineEnd = rest.find_first_of(U"\r\n");
  return TrimView(rest.substr(0, lineEnd));
}

// A one-line tag inside a block comment ends at the "*/".
Text TagText(TextView line) {
  return Text(TrimView(line.substr(0, line.find(U"*/"))));
}

size_t EndOf(const platform::RegExpMatch& match) { return match.FirstIndex + match.Length; }

// The text before the match after match i (all of it after the last): a
// tag's line or block ends where the next tag of its kind starts, so each
// character is read for one tag only, however many tags share a line or
// are left unclosed.
TextView UpToNext(TextView text, const platform::RegExpMatches& matches, size_t i) {
  return i + 1 < matches.size() ? text.substr(0, matches[i + 1].FirstIndex) : text;
}

Text CleanedItemName(TextView name, bool dropAt) {
  Text cleaned(TrimView(name));
  size_t removed = 0;
  GetCleanedObjectName(cleaned, removed, dropAt, true);
  return cleaned;
}

void StoreEntry(Attributes& target, const Text& name, TextView text, bool addNew) {
  if (name.empty()) return;
  if (target.Exists(name)) {
    const AttributeItemPtr item = target.Item(name);
    if (!text.empty()) platform::AppendTrimmed(item->Value, text);
  } else if (addNew) {
    target.Add(name, text);
  }
}

// "name ^^ text" or "name text" on the tag's line.
void StoreSingleLineEntry(Attributes& target, TextView line, bool addNew, bool dropAt) {
  size_t separator = line.find(U"^^");
  size_t skip = 2;
  if (separator == TextView::npos) {
    separator = line.find(U' ');
    skip = 1;
  }
  if (separator == TextView::npos || separator == 0) return;
  StoreEntry(target, CleanedItemName(line.substr(0, separator), dropAt),
             TrimView(line.substr(separator + skip)), addNew);
}

// The item a block names: the words before its last "^^". When the block
// first names its object ("##FNPD_BEGIN fn ^^ @p ^^"), the item is the part
// after the earlier "^^"; otherwise what follows the tag.
Text BlockItemName(TextView matched, bool dropAt) {
  TextView part = TrimView(matched.substr(0, matched.rfind(U"^^")));
  const size_t earlier = part.rfind(U"^^");
  if (earlier != TextView::npos) return CleanedItemName(part.substr(earlier + 2), dropAt);
  const size_t gap = part.find_first_of(U" \t\r\n");
  return CleanedItemName(gap == TextView::npos ? part : part.substr(gap + 1), dropAt);
}

TextView BlockText(TextView rest, TextView endTag) {
  if (endTag.empty()) return TrimView(rest);
  const platform::RegExpMatches end =
      platform::RegExp(EscapeRegExpLiteral(endTag), false, true).Execute(rest);
  return TrimView(end.empty() ? rest : rest.substr(0, end.front().FirstIndex));
}

}  // namespace

bool MayHoldTag(TextView tagPattern, TextView helpText) {
  return !tagPattern.starts_with(U"##") || helpText.find(U"##") != TextView::npos;
}

TextView HelpWithTags(TextView helpText) { return MayHoldTag(U"##", helpText) ? helpText : TextView(); }

Text GetSingleItemComment(TextView tagPattern, TextView joiner, TextView helpText) {
  if (!MayHoldTag(tagPattern, helpText)) return Text();
  return Guarded("modHelper", "GetSingleItemComment", [&] {
    try {
      Text result;
      const platform::RegExpMatches matches = GetRawPatternMatches(tagPattern, helpText);
      for (size_t i = 0; i < matches.size(); ++i) {
        const Text piece = TagText(LineAfter(UpToNext(helpText, matches, i), EndOf(matches[i])));
        if (!piece.empty()) result += Text(joiner) + piece;
      }
      UnmaskLetters(result);
      return result;
    } catch (const EngineError& e) {
      throw EngineError(e.Number(), e.Source(), e.Description() + U" Tag: " + Text(tagPattern));
    }
  }, ErrorForm::Module);
}

void FinishHelpBlock(Text& text) {
  // The coloured blocks go first: their HTML must not have the <pre>
  // rewriting ("&nbsp;", masked dashes) done to the source inside them.
  ProcessVeltraneTag(text, U"SQL");
  ProcessVeltraneTag(text, U"XML");
  ProcessPRE(text);
  text = platform::ReplaceAll(text, U"\n", U"");
  text = platform::ReplaceAll(text, U"\r", U"");
  text = platform::ReplaceAll(text, Text(1, kCode180), U"\r\n");
  text = platform::RegExp(U"[\\n\\r]{1}[ \\t]*--[ \\t]?|[\\n\\r]{1}[ \\t]*--$", true, true).Replace(text, U" ");
}

Text GetBlockComment(TextView startPattern, TextView endPattern, TextView helpText, platform::RegExp* regExp) {
  if (!MayHoldTag(startPattern, helpText)) return Text();
  const std::string label = "GetBlockComment::" + platform::ToUtf8(startPattern);
  return Guarded("modHelper", label, [&] {
    const platform::RegExp end(endPattern, false, true);
    const platform::RegExpMatches starts = GetRawPatternMatches(startPattern, helpText, regExp);
    Text result;
    for (size_t i = 0; i < starts.size(); ++i) {
      const TextView rest = TrimView(UpToNext(helpText, starts, i).substr(EndOf(starts[i])));
      const platform::RegExpMatches found = end.Execute(rest);
      if (!found.empty()) result += U" " + Text(rest.substr(0, found.front().FirstIndex));
    }
    if (starts.empty()) return result;
    FinishHelpBlock(result);
    result = UnmaskText(result);
    UnmaskLetters(result);
    return result;
  }, ErrorForm::Module);
}

void ParseAttributedHelpTag(TextView singlePattern, TextView helpText, Attributes& target, bool addNew,
                            TextView blockPattern, TextView endTag, bool dropAt) {
  if (!MayHoldTag(singlePattern, helpText) && (blockPattern.empty() || !MayHoldTag(blockPattern, helpText))) return;
  Guarded("modHelper", "ParseAttributedHelpTag", [&] {
    const platform::RegExpMatches lines = GetRawPatternMatches(singlePattern, helpText);
    for (size_t i = 0; i < lines.size(); ++i) {
      StoreSingleLineEntry(target, LineAfter(UpToNext(helpText, lines, i), EndOf(lines[i])), addNew, dropAt);
    }
    if (blockPattern.empty()) return;
    const platform::RegExpMatches blocks = GetRawPatternMatches(blockPattern, helpText);
    for (size_t i = 0; i < blocks.size(); ++i) {
      StoreEntry(target, BlockItemName(blocks[i].Value, dropAt),
                 BlockText(UpToNext(helpText, blocks, i).substr(EndOf(blocks[i])), endTag), addNew);
    }
  }, ErrorForm::Module);
}

}  // namespace fendrake
