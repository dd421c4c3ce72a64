#include "engine/analysis/statements/OutputClause.h"

#include <algorithm>

#include "engine/support/KeywordEnd.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/WrittenName.h"
#include "engine/support/Keywords.h"
#include "engine/support/RegExpObject.h"

namespace fendrake {

namespace {

// OUTPUT and the white space before the first item (none before a bracket),
// when that item reads the inserted or deleted rows or names the MERGE
// action.
constexpr TextView kClauseHead =
    U"^output" SQL_KEYWORD_END U"(?=\\[?(inserted|deleted)\\]?\\s*\\.|\\$action\\b)";
constexpr size_t kHeadWindow = 64;

// A word after an item that ends the list rather than naming the item
// ("ielect" is the SELECT of an INSERT as the insert analysis masks it).
bool EndsList(TextView after, TextView objectName) {
  if (after.empty() || StartsWith(after, U';')) return true;
  const Text word = FirstWord(after, objectName);
  return IsCommand(word) || InWordList(word, {U"into", U"values", U"default", U"from", U"where",
                                                              U"option", U"when", U"output", U"ielect"});
}

TextView WithoutComma(TextView text) {
  text = TrimView(text);
  return EndsWith(text, U',') ? TrimView(text.substr(0, text.size() - 1)) : text;
}

}  // namespace

OutputClause ReadOutputClause(TextView text, TextView objectName) {
  OutputClause clause;
  const RegExpMatches head = ExecutePattern(kClauseHead, text.substr(0, kHeadWindow), false);
  if (head.empty()) return clause;
  TextView rest = RestAfter(text, head.front().Length);
  while (!rest.empty()) {
    const TextView item = HeadExpression(rest, objectName);
    if (TrimView(item).empty()) break;
    TextView name = item;
    TextView after = RestAfter(rest, item.size());
    if (!EndsWith(TrimView(item), U',')) {
      const bool as = BeginsWithWord(after, U"as");
      if (as) after = RestAfter(after, 2);
      if (as || (!StartsWith(after, U',') && !EndsList(after, objectName))) {
        name = HeadExpression(after, objectName);
        after = RestAfter(after, name.size());
      }
    }
    clause.Columns.push_back(WithoutComma(name));
    rest = after;
    if (EndsWith(TrimView(name), U',')) continue;
    if (!StartsWith(rest, U',')) break;
    rest = RestAfter(rest, 1);
  }
  if (BeginsWithWord(rest, U"into")) {
    const TextView target = RestAfter(rest, 4);
    clause.Target = target.substr(0, std::min(WrittenName(target, objectName).size(), target.size()));
    rest = RestAfter(target, clause.Target.size());
    if (StartsWith(rest, U'(')) rest = RestAfter(rest, HeadExpression(rest, objectName).size());
  }
  clause.Length = OffsetIn(text, rest);
  return clause;
}

TextView SkipOutputClause(TextView text, TextView objectName) {
  if (!BeginsWithWord(text, U"output")) return text;
  return RestAfter(text, ReadOutputClause(text, objectName).Length);
}

}  // namespace fendrake
