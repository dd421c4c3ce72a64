/*
 * Reads a view's help tags into its fields, each tag kind by its own reader over the same text.
 */
#include "engine/model/ObjectHelp.h"
#include "engine/model/ParseResultSetHelpTag.h"
#include "engine/model/ViewDetail.h"
#include "engine/support/HelpComments.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

void ViewDetail::AddHelp(TextView allHelp) {
  Guarded("ViewDetail", "AddHelp", [&] {
    // Every reader below looks for "##" tags: one test of the text spares them all.
    const TextView helpText = HelpWithTags(allHelp);
    // The pattern is built from Name, so Name must be set before help is applied.
    const Text prefix = NamePrefixPattern(Name);
    // The flag is only raised here; help without the tag leaves an earlier exclusion standing.
    if (IsExcludedByHelp(helpText, Name)) Exclude = true;
    Text description = GetSingleItemComment(T("##BD\\b"), T(" "), helpText);
    // The block form is read only when the single-line ##BD gave nothing, so with both present the
    // single line wins.
    if (description.empty()) description = GetBlockComment(T("##BD_BEGIN\\s+"), T("(--)?\\s*##BD_END\\b"), helpText);
    AppendHelpText(Description, description);
    ParseResultSetHelpTag(helpText, *ResultSets(), Override);
    AppendHelpText(Example, ReadExampleHelp(helpText, prefix));
    AppendHelpText(SeeAlso, ReadSeeAlsoHelp(helpText, prefix));
    ApplyIconHelp(helpText, prefix, IconIndex);
    ApplyExecutedProcedureHelp(helpText, *Execs(), Override);
  });
}

}  // namespace fendrake
