// ProcessUDTBatch and the Transact-SQL type readers: sp_addtype calls and
// CREATE TYPE ... FROM; and the storing that every type reader ends with.
#include "engine/analysis/TypeParser.h"

#include <optional>

#include "engine/analysis/CallArguments.h"
#include "engine/analysis/HeaderAnnotations.h"
#include "engine/analysis/ObjectParsers.h"
#include "engine/analysis/StatementText.h"
#include "engine/analysis/TextRoutines.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr TextView kAddTypePattern = U"\\bexec(ute)?\\s+sp_addtype\\s+";
// SQL Anywhere calls it as a procedure, its arguments maybe in parentheses.
constexpr TextView kAnywhereAddTypePattern = U"\\b(exec(ute)?|call)\\s+sp_addtype\\b\\s*";
constexpr TextView kCreateTypePattern = U"\\bcreate\\s+type\\s+";
constexpr TextView kLocateLabel = U"Locate UDT";
// typename, phystype, nulltype, owner
constexpr size_t kAddTypeArguments = 4;

// A name or type as the pages and keys want it: quoting gone, a leading
// "@" kept, the statement's ";" dropped.
Text Cleaned(TextView text) {
  Text name(TrimView(text));
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

// "no" is not nullable, "nu" nullable, first at the word's head, then at
// its third letter (N'NOT NULL' keeps its N).
std::optional<bool> NullabilityOfWord(TextView word) {
  // Lower case first, so that NULL and null give the same pair.
  const Text lower = platform::LowerAscii(word);
  for (size_t at : {size_t{0}, size_t{2}}) {
    // A pair needs two letters, so a word shorter than four is tried at its head only, and an
    // empty one gives no answer. For n'not null the pair at 0 is n' and decides nothing, then the
    // pair at 2 is no and the answer is false.
    if (lower.size() < at + 2) break;
    const TextView pair = TextView(lower).substr(at, 2);
    if (pair == U"no") return false;
    if (pair == U"nu") return true;
  }
  return std::nullopt;
}

bool NullabilityOf(const ParseContext& ctx, TextView written, TextView name) {
  const Text word = Cleaned(written);
  const std::optional<bool> nullable = NullabilityOfWord(word);
  // DefaultNullability also writes a log line, so it is called only when the word gave no answer.
  return nullable ? *nullable : DefaultNullability(ctx, word, name);
}

// The type is read under its cleaned name; false when that name has no key.
bool StartType(const ParseContext& ctx, TypeDefinition& type, TextView written) {
  type.Name = Cleaned(written);
  WriteLog(T("Processing create for UDT [") + type.Name + T("] located in file [") + ctx.CurrentFileName() + T("]."),
           4);
  // The log line above is written even for a name without a key, but the current object name
  // changes only for a usable one. Callers must stop on false.
  if (NormaliseObjectName(type.Name, ctx.IsCaseSensitive()).empty()) return false;
  *ctx.CurrentObjectName = type.Name;
  return true;
}

// The arguments of sp_addtype; a SQL Anywhere call may put them in
// parentheses.
TextView AddTypeArguments(TextView statement) {
  statement = SkipBlanks(statement);
  if (!StartsWith(statement, U'(')) return statement;
  const size_t close = FindMatchingClose(statement, 0, U'(', U')');
  // In ('a', 'int') the close is at 11, so the ten characters from 1 to 10 are taken, without
  // either parenthesis. If no close is found, everything behind the opening one is taken.
  return statement.substr(1, close == TextView::npos ? TextView::npos : close - 1);
}

void ReadAddType(const ParseContext& ctx, TextView statement, TextView source, TextView comments) {
  const CallArguments arguments = CallArguments::Read(AddTypeArguments(statement), kLocateLabel, kAddTypeArguments);
  const CallArgument* name = arguments.Find(0, U"typename");
  const CallArgument* base = arguments.Find(1, U"phystype");
  // The name and the base type are required. Without either, the call is logged and skipped, and
  // the calls after it are still read.
  if (!name || !base) {
    WriteLog(T("Attempt to process UDT [") + (name ? name->Value : Text()) + T("] loss of sync in file [") +
                 ctx.CurrentFileName() + T("].  Type will not be added"),
             0);
    return;
  }
  TypeDefinition type;
  if (!StartType(ctx, type, name->Value)) return;
  type.BaseTypeName = Cleaned(base->Value);
  const CallArgument* nullType = arguments.Find(2, U"nulltype");
  // A call without a nulltype takes the default setting silently; one whose word can't be read
  // takes the same default, but with a log line.
  type.Nullable = nullType ? NullabilityOf(ctx, nullType->Value, type.Name) : ctx.Setting().DefaultNull;
  if (const CallArgument* owner = arguments.Find(3, U"owner")) type.User = Cleaned(owner->Value);
  StoreType(ctx, type, source, comments);
}

// Reads the text behind one CREATE TYPE. From "t1 from int not null" it takes t1 as the name and
// int as the base type, and what is left begins with no, so the type is not nullable.
void ReadCreateType(const ParseContext& ctx, TextView statement, TextView source, TextView comments) {
  TextView rest = SkipBlanks(statement);
  const TextView written = HeadExpression(rest, kLocateLabel);
  rest = RestAfter(rest, written.size());
  // FROM is tested before StartType, so that the other forms of CREATE TYPE neither log a type nor
  // change the current object name.
  const Text from = FirstWord(rest, written);
  // CREATE TYPE ... EXTERNAL NAME and ... AS TABLE define no alias type.
  if (from != U"from") return;
  rest = RestAfter(rest, from.size());
  TypeDefinition type;
  if (!StartType(ctx, type, written)) return;
  const TextView base = HeadExpression(rest, type.Name);
  type.BaseTypeName = Cleaned(base);
  // The terminator has to go before the test for an empty rest, or a lone one would be read as a
  // nullability word and logged as unknown.
  rest = WithoutTerminator(RestAfter(rest, base.size()));
  type.Nullable = rest.empty() ? ctx.Setting().DefaultNull
                               : NullabilityOf(ctx, HeadExpression(rest, type.Name), type.Name);
  StoreType(ctx, type, source, comments);
}

}  // namespace

// Cuts the code into one piece for each match, from the end of the match to the start of the next,
// the last piece running to the end of the code. With matches of length 10 at 0 and 40 in 70
// characters, the pieces are 10 to 40 and 50 to 70. Text before the first match is left out. The
// pieces are views, so the code must outlive them.
std::vector<TextView> StatementsAfter(TextView pattern, TextView code) {
  const RegExpMatches matches = ExecutePattern(pattern, code);
  std::vector<TextView> statements;
  statements.reserve(matches.size());
  for (size_t i = 0; i < matches.size(); ++i) {
    const size_t start = std::min(code.size(), matches[i].FirstIndex + matches[i].Length);
    // Start is held within the code and end is never below start, so the unsigned length can't
    // wrap round.
    const size_t end = i + 1 < matches.size() ? std::max(start, matches[i + 1].FirstIndex) : code.size();
    statements.push_back(code.substr(start, end - start));
  }
  return statements;
}

bool DefaultNullability(const ParseContext& ctx, TextView word, TextView name) {
  WriteLog(T("Unable to determine nullability of [") + Text(word) + T("] for UDT [") + Text(name) + T("] in file [") +
               ctx.CurrentFileName() + T("].  Assuming default for system."),
           0);
  return ctx.Setting().DefaultNull;
}

void StoreType(const ParseContext& ctx, const TypeDefinition& type, TextView source, TextView comments) {
  // The key is tested again because a caller may come here without StartType. Such a caller must
  // also have set the current object name, which is passed to the applies-to help below.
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
  stored->SourceFilename = ctx.CurrentFileName();
  AddAppliesToHelp(ctx, comments, *ctx.CurrentObjectName, kTypeUDT, stored->IconIndex, pageKey);
}

void ProcessTSQLUDTs(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    // The dialect is read once, so that the choice of pattern and the test for CREATE TYPE agree.
    const int32_t dialect = EngineDialect();
    for (TextView statement :
         StatementsAfter(dialect == kDialectSqlAnywhere ? kAnywhereAddTypePattern : kAddTypePattern, code)) {
      LetHostRun();
      ReadAddType(ctx, statement, source, comments);
    }
    // All sp_addtype calls are stored before the first CREATE TYPE is read, whatever their order
    // in the text.
    if (dialect != kDialectSqlServer2005) return;
    for (TextView statement : StatementsAfter(kCreateTypePattern, code)) {
      LetHostRun();
      ReadCreateType(ctx, statement, source, comments);
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessTSQLUDTs", ErrorForm::Module);
  }
}

// The readers search the code, while the batch goes along as the source to be shown.
void ProcessUDTBatch(const ParseContext& ctx, Text& code, TextView batch, TextView comments) {
  try {
    switch (EngineDialect()) {
      case kDialectFirebird:
        ProcessFirebirdDomains(ctx, code, batch, comments);
        break;
      case kDialectSqlAnywhere:
        // A batch of this dialect may hold both domains and sp_addtype calls, so both readers run.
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
