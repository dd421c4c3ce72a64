#include "engine/model/ObjectHelp.h"
#include "engine/model/TriggerDetail.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

void TriggerDetail::AddHelp(TextView helpText) {
  Guarded("TriggerDetail", "AddHelp", [&] {
    const Text prefix = NamePrefixPattern(Name);
    if (IsExcludedByHelp(helpText, Name)) Exclude = true;
    // In SQL Anywhere a "##BD" entry that names an object describes that
    // object only.
    AppendHelpText(Description, ReadDescriptionHelp(helpText, prefix));
    AppendHelpText(Example, ReadExampleHelp(helpText, prefix));
    AppendHelpText(SeeAlso, ReadSeeAlsoHelp(helpText, prefix));
    ApplyIconHelp(helpText, prefix, IconIndex);
    // Nothing to note on when the parser handed over no list.
    if (Execs()) ApplyExecutedProcedureHelp(helpText, *Execs(), Override);
  });
}

}  // namespace fendrake
