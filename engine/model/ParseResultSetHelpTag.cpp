#include "engine/model/ParseResultSetHelpTag.h"

#include "engine/model/ObjectHelp.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/RegExp.h"

#include <vector>

namespace fendrake {

using platform::T;

namespace {

// Result-set numbers beyond this are not numbers an author writes.
constexpr size_t kMaxNumberDigits = 9;

// No number is set 1; leading zeros go; an absurdly long number gives "".
Text ResultSetNumber(const Text& digits) {
  if (digits.empty()) return T("1");
  const size_t first = digits.find_first_not_of(U'0');
  if (first == Text::npos) return T("0");
  if (digits.size() - first > kMaxNumberDigits) return {};
  return digits.substr(first);
}

struct ResultSetEntry {
  Text key;  // the result-set number as decimal text
  Text text;
};

// The entry after each match of tag: its number and its text (to the line
// end, or for a "_BEGIN" block to the end tag).
std::vector<ResultSetEntry> ReadEntries(TextView helpText, TextView tag) {
  const platform::RegExp start(Text(tag) + T("(_BEGIN)?([0-9]*)\\b"), true, true);
  const platform::RegExp end(Text(tag) + T("_END[0-9]*\\b"), false, true);
  std::vector<ResultSetEntry> entries;
  const platform::RegExpMatches matches = start.Execute(helpText);
  for (size_t i = 0; i < matches.size(); ++i) {
    const platform::RegExpMatch& match = matches[i];
    LetHostRunOrStop();
    Text key = ResultSetNumber(match.SubMatches[1]);
    if (key.empty()) continue;
    // An entry ends where the next one starts, so that many entries left
    // unclosed read each character once, not the rest of the text each.
    const size_t next = i + 1 < matches.size() ? matches[i + 1].FirstIndex : helpText.size();
    const size_t from = match.FirstIndex + match.Length;
    Text text = platform::TrimBlanks(helpText.substr(from, next - from));
    if (match.SubMatches[0].empty()) {
      text = text.substr(0, text.find(U"\r\n"));
    } else {
      platform::RegExpMatches endMatch = end.Execute(text);
      if (!endMatch.empty()) text.resize(endMatch[0].FirstIndex);
    }
    entries.push_back({std::move(key), platform::TrimBlanks(text)});
  }
  return entries;
}

void DescribeColumn(ResultColumns& columns, const Text& column, const Text& text, bool override) {
  if (columns.Exists(column)) {
    AppendHelpText(columns.Item(column)->Value, text);
  } else if (override) {
    columns.Add(column, text);
  }
}

void DescribeDeclaredColumn(ParameterDetails& columns, const Text& column, const Text& text, bool override) {
  if (ParameterDetailPtr held = columns.Find(column)) {
    AppendHelpText(held->Description, text);
  } else if (override) {
    columns.Add(column, text)->Name = NormaliseName(column);
  }
}

void ApplyColumnEntry(ResultSets& resultSets, const ResultSetEntry& entry, bool override) {
  Text column;
  Text text;
  if (!SplitNamedEntry(entry.text, column, text)) return;
  size_t removed = 0;
  GetCleanedObjectName(column, removed, false, true);
  if (column.empty()) return;
  if (override && !resultSets.Exists(entry.key)) resultSets.Add(entry.key, {});
  ResultSetPtr set = resultSets.Find(entry.key);
  if (!set) return;
  // Firebird procedures declare their output columns; a set whose SELECT
  // gave no columns is described through them.
  const bool declared = EngineDialect() == kDialectFirebird && set->Columns()->Count() == 0;
  if (declared) {
    DescribeDeclaredColumn(*set->ParameterizedColumns(), column, text, override);
  } else {
    DescribeColumn(*set->Columns(), column, text, override);
  }
}

}  // namespace

void ParseResultSetHelpTag(TextView helpText, ResultSets& resultSets, bool override) {
  Guarded("modHelper", "ParseResultSetHelpTag", [&] {
    for (const ResultSetEntry& entry : ReadEntries(helpText, T("##RS"))) {
      ApplyColumnEntry(resultSets, entry, override);
    }
    for (const ResultSetEntry& entry : ReadEntries(helpText, T("##RSD"))) {
      if (ResultSetPtr set = resultSets.Find(entry.key)) AppendHelpText(set->Description, entry.text);
    }
  }, ErrorForm::Module);
}

}  // namespace fendrake
