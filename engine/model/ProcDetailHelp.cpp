#include "engine/model/ObjectHelp.h"
#include "engine/model/ParseResultSetHelpTag.h"
#include "engine/model/ProcDetail.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HelpComments.h"
#include "engine/support/HelpPatterns.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

namespace {

// Parameter lists hold long block texts.
constexpr int32_t kParameterHelpLength = 1000000;

// A name (bracketed, quoted or bare parts) followed by "^^": a tag written
// for one named object.
constexpr TextView kAnyNameThenCarets = U"(?:\\[[^\\]\\r\\n]*\\]|\"[^\"\\r\\n]*\"|[^\\s\\^\\[\\]\"])++\\s*+\\^\\^";

// The description tags. In SQL Anywhere scripts one comment may describe
// several procedures, so there a tag written for a named object describes
// that object only; the unnamed forms are read when it has none. Elsewhere
// the unnamed forms are read, and they also take named tags whole.
Text ReadDescriptionHelp(TextView helpText, TextView namePrefix) {
  const Text blockEnd = T("(--)?\\s*##BD_END\\b");
  Text unnamedLine = T("##BD\\b");
  Text unnamedBlock = T("##BD_BEGIN\\s+");
  if (EngineDialect() == kDialectSqlAnywhere) {
    Text named = GetSingleItemComment(T("##BD\\s+") + Text(namePrefix), T(" "), helpText);
    if (named.empty()) named = GetBlockComment(T("##BD_BEGIN\\s+") + Text(namePrefix), blockEnd, helpText);
    if (!named.empty()) return named;
    unnamedLine += T("(?!\\s+") + Text(kAnyNameThenCarets) + T(")");
    unnamedBlock = T("##BD_BEGIN\\s++(?!") + Text(kAnyNameThenCarets) + T(")");
  }
  Text description = GetSingleItemComment(unnamedLine, T(" "), helpText);
  if (description.empty()) description = GetBlockComment(unnamedBlock, blockEnd, helpText);
  return description;
}

// "##PD" or "##RD" entries into target. SQL Anywhere also reads the forms
// that name the procedure first ("##PD proc ^^ @p ^^ text"); "\K" starts
// such a block's match at the item name, where the reader expects it.
void ReadAttributedHelp(TextView helpText, TextView tag, TextView blockPattern, TextView namePrefix,
                        Attributes& target, bool addNew, bool dropAt) {
  const Text endTag = Text(tag) + T("_END");
  ParseAttributedHelpTag(Text(tag) + T("\\b"), helpText, target, addNew, blockPattern, endTag, dropAt);
  if (EngineDialect() != kDialectSqlAnywhere) return;
  const Text namedLine = Text(tag) + T("\\s+") + Text(namePrefix);
  const Text namedBlock = Text(tag).substr(1) + T("_BEGIN\\s+") + Text(namePrefix) + T("\\K") +
                          Text(kAttributedBlockTail);
  ParseAttributedHelpTag(namedLine, helpText, target, addNew, namedBlock, endTag, dropAt);
}

}  // namespace

void ProcDetail::AddHelp(TextView helpText) {
  Guarded("ProcDetail", "AddHelp", [&] {
    const Text prefix = NamePrefixPattern(Name);
    if (IsExcludedByHelp(helpText, Name)) Exclude = true;
    AppendHelpText(Example, ReadExampleHelp(helpText, prefix));

    Text seeAlso = GetSingleItemComment(T("##SA\\s+") + prefix, T(";"), helpText);
    if (seeAlso.empty()) seeAlso = GetSingleItemComment(T("##SA\\b"), T(";"), helpText);
    AppendHelpText(SeeAlso, seeAlso);

    AppendHelpText(Description, ReadDescriptionHelp(helpText, prefix));

    Attributes parameterHelp;
    parameterHelp.SetAttributeLength(kParameterHelpLength);
    ReadAttributedHelp(helpText, T("##PD"), kPDBlockPattern, prefix, parameterHelp, true, true);
    ParameterDetails()->AddHelp(parameterHelp, Override);

    ReadAttributedHelp(helpText, T("##RD"), kRDBlockPattern, prefix, *ReturnValues(), Override, false);
    ParseResultSetHelpTag(helpText, *ResultSets(), Override);
    ApplyIconHelp(helpText, prefix, IconIndex);
    ApplyExecutedProcedureHelp(helpText, *Execs(), Override);
  });
}

}  // namespace fendrake
