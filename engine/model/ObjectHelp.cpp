/*
 * Searches comment text for help tags with regular expressions and turns what follows them into
 * names, descriptions and an icon number. The pattern from NamePrefixPattern is spliced as it
 * stands into the larger patterns of the readers, so they need pattern source and not a plain
 * name. Readers with several forms try them in a fixed order and stop at the first that yields
 * text. The functions that append or apply write into the caller's fields and leave them as they
 * were when a tag gives nothing usable.
 */
#include "engine/model/ObjectHelp.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/support/EngineDialect.h"
#include "engine/support/HelpComments.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/modHost.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::T;

namespace {

// A name (bracketed, quoted or bare parts) followed by "^^": a tag written
// for one named object.
constexpr TextView kAnyNameThenCarets = U"(?:\\[[^\\]\\r\\n]*\\]|\"[^\"\\r\\n]*\"|[^\\s\\^\\[\\]\"])++\\s*+\\^\\^";

// What may follow a name for it to be the whole name: not another name
// character, a dot of a longer dotted name, or a non-ASCII (masked) letter.
constexpr TextView kNameEnd = U"(?![\\w@#$.]|[^\\x00-\\x7F])";

// A number as the icon tag may write it: sign, digits, fraction, exponent.
bool ReadNumber(TextView text, double& value) {
  std::string ascii;
  for (char32_t c : text) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  // from_chars accepts a minus but no plus, so one leading plus is dropped here; a second one is
  // refused.
  if (!ascii.empty() && ascii[0] == '+') ascii.erase(0, 1);
  if (ascii.empty() || ascii[0] == '+') return false;
  const char* end = ascii.data() + ascii.size();
  auto [ptr, ec] = std::from_chars(ascii.data(), end, value, std::chars_format::general);
  // The whole text has to be consumed, so "12px" fails, and the finite test refuses "inf" and
  // "nan", which from_chars would accept.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

}  // namespace

// For "dbo.p ^^ loads" the carets stand at 6 and the text starts at 8, giving "dbo.p" and "loads";
// "dbo.p loads" is cut at the blank at 5. The outputs are written only on success.
bool SplitNamedEntry(TextView entry, Text& name, Text& text) {
  size_t cut = entry.find(U"^^");
  size_t textStart = cut + 2;
  if (cut == TextView::npos) {
    cut = entry.find(U' ');
    textStart = cut + 1;
  }
  if (cut == TextView::npos) return false;
  name = platform::TrimBlanks(entry.substr(0, cut));
  text = platform::TrimBlanks(entry.substr(textStart));
  return true;
}

Text NamePrefixPattern(TextView objectName) {
  return GetObjectExpressionQuery(objectName) + T("\\s*\\^\\^\\s*");
}

bool IsExcludedByHelp(TextView helpText, TextView objectName) {
  // This check comes first so that the pattern is built only for text that may hold the tag.
  if (!MayHoldTag(U"##EXCL", helpText)) return false;
  platform::RegExp exclusion(T("##EXCL\\s+") + GetObjectExpressionQuery(objectName) + Text(kNameEnd), false,
                             true);
  return exclusion.Test(helpText);
}

void AppendHelpText(Text& field, TextView addition) {
  if (addition.empty()) return;
  platform::AppendTrimmed(field, addition);
}

void AppendHelpText(RareText& field, TextView addition) {
  // Edit is reached only when there is text to add, which keeps an unused field unmade.
  if (!addition.empty()) AppendHelpText(field.Edit(), addition);
}

Text ReadExampleHelp(TextView helpText, TextView namePrefix) {
  Text example = GetSingleItemComment(T("##EX\\s+") + Text(namePrefix), T(" "), helpText);
  if (example.empty()) {
    example = GetBlockComment(T("##EX_BEGIN\\s+") + Text(namePrefix), T("(--)?\\s*##EX_END\\b"), helpText);
  }
  // The underscore is a word character, so the boundary keeps this bare form from matching
  // "##EX_BEGIN" or "##EXCL".
  if (example.empty()) example = GetSingleItemComment(T("##EX\\b"), T(" "), helpText);
  return example;
}


Text ReadSeeAlsoHelp(TextView helpText, TextView namePrefix) {
  Text seeAlso = GetSingleItemComment(T("##SA\\s+") + Text(namePrefix), T(";"), helpText);
  if (seeAlso.empty()) seeAlso = GetSingleItemComment(T("##SA\\b"), T(";"), helpText);
  return seeAlso;
}

Text ReadNamedHelp(TextView helpText, TextView tag, TextView namePrefix) {
  Text text = GetSingleItemComment(Text(tag) + T("\\s+") + Text(namePrefix), T(" "), helpText);
  if (text.empty()) {
    text = GetBlockComment(Text(tag) + T("_BEGIN\\s+") + Text(namePrefix), T("(--)?\\s*") + Text(tag) + T("_END\\b"),
                           helpText);
  }
  return text;
}

Text ReadDescriptionHelp(TextView helpText, TextView namePrefix) {
  const Text blockEnd = T("(--)?\\s*##BD_END\\b");
  Text unnamedLine = T("##BD\\b");
  Text unnamedBlock = T("##BD_BEGIN\\s+");
  if (EngineDialect() == kDialectSqlAnywhere) {
    const Text named = ReadNamedHelp(helpText, T("##BD"), namePrefix);
    if (!named.empty()) return named;
    // The lookahead makes the bare tag skip lines addressed to some named object, which would
    // otherwise end up in this object's description.
    unnamedLine += T("(?!\\s+") + Text(kAnyNameThenCarets) + T(")");
    // The blanks are matched possessively. If one could be given back, the lookahead would be
    // tried at a blank, where no name can start, and a block written for a named object would pass
    // as unnamed.
    unnamedBlock = T("##BD_BEGIN\\s++(?!") + Text(kAnyNameThenCarets) + T(")");
  }
  Text description = GetSingleItemComment(unnamedLine, T(" "), helpText);
  if (description.empty()) description = GetBlockComment(unnamedBlock, blockEnd, helpText);
  return description;
}

void ApplyIconHelp(TextView helpText, TextView namePrefix, int32_t& iconIndex) {
  const Text text = platform::TrimBlanks(GetSingleItemComment(T("##II\\s+") + Text(namePrefix), T(" "), helpText));
  double value = 0;
  if (!ReadNumber(text, value)) return;
  const double rounded = std::nearbyint(value);  // ties to even
  // 0.5 rounds to 0 and is refused, while 42.5 rounds to 42 and is taken. Testing the range before
  // the cast also keeps huge values out of the integer conversion.
  if (rounded >= 1 && rounded <= 42) iconIndex = static_cast<int32_t>(rounded);
}

void ApplyExecutedProcedureHelp(TextView helpText, Attributes& execs, bool override) {
  static constexpr size_t kTagLength = 4;  // "##EP"
  const platform::RegExp tag(T("##EP\\b"), true, true);
  for (const platform::RegExpMatch& match : tag.Execute(helpText)) {
    LetHostRunOrStop();
    Text entry = platform::TrimBlanks(helpText.substr(match.FirstIndex + kTagLength));
    // The line ends at its break; a CR left behind would end up in the text.
    entry = platform::TrimBlanks(TextView(entry).substr(0, entry.find_first_of(U"\r\n")));
    Text name;
    Text text;
    // A tag with nothing after it on its line leaves an empty entry, which is refused here.
    if (!SplitNamedEntry(entry, name, text)) continue;
    size_t removed = 0;
    GetCleanedObjectName(name, removed, false, true);
    if (name.empty()) continue;
    // Item is asked only after Exists has confirmed the name.
    if (AttributeItemPtr held = execs.Exists(name) ? execs.Item(name) : nullptr) {
      // The value keeps what it had; the note goes after a blank.
      held->Value += U" " + text;
    } else if (override) {
      execs.Add(name, text);
    }
  }
}

}  // namespace fendrake
