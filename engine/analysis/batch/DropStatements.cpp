// ProcessDrop: the objects that DROP statements remove leave the model,
// unless the run ignores drops of their kind or the same batch creates them
// again after the DROP.
#include <map>
#include <optional>
#include <vector>

#include "engine/analysis/batch/BatchReaders.h"
#include "engine/analysis/batch/CreateStatements.h"
#include "engine/analysis/objects/DropObject.h"
#include "engine/analysis/objects/IndexParser.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/support/Expressions.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::EqualsNoCase;
using platform::T;

constexpr TextView kDropPattern =
    U"\\bdrop\\s+(proc\\b|procedure\\b|view\\b|table\\b|index\\b|function\\b|trigger\\b|type\\b|domain\\b|"
    U"datatype\\b|synonym\\b)" SQL_NAME_KEYWORD_END;
constexpr TextView kLabel = U"Drop processing";

struct DropRule {
  TextView Word;
  // The statement that creates the object again in the same batch.
  TextView Recreate;
  // The switch that keeps dropped objects of the kind; none for types.
  bool GeneratorSettings::*Ignore;
  // None: the kind is not documented, nothing is removed.
  std::optional<DropKind> Kind;
};

constexpr TextView kRecreateProcedure = U"\\bcreate\\s+(proc\\b|procedure\\b)" SQL_NAME_KEYWORD_END;
constexpr TextView kRecreateType = U"\\bcreate\\s+(type\\b|datatype\\b|domain\\b)" SQL_NAME_KEYWORD_END;

constexpr DropRule kRules[] = {
    {U"proc", kRecreateProcedure, &GeneratorSettings::IgnoreDropProcs, DropKind::Procedure},
    {U"procedure", kRecreateProcedure, &GeneratorSettings::IgnoreDropProcs, DropKind::Procedure},
    {U"trigger", U"\\bcreate\\s+trigger" SQL_NAME_KEYWORD_END, &GeneratorSettings::IgnoreDropTriggers,
     DropKind::Trigger},
    {U"table", U"\\bcreate\\s+table" SQL_NAME_KEYWORD_END, &GeneratorSettings::IgnoreDropTables, DropKind::Table},
    // An index is created with its options before INDEX and its table after
    // its name.
    {U"index", kCreateIndexPattern, &GeneratorSettings::IgnoreDropIndicies, DropKind::Index},
    {U"function", U"\\bcreate\\s+function" SQL_NAME_KEYWORD_END, &GeneratorSettings::IgnoreDropFunctions,
     DropKind::Function},
    {U"view", U"\\bcreate\\s+view" SQL_NAME_KEYWORD_END, &GeneratorSettings::IgnoreDropViews, DropKind::View},
    {U"type", kRecreateType, nullptr, DropKind::Type},
    {U"datatype", kRecreateType, nullptr, DropKind::Type},
    {U"domain", kRecreateType, nullptr, DropKind::Type},
    {U"synonym", U"", nullptr, std::nullopt},
};

const DropRule* RuleFor(TextView word) {
  for (const DropRule& rule : kRules) {
    if (EqualsNoCase(rule.Word, word)) return &rule;
  }
  return nullptr;
}

// DROP ... IF EXISTS names the objects after the two words.
TextView SkipIfExists(TextView names) {
  if (!BeginsWithKeyword(names, U"if")) return names;
  const TextView rest = SkipBlanks(names.substr(2));
  if (!BeginsWithKeyword(rest, U"exists")) return names;
  return SkipBlanks(rest.substr(6));
}

// The expression at the head of rest, trimmed; rest moves past it and the
// blanks after it. Empty when the scanner takes nothing.
Text TakeExpression(TextView& rest) {
  const size_t length = std::min(GetExpressionLength(rest, kLabel), rest.size());
  Text value(TrimView(rest.substr(0, length)));
  rest = SkipBlanks(rest.substr(length));
  return value;
}

bool TakeComma(Text& name, TextView& rest) {
  if (EndsWith(name, U',')) {
    name = Text(TrimView(TextView(name).substr(0, name.size() - 1)));
    return true;
  }
  if (!StartsWith(rest, U',')) return false;
  rest = SkipBlanks(rest.substr(1));
  return true;
}

Text CleanName(Text name) {
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

// The names a DROP lists: "a, b", "IF EXISTS a"; an index given as
// "ix ON t" (SQL Server 2005) is named "t.ix" as the index parser keys it.
std::vector<Text> ReadDropNames(TextView names, bool index) {
  std::vector<Text> result;
  TextView rest = SkipIfExists(SkipBlanks(names));
  while (!rest.empty()) {
    LetHostRunOrStop();
    Text name = TakeExpression(rest);
    if (name.empty()) break;
    bool more = TakeComma(name, rest);
    if (index && !more && BeginsWithKeyword(rest, U"on")) {
      rest = SkipBlanks(rest.substr(2));
      Text table = TakeExpression(rest);
      more = TakeComma(table, rest);
      if (!table.empty()) name = CleanName(table) + U"." + CleanName(name);
    }
    result.push_back(CleanName(name));
    if (!more) break;
  }
  return result;
}

// Removes the entries of the object from every custom contents group.
void RemoveFromCustomGroups(const ParseContext& ctx, const DocumentedObject& object, TextView name) {
  for (TOCData* group : CustomGroups(ctx)) RemoveEntryOf(group, object, name);
}

// Drops the objects one batch names. The re-creations of a kind and the
// indices by table are read when a DROP first needs them, so a long list
// of names costs one pass over the code and the indices.
class DropReader {
 public:
  DropReader(const ParseContext& ctx, TextView code) : ctx_(ctx), code_(code) {}

  void Drop(const DropRule& rule, TextView name, size_t dropAt) {
    if (!rule.Kind || name.empty()) return;
    if (rule.Ignore && ctx_.Setting().*rule.Ignore) return;
    auto found = recreations_.find(&rule);
    if (found == recreations_.end()) {
      found = recreations_.emplace(&rule, CreateStatements(rule.Recreate, rule.Kind == DropKind::Index, code_)).first;
    }
    if (found->second.CreatesAfter(name, dropAt)) return;
    const DocumentedObjectPtr dropped = DropObject(ctx_, *rule.Kind, name);
    if (rule.Kind == DropKind::Table) DropIndicesOf(name, dropped.get());
    if (dropped) RemoveFromCustomGroups(ctx_, *dropped, name);
  }

 private:
  // A dropped table takes its indices with it, from the object index and
  // every custom contents group.
  void DropIndicesOf(TextView tableName, const DocumentedObject* table) {
    if (!ctx_.DocumentedIndices || !*ctx_.DocumentedIndices) return;
    if (!indices_) indices_.emplace(**ctx_.DocumentedIndices);
    std::vector<TOCData*> lists = CustomGroups(ctx_);
    lists.insert(lists.begin(), RunObjectIndex(ctx_));
    DropIndicesOfTable(*indices_, tableName, table, lists);
  }

  const ParseContext& ctx_;
  TextView code_;
  std::map<const DropRule*, CreateStatements> recreations_;
  std::optional<IndicesByTable> indices_;
};

}  // namespace

void ProcessDrop(const ParseContext& ctx, TextView code, RenameCalls* renames) {
  try {
    const RegExpMatches matches = ExecutePattern(kDropPattern, code);
    if (matches.empty()) {
      WriteLog(T("Request to process an object drop, but no drops were found in the batch.  File: ") +
                   ctx.CurrentFileName(),
               0);
      return;
    }
    DropReader reader(ctx, code);
    for (const RegExpMatch& match : matches) {
      const DropRule* rule = RuleFor(TrimView(Submatches(match).at(0)));
      if (!rule) continue;
      if (renames) renames->ApplyBefore(match.FirstIndex);
      const TextView names = code.substr(std::min(code.size(), match.FirstIndex + match.Length));
      for (const Text& name : ReadDropNames(names, rule->Kind == DropKind::Index)) {
        reader.Drop(*rule, name, match.FirstIndex);
      }
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessDrop", ErrorForm::Module);
  }
}

}  // namespace fendrake
