#include "engine/model/ObjectHelp.h"
#include "engine/model/TableDetail.h"
#include "engine/support/HelpComments.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

void TableDetail::AddHelp(TextView allHelp) {
  Guarded("TableDetail", "AddHelp", [&] {
    // Every reader below looks for "##" tags: one test of the text spares them all.
    const TextView helpText = HelpWithTags(allHelp);
    const Text prefix = NamePrefixPattern(Name);
    if (IsExcludedByHelp(helpText, Name)) Exclude = true;
    AppendHelpText(Description, ReadNamedHelp(helpText, T("##TBLD"), prefix));
    AppendHelpText(Example, ReadExampleHelp(helpText, prefix));
    AppendHelpText(SeeAlso, ReadSeeAlsoHelp(helpText, prefix));
    ApplyIconHelp(helpText, prefix, IconIndex);
  });
}

}  // namespace fendrake
