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
  // Every tag below holds a "#" (SQL Anywhere's named blocks are found from
  // their second one): most procedures and batches have no tag at all, and
  // one scan of their comments spares a dozen pattern searches.
  if (helpText.find(U'#') == TextView::npos) return;
  Guarded("ProcDetail", "AddHelp", [&] {
    const Text prefix = NamePrefixPattern(Name);
    if (IsExcludedByHelp(helpText, Name)) Exclude = true;
    AppendHelpText(Example, ReadExampleHelp(helpText, prefix));

    AppendHelpText(SeeAlso, ReadSeeAlsoHelp(helpText, prefix));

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
