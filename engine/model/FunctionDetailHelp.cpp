#include "engine/model/FunctionDetail.h"
#include "engine/model/ObjectHelp.h"
#include "engine/model/ParseResultSetHelpTag.h"
#include "engine/support/HelpComments.h"
#include "engine/support/HelpPatterns.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

namespace {
constexpr int32_t kParameterHelpLength = 100000;
}  // namespace

void FunctionDetail::AddHelp(TextView helpText) {
  Guarded("FunctionDetail", "AddHelp", [&] {
    const Text prefix = NamePrefixPattern(Name);
    if (IsExcludedByHelp(helpText, Name)) Exclude = true;
    // Only the entry that names the function describes it: a bare ##FND
    // could belong to any function of the script.
    AppendHelpText(Description, ReadNamedHelp(helpText, T("##FND"), prefix));
    AppendHelpText(Example, ReadExampleHelp(helpText, prefix));
    AppendHelpText(SeeAlso, ReadSeeAlsoHelp(helpText, prefix));
    ApplyIconHelp(helpText, prefix, IconIndex);
    // An external function has no execution list to note on.
    if (Execs()) ApplyExecutedProcedureHelp(helpText, *Execs(), Override);
    ApplyResultHelp(helpText);

    Attributes parameterHelp;
    parameterHelp.SetAttributeLength(kParameterHelpLength);
    ParseAttributedHelpTag(T("##FNPD\\s+") + prefix, helpText, parameterHelp, true,
                           Text(kFNPDBlockStart) + prefix + T("\\K") + Text(kAttributedBlockTail), T("##FNPD_END"), true);
    ParameterDetails()->AddHelp(parameterHelp, Override);
  });
}

void FunctionDetail::ApplyResultHelp(TextView helpText) {
  if (FunctionType == kFunctionInlineTable) {
    ParseResultSetHelpTag(helpText, *ResultSets(), Override);
  } else if (FunctionType == kFunctionMultiStatementTable) {
    auto returned = TableDetails()->Item(Name, true);
    for (const auto& constraint : *returned->Constraints()) constraint->AddHelp(helpText, Name);
  }
}

}  // namespace fendrake
