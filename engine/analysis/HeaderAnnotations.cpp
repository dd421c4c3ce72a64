/*
 * Reads the "##" tags in comments that decide whether an object is overridden, which custom groups
 * it is filed in and what its page header says. TagLineText cuts out what follows a tag on its
 * line, and both the ##AT and the ##PH readers use it.
 */
#include "engine/analysis/HeaderAnnotations.h"

#include "engine/analysis/ObjectAnnotations.h"
#include "engine/analysis/TextRoutines.h"
#include "engine/support/HelpComments.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {
constexpr size_t kTagLength = 4;  // "##AT", "##PH"
}  // namespace

// ##NOV wins over everything: it cancels a forced override and also an ##OV in the same text.
bool OverrideMarker(TextView text, bool forceOverride) {
  if (text.find(U"##") == TextView::npos) return forceOverride;  // neither marker: no pattern to run
  const bool notOverridden = TestPattern(U"##NOV\\b", text);
  if (forceOverride) return !notOverridden;
  return !notOverridden && TestPattern(U"##OV\\b", text);
}

Text TagLineText(TextView comments, size_t afterTag) {
  if (afterTag > comments.size()) return {};
  TextView rest = comments.substr(afterTag);
  // The line ends at its line break or where its block comment closes; a
  // tag with nothing after it on its line takes nothing from the next.
  rest = rest.substr(0, std::min(rest.find_first_of(U"\r\n"), rest.size()));
  rest = rest.substr(0, std::min(rest.find(U"*/"), rest.size()));
  return platform::TrimBlanks(rest);
}

void AddAppliesToHelp(const ParseContext& ctx, TextView comments, TextView name, int32_t objectType,
                      int32_t iconIndex, TextView pageKey) {
  Guarded("HTMLGenerator", "AddAppliesToHelp", [&] {
    if (name.empty()) return;
    for (const auto& match : ExecutePattern(U"##AT\\b", comments)) {
      LetHostRun();
      const Text path = TagLineText(comments, match.FirstIndex + kTagLength);
      if (path.empty()) continue;
      AddToCustomGroup(ctx, JoinAppliesToPath(path), name, objectType, iconIndex, pageKey);
    }
  });
}

Text GetPageHeaderHelp(const ParseContext& ctx, TextView comments, TextView currentHeader) {
  return Guarded("HTMLGenerator", "GetPageHeaderHelp", [&] {
    // An underscore is a word character, so the \b keeps ##PH_BEGIN and ##PH_END from matching as
    // ##PH lines.
    const RegExpMatches lines = ExecutePattern(U"##PH\\b", comments);
    if (lines.empty()) {
      Text block = GetBlockComment(U"##PH_BEGIN\\s+", U"(--)?\\s*##PH_END\\b", comments);
      if (!block.empty()) return block;
      if (!currentHeader.empty()) return Text(currentHeader);
      return ctx.ProjectPageHeader ? *ctx.ProjectPageHeader : Text();
    }
    // Once a ##PH line exists no fallback is used, even if the lines turn out empty. Each text
    // brings its own leading blank, so "A" and "B" give " A B".
    Text header;
    for (const auto& match : lines) {
      const Text text = TagLineText(comments, match.FirstIndex + kTagLength);
      if (text.empty()) continue;
      header += U' ';
      header += text;
    }
    return header;
  });
}

}  // namespace fendrake
