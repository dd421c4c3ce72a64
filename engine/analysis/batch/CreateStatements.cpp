/*
 * Notes where the code creates each name, so that a caller can ask whether an object is created at
 * or after a given place. The constructor maps each folded name to the offset of its CREATE, and
 * CreatesAfter looks names up there.
 */
#include "engine/analysis/batch/CreateStatements.h"

#include <algorithm>

#include "engine/analysis/objects/DropObject.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/model/ObjectKeys.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

constexpr TextView kLabel = U"Drop processing";

// The name a CREATE statement gives (before its column or parameter list);
// rest moves past it.
Text CreatedName(TextView& rest) {
  Text span;
  const Text identifier = GetIdentifer(rest, span, kLabel);
  // Steps over the longer of the two texts, but not past the end.
  rest = rest.substr(std::min(rest.size(), std::max(span.size(), identifier.size())));
  return DefinedObjectName(identifier, true);
}

}  // namespace

CreateStatements::CreateStatements(TextView pattern, bool index, TextView code) {
  if (pattern.empty()) return;
  for (const RegExpMatch& match : ExecutePattern(pattern, code)) {
    LetHostRunOrStop();
    TextView rest = code.substr(std::min(code.size(), match.FirstIndex + match.Length));
    Text name = CreatedName(rest);
    if (index) {
      rest = SkipBlanks(rest);
      // An index is filed under its table: "ix on t" gives t.ix. Without ON there is no table, so
      // it is skipped.
      if (!BeginsWithKeyword(rest, U"on")) continue;
      rest = SkipBlanks(rest.substr(2));
      name = CreatedName(rest) + U"." + name;
    }
    // A later CREATE overwrites an earlier one. With creates at 10 and 90, position 50 is answered
    // by the 90.
    if (!name.empty()) last_[FoldedObjectName(name)] = match.FirstIndex;
  }
}

bool CreateStatements::CreatesAfter(TextView name, size_t position) const {
  for (const Text& candidate : {FoldedObjectName(name), FoldedObjectName(OwnerRetryName(name))}) {
    const auto found = last_.find(candidate);
    if (found != last_.end() && found->second >= position) return true;
  }
  return false;
}

}  // namespace fendrake
