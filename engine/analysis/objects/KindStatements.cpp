/*
 * Cuts code into statements at each match of a pattern and later gives a statement its own source
 * text. Rest is a view into code, and the source's length is worked out from the distance between
 * their pointers, so both steps need the same, unchanged code buffer.
 */
#include "engine/analysis/objects/KindStatements.h"

#include <algorithm>

#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"

namespace fendrake {

std::vector<KindStatement> StatementsOfKind(TextView pattern, TextView code) {
  const RegExpMatches matches = ExecutePattern(pattern, code);
  std::vector<KindStatement> statements;
  statements.reserve(matches.size());
  for (size_t i = 0; i < matches.size(); ++i) {
    const size_t start = std::min(code.size(), matches[i].FirstIndex);
    const size_t restStart = std::min(code.size(), start + matches[i].Length);
    // Rest stops at the next match, or at the code's end for the last one; the max keeps its
    // length from wrapping below zero.
    const size_t end = i + 1 < matches.size() ? std::max(restStart, matches[i + 1].FirstIndex) : code.size();
    statements.push_back({start, code.substr(restStart, std::min(end, code.size()) - restStart)});
  }
  return statements;
}

Text CleanedName(TextView written) {
  Text name(TrimView(written));
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

TextView StatementSource(TextView batch, TextView code, const std::vector<KindStatement>& statements,
                         const KindStatement& statement, size_t consumed) {
  if (statements.size() <= 1) return batch;
  const size_t restStart = static_cast<size_t>(statement.Rest.data() - code.data());
  consumed = std::min(consumed, statement.Rest.size());
  // The ";" that ends the statement belongs to it.
  const TextView after = statement.Rest.substr(consumed);
  // With Rest " a ; b" and consumed 2, one blank and the ";" bring consumed to 4.
  if (StartsWith(SkipBlanks(after), U';')) consumed += CountBlanks(after) + 1;
  const size_t length = restStart - statement.Start + consumed;
  return TrimView(code.substr(statement.Start, length));
}

}  // namespace fendrake
