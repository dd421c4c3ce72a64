// ProcessUDTBatch and the Transact-SQL type readers: sp_addtype calls and
// CREATE TYPE ... FROM; and the storing that every type reader ends with.
#include "engine/analysis/objects/TypeParser.h"

#include <optional>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/KindStatements.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/text/CallArguments.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr TextView kAddTypePattern = U"\\bexec(ute)?\\s+sp_addtype" SQL_KEYWORD_END;
// SQL Anywhere calls it as a procedure, its arguments maybe in parentheses.
constexpr TextView kAnywhereAddTypePattern = U"\\b(exec(ute)?|call)\\s+sp_addtype\\b\\s*";
constexpr TextView kCreateTypePattern = U"\\bcreate\\s+type" SQL_NAME_KEYWORD_END;
constexpr TextView kLocateLabel = U"Locate UDT";
// typename, phystype, nulltype, owner
constexpr size_t kAddTypeArguments = 4;

// "no" is not nullable, "nu" nullable, first at the word's head, then at
// its third letter (N'NOT NULL' keeps its N).
std::optional<bool> NullabilityOfWord(TextView word) {
  const Text lower = platform::LowerAscii(word);
  for (size_t at : {size_t{0}, size_t{2}}) {
    if (lower.size() < at + 2) break;
    const TextView pair = TextView(lower).substr(at, 2);
    if (pair == U"no") return false;
    if (pair == U"nu") return true;
  }
  return std::nullopt;
}

bool NullabilityOf(const ParseContext& ctx, TextView written, TextView name) {
  const Text word = CleanedName(written);
  const std::optional<bool> nullable = NullabilityOfWord(word);
  return nullable ? *nullable : DefaultNullability(ctx, word, name);
}

// NULL or NOT NULL at the head of rest, taken from it; nothing, the run's
// default; any other word, the run's default and a log line naming it
// (the word may begin the next statement, so it stays in rest).
bool ReadNullClause(const ParseContext& ctx, TextView& rest, TextView name) {
  if (BeginsWithWord(rest, U"null")) {
    rest = RestAfter(rest, 4);
    return true;
  }
  if (BeginsWithWord(rest, U"not") && BeginsWithWord(RestAfter(rest, 3), U"null")) {
    rest = RestAfter(RestAfter(rest, 3), 4);
    return false;
  }
  const TextView statementRest = WithoutTerminator(rest);
  if (statementRest.empty() || StartsWith(rest, U';')) return ctx.Setting().DefaultNull;
  return DefaultNullability(ctx, CleanedName(HeadExpression(statementRest, name)), name);
}

// The type is read under its cleaned name; false when that name has no key.
bool StartType(const ParseContext& ctx, TypeDefinition& type, TextView written) {
  type.Name = CleanedName(written);
  WriteLog(T("Processing create for UDT [") + type.Name + T("] located in file [") + ctx.CurrentFileName() + T("]."),
           4);
  if (NormaliseObjectName(type.Name, ctx.IsCaseSensitive()).empty()) return false;
  *ctx.CurrentObjectName = type.Name;
  return true;
}

// The arguments of sp_addtype; a SQL Anywhere call may put them in
// parentheses, and through then receives the characters of the statement
// up to the closing one (else npos).
TextView AddTypeArguments(TextView statement, size_t& through) {
  const TextView head = SkipBlanks(statement);
  through = TextView::npos;
  if (!StartsWith(head, U'(')) return head;
  const size_t close = FindMatchingClose(head, 0, U'(', U')');
  if (close == TextView::npos) return head.substr(1);
  through = OffsetIn(statement, head) + close + 1;
  return head.substr(1, close - 1);
}

// One call's type into type; false when none is to be stored. consumed
// receives how much of the statement the call took.
bool ReadAddType(const ParseContext& ctx, TextView statement, TypeDefinition& type, size_t& consumed) {
  size_t through = 0;
  const TextView text = AddTypeArguments(statement, through);
  const CallArguments arguments = CallArguments::Read(text, kLocateLabel, kAddTypeArguments);
  consumed = through != TextView::npos ? through : OffsetIn(statement, text) + arguments.Consumed();
  const CallArgument* name = arguments.Find(0, U"typename");
  const CallArgument* base = arguments.Find(1, U"phystype");
  if (!name || !base) {
    WriteLog(T("Attempt to process UDT [") + (name ? name->Value : Text()) + T("] loss of sync in file [") +
                 ctx.CurrentFileName() + T("].  Type will not be added"),
             0);
    return false;
  }
  if (!StartType(ctx, type, name->Value)) return false;
  type.BaseTypeName = CleanedName(base->Value);
  const CallArgument* nullType = arguments.Find(2, U"nulltype");
  type.Nullable = nullType ? NullabilityOf(ctx, nullType->Value, type.Name) : ctx.Setting().DefaultNull;
  if (const CallArgument* owner = arguments.Find(3, U"owner")) type.User = CleanedName(owner->Value);
  return true;
}

bool ReadCreateType(const ParseContext& ctx, TextView statement, TypeDefinition& type, size_t& consumed) {
  TextView rest = SkipBlanks(statement);
  const TextView written = HeadExpression(rest, kLocateLabel);
  rest = RestAfter(rest, written.size());
  const Text from = FirstWord(rest, written);
  // CREATE TYPE ... EXTERNAL NAME and ... AS TABLE define no alias type.
  if (from != U"from") return false;
  rest = RestAfter(rest, from.size());
  if (!StartType(ctx, type, written)) return false;
  const TextView base = HeadExpression(rest, type.Name);
  type.BaseTypeName = CleanedName(base);
  rest = RestAfter(rest, base.size());
  // A ";" that ends the base type ends the statement.
  type.Nullable = EndsWith(base, U';') ? ctx.Setting().DefaultNull : ReadNullClause(ctx, rest, type.Name);
  consumed = OffsetIn(statement, rest);
  return true;
}

}  // namespace

void ReadTypeStatements(const ParseContext& ctx, TextView pattern, const TypeReader& read, TextView code,
                        TextView source, TextView comments) {
  const std::vector<KindStatement> statements = StatementsOfKind(pattern, code);
  for (const KindStatement& statement : statements) {
    LetHostRunOrStop();
    TypeDefinition type;
    size_t consumed = 0;
    if (!read(ctx, statement.Rest, type, consumed)) continue;
    StoreType(ctx, type, StatementSource(source, code, statements, statement, consumed), comments);
  }
}

bool DefaultNullability(const ParseContext& ctx, TextView word, TextView name) {
  WriteLog(T("Unable to determine nullability of [") + Text(word) + T("] for UDT [") + Text(name) + T("] in file [") +
               ctx.CurrentFileName() + T("].  Assuming default for system."),
           0);
  return ctx.Setting().DefaultNull;
}

void StoreType(const ParseContext& ctx, const TypeDefinition& type, TextView source, TextView comments) {
  if (NormaliseObjectName(type.Name, ctx.IsCaseSensitive()).empty()) return;
  const UDTDetailPtr stored = (*ctx.SharedUDTs)->Add(type.Name, {});
  const Text pageKey = stored->IndexKeyString();
  EnsureCreated(*ctx.ObjectIndex)->Add(type.Name, {}, pageKey)->ObjectType = kTypeUDT;
  stored->Name = type.Name;
  stored->BaseTypeName = type.BaseTypeName;
  stored->User = type.User;
  stored->Nullable = type.Nullable;
  stored->Default = type.Default;
  stored->Constraint = type.Constraint;
  stored->Source = Text(source);
  stored->AddHelp(comments);
  stored->SourceFilename = ctx.CurrentFile();
  AddAppliesToHelp(ctx, comments, *ctx.CurrentObjectName, kTypeUDT, stored->IconIndex, pageKey);
}

void ProcessTSQLUDTs(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    const int32_t dialect = EngineDialect();
    ReadTypeStatements(ctx, dialect == kDialectSqlAnywhere ? kAnywhereAddTypePattern : kAddTypePattern,
                       ReadAddType, code, source, comments);
    if (dialect == kDialectSqlServer2005) ReadTypeStatements(ctx, kCreateTypePattern, ReadCreateType, code, source, comments);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessTSQLUDTs", ErrorForm::Module);
  }
}

void ProcessUDTBatch(const ParseContext& ctx, Text& code, TextView batch, TextView comments) {
  try {
    switch (EngineDialect()) {
      case kDialectFirebird:
        ProcessFirebirdDomains(ctx, code, batch, comments);
        break;
      case kDialectSqlAnywhere:
        ProcessSybaseASADomains(ctx, code, batch, comments);
        ProcessTSQLUDTs(ctx, code, batch, comments);
        break;
      default:
        ProcessTSQLUDTs(ctx, code, batch, comments);
        break;
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessUDTBatch", ErrorForm::Module);
  }
}

}  // namespace fendrake
