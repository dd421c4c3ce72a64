#include "engine/analysis/batch/RunTimeDefinitions.h"

#include <algorithm>
#include <array>

#include "engine/analysis/batch/BatchTests.h"
#include "engine/analysis/objects/IndexParser.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/model/Roles.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::T;

constexpr TextView kLabel = U"Run-time names";

// Where a definition's name stands: after its head, as the first argument
// of a system procedure (sp_addtype, sp_addrole, sp_addrolemember), or,
// for an index, after its head and after the ON that names its table.
enum class NameAt { Head, Argument, HeadAndTable };

struct DefinitionKind {
  TextView Word;  // lower case; every head of the kind holds it
  TextView Kind;  // as the log line names it
  NameAt Name;
};

// Looked up in this order: the first whose word a head holds is its kind.
constexpr std::array<DefinitionKind, 12> kKinds = {{
    {U"sp_addrole", U"role", NameAt::Argument},  // also sp_addrolemember
    {U"sp_addtype", U"user defined type", NameAt::Argument},
    {U"role", U"role", NameAt::Head},
    {U"synonym", U"synonym", NameAt::Head},
    {U"index", U"index", NameAt::HeadAndTable},
    {U"trigger", U"trigger", NameAt::Head},
    {U"view", U"view", NameAt::Head},
    {U"proc", U"procedure", NameAt::Head},
    {U"function", U"function", NameAt::Head},
    {U"table", U"table", NameAt::Head},
    {U"domain", U"domain", NameAt::Head},
    {U"type", U"user defined type", NameAt::Head},
}};

const DefinitionKind* DefinitionKindOf(TextView head) {
  const Text lower = platform::LowerAscii(head);
  for (const DefinitionKind& kind : kKinds) {
    if (lower.find(kind.Word) != Text::npos) return &kind;
  }
  return nullptr;
}

// Every head the batch tests, the role reader and the synonym reader look
// for in the engine dialect, as one pattern.
Text HeadsPattern(int32_t dialect) {
  Text pattern;
  const auto add = [&pattern](TextView head) {
    if (!pattern.empty()) pattern += U'|';
    pattern += T("(?:") + Text(head) + T(")");
  };
  for (TextView head : {kProcedureHead, kViewHead, kTriggerHead, kCreateIndexPattern, kTableHead}) add(head);
  add(dialect == kDialectFirebird ? kFirebirdFunctionHead : kFunctionHead);
  switch (dialect) {
    case kDialectFirebird:
      add(kFirebirdDomainHead);
      break;
    case kDialectSqlAnywhere:
      add(kAnywhereTypeHead);
      break;
    case kDialectSqlServer2005:
      add(kSql2005TypeHead);
      break;
    default:
      add(kAddTypeHead);
      break;
  }
  if (dialect != kDialectFirebird) add(kSynonymPattern);
  add(RolePattern(dialect));
  add(kRoleMemberPattern);
  return pattern;
}

// No object is named after a variable: a part that begins with "@" is a
// value of the run. A bracketed part is a name as written, "@" and all
// («ut.[@ut:SkipTest]»); only dynamic SQL's decoding puts a blank between
// a literal's "[" and the variable it joins ('[' + @name + ']' reads
// «[ @name ]»), and that variable is a value of the run too.
bool HasVariablePart(TextView name) {
  for (size_t start = 0; start <= name.size();) {
    const size_t dot = name.find(U'.', start);
    TextView part = SkipWhite(name.substr(start, dot == TextView::npos ? TextView::npos : dot - start));
    if (StartsWith(part, U'[')) {
      const TextView inside = part.substr(1);
      part = StartsWith(inside, U'@') ? TextView() : SkipWhite(inside);
    }
    if (StartsWith(part, U'@')) return true;
    if (dot == TextView::npos) break;
    start = dot + 1;
  }
  return false;
}

// QUOTENAME(SCHEMA_NAME()) . QUOTENAME(@name): the name is a call whose
// value a dot continues.
bool IsCalledPart(TextView rest) {
  rest = SkipWhite(rest);
  if (!StartsWith(rest, U'(')) return false;
  const size_t close = FindMatchingClose(rest, 0, U'(', U')');
  if (close == TextView::npos) return false;
  return StartsWith(SkipWhite(rest.substr(close + 1)), U'.');
}

// A name as written and what follows it.
struct WrittenName {
  Text Name;
  TextView Rest;
};

WrittenName NameAtHead(TextView text) {
  text = SkipWhite(text);
  Text span;
  Text name = GetIdentifer(text, span, kLabel);
  const size_t used = std::min(std::max(span.size(), name.size()), text.size());
  return {std::move(name), text.substr(used)};
}

// The first argument of a call, or the value given to it by its name
// (@rolename = ...); SQL Anywhere may put the arguments in parentheses.
WrittenName FirstArgument(TextView text) {
  text = SkipWhite(text);
  if (StartsWith(text, U'(')) text = SkipWhite(text.substr(1));
  TextView value = HeadExpression(text, kLabel);
  TextView rest = RestAfter(text, value.size());
  if (StartsWith(value, U'@') && StartsWith(rest, U'=')) {
    text = SkipWhite(rest.substr(1));
    value = HeadExpression(text, kLabel);
    rest = RestAfter(text, value.size());
  }
  return {Text(value), rest};
}

// openQuote: the quote of the string literal the head stands in (0 when
// it is code): a name that holds it runs past the literal's end.
bool IsExpression(const WrittenName& name, char32_t openQuote) {
  if (openQuote != 0 && name.Name.find(openQuote) != Text::npos) return true;
  return name.Name.find(kRunTimeValue) != Text::npos || HasVariablePart(name.Name) || IsCalledPart(name.Rest);
}

bool NamedAtRunTime(const DefinitionKind& kind, TextView afterHead, char32_t openQuote) {
  if (kind.Name == NameAt::Argument) return IsExpression(FirstArgument(afterHead), openQuote);
  const WrittenName name = NameAtHead(afterHead);
  if (IsExpression(name, openQuote)) return true;
  if (kind.Name != NameAt::HeadAndTable) return false;
  const TextView on = SkipWhite(name.Rest);
  return BeginsWithKeyword(on, U"on") && IsExpression(NameAtHead(on.substr(2)), openQuote);
}

void ReportRunTimeName(const ParseContext& ctx, TextView kind) {
  WriteLog(T("The ") + Text(kind) + T(" defined in file [") + ctx.CurrentFileName() +
               T("] is named by an expression known only when its code runs: it is not documented."),
           0);
}

}  // namespace

bool WithholdRunTimeDefinitions(const ParseContext& ctx, Text& code) {
  if (!MayHoldAnyWord(code, {U"proc", U"view", U"trigger", U"index", U"table", U"function", U"type", U"domain",
                             U"synonym", U"role"})) {
    return false;
  }
  bool withheld = false;
  PrefixState before(code);
  const RegExpMatches heads = ExecutePattern(HeadsPattern(EngineDialect()), code);
  for (size_t i = 0; i < heads.size(); ++i) {
    const RegExpMatch& head = heads[i];
    const DefinitionKind* kind = DefinitionKindOf(head.Value);
    if (kind == nullptr) continue;
    before.AdvanceTo(head.FirstIndex + 1);
    const size_t end = std::min(code.size(), head.FirstIndex + head.Length);
    // A statement is read up to the next one at most, so that many heads
    // cost no more than one reading of the code.
    const size_t next = i + 1 < heads.size() ? std::max(end, heads[i + 1].FirstIndex) : code.size();
    if (!NamedAtRunTime(*kind, TextView(code).substr(end, next - end), before.OpenQuote())) continue;
    ReportRunTimeName(ctx, kind->Kind);
    std::fill(code.begin() + static_cast<std::ptrdiff_t>(head.FirstIndex),
              code.begin() + static_cast<std::ptrdiff_t>(end), U' ');
    withheld = true;
  }
  return withheld;
}

}  // namespace fendrake
