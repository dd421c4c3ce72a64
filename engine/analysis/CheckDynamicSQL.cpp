// The batch-level reading of dynamic SQL: every EXEC of a string, of a
// parenthesised expression or through sp_executesql is rebuilt; the SQL it
// runs is spliced into the batch in front of the EXEC (so the body analysis
// sees its statements) or, when it creates an object, handed back to the
// batch classifier.
#include <algorithm>

#include "engine/analysis/BodyAnalysis.h"
#include "engine/analysis/DynamicSQL.h"
#include "engine/analysis/DynamicTerms.h"
#include "engine/analysis/ObjectParsers.h"
#include "engine/analysis/StringCommands.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr size_t kMatchesPerHostTurn = 50;

// sp_executesql, bare or qualified by sys or dbo (quoted or bracketed).
#define SP_EXECUTESQL U"([\\[\\']?(sys|dbo)[\\]\\']?\\.\\s*)*sp_executesql\\s+"

TextView ExecPattern(int32_t dialect) {
  switch (dialect) {
    case kDialectSqlServer2000:
    case kDialectSqlServer2005:
      return U"\\bexec(ute)?(\\s*\\(+|\\s+" SP_EXECUTESQL U")+|\\bexec(ute)?\\s+@\\w+\\s*=\\s*" SP_EXECUTESQL
             U"|\\bexec(ute)\\s+";
    case kDialectFirebird:
      return U"\\bexecute\\s+(statement\\s+|block\\s+)";
    case kDialectSqlAnywhere:
      return U"\\bexec(ute)?\\s+(immediate\\s+(with\\s+(quotes|escapes)\\s+(on\\s+|off\\s+)?)?)?|\\bexec(ute)\\s+";
    default:
      return U"\\bexec(ute)?(\\s*\\(+|\\s+sp_executesql\\s+(@stmt\\s*=\\s*)?)+|\\bexec(ute)?\\s+@\\w+\\s*=\\s*"
             U"sp_executesql\\s+(@stmt\\s*=\\s*)?";
  }
}

// An odd quote of a spliced text would turn the rest of the batch inside
// out for every later string test; the last one (the quote left open) is
// masked.
void MaskOddQuote(Text& text, char32_t quote, char32_t mask) {
  if (CountOf(text, quote) % 2 == 0) return;
  text[text.rfind(quote)] = mask;
}

// The SQL that one EXEC runs: what it is, and where its argument begins.
struct ExecCall {
  size_t Position;  // offset (from 0) of EXEC
  TextView Arguments;
  bool Block;
};

class DynamicSplicer {
 public:
  DynamicSplicer(const ParseContext& ctx, const Text& code)
      : ctx_(ctx),
        code_(code),
        dialect_(EngineDialect()),
        reader_(code, ctx.CurrentFileName(), *ctx.CurrentObjectName) {}

  Text Run(Attributes& dynamic) {
    Text out;
    size_t copied = 0;
    size_t seen = 0;
    for (const RegExpMatch& match : ExecutePattern(ExecPattern(dialect_), code_)) {
      if (++seen % kMatchesPerHostTurn == 0) LetHostRun();
      const ExecCall call = CallOf(match);
      if (IsGrant(call.Position)) continue;
      Text expression;
      Text sql = Rebuild(call, expression);
      if (sql.empty()) continue;
      const bool creates = sql.find(kCode181) != Text::npos || sql.find(kCode183) != Text::npos;
      UnmaskLetters(sql);
      sql = UnmaskQuotes(sql);
      if (!creates) {
        MaskOddQuote(sql, U'\'', kCode5);
        MaskOddQuote(sql, U'"', kCode6);
        out.append(code_, copied, call.Position - copied);
        out += U' ';
        out += sql;
        out += U' ';
        copied = call.Position;
      } else if (ctx_.Setting().IncludeDynamicSQLCreate) {
        AddCreateText(dynamic, sql);
      }
      WriteLog(T("Dynamic expression [") + expression + T("] found as [") + sql + T("] in file [") +
                   ctx_.CurrentFileName() + T("]"),
               2048);
    }
    out.append(code_, copied);
    return out;
  }

 private:
  ExecCall CallOf(const RegExpMatch& match) const {
    size_t end = match.FirstIndex + match.Value.size();
    // The "(" of EXEC ( stays with the argument.
    if (EndsWith(match.Value, U'(')) --end;
    const bool block = dialect_ == kDialectFirebird && platform::LowerAscii(match.Value).find(U"block") != Text::npos;
    return {match.FirstIndex, SkipBlanks(TextView(code_).substr(end)), block};
  }

  bool IsGrant(size_t position) const {
    const Text before = platform::TrimRightBlanks(TextView(code_).substr(0, position));
    return platform::EqualsNoCase(GetEndPhrase(before, *ctx_.CurrentObjectName), U"grant");
  }

  // EXEC @rc = sp_executesql ..., sp_executesql @stmt = ...: the statement
  // follows the "=".
  static TextView AfterAssignment(TextView arguments) {
    const RegExpMatches assignment = ExecutePattern(U"^@\\w+\\s*=\\s*", arguments, false);
    if (assignment.empty()) return arguments;
    return arguments.substr(assignment.front().Value.size());
  }

  // EXECUTE BLOCK ... AS BEGIN ... END: the block, as a parenthesised text.
  Text BlockArgument(TextView arguments) const {
    const size_t as = platform::LowerAscii(arguments).find(U" as ");
    if (as == Text::npos) return {};
    const TextView body = arguments.substr(as);
    size_t start = 0;
    size_t end = 0;
    if (!LocateConditionalBlock(body, start, end, *ctx_.CurrentObjectName)) return {};
    return T("( ") + Text(body.substr(start, end - start)) + T(" )");
  }

  // The decoded SQL of the call (empty when it cannot be rebuilt); expression
  // receives the argument as read.
  Text Rebuild(const ExecCall& call, Text& expression) {
    Text blockText;
    TextView arguments = AfterAssignment(call.Arguments);
    if (call.Block) {
      blockText = BlockArgument(arguments);
      arguments = blockText;
    }
    expression = GetExpression(arguments, *ctx_.CurrentObjectName);
    TextView head = expression;
    if (head.size() > 1 && (head[0] == U'N' || head[0] == U'n') && head[1] == U'\'') head.remove_prefix(1);
    const size_t at = call.Position + 1;
    Text rebuilt;
    if (StartsWith(head, U'@')) {
      const TextView name = TrimView(EndsWith(head, U';') ? head.substr(0, head.size() - 1) : head);
      rebuilt = IsVariableName(name) ? reader_.GetDynamicString(name, at, {}, call.Block)
                                     : reader_.GetDynamicString({}, at, name, call.Block);
    } else if (StartsWith(head, U'(')) {
      size_t end = 0;
      rebuilt = reader_.GetDynamicString({}, at, GetParenValue(head, end, false, *ctx_.CurrentObjectName), call.Block);
    } else if (StartsWith(head, U'\'')) {
      rebuilt = reader_.GetDynamicString({}, at, head, call.Block);
    }
    return platform::TrimBlanks(DecodeDynamicString(rebuilt, ctx_.CurrentFileName()));
  }

  void AddCreateText(Attributes& dynamic, const Text& sql) const {
    const auto length = static_cast<int32_t>(std::min<size_t>(sql.size(), INT32_MAX));
    if (length > dynamic.AttributeLength()) {
      WriteLog(T("Dynamic SQL of ") + platform::ToText(length) + T(" characters in file [") + ctx_.CurrentFileName() +
                   T("] is longer than the ") + platform::ToText(dynamic.AttributeLength()) +
                   T(" characters a dynamic batch usually holds; it is kept whole."),
               0);
      dynamic.SetAttributeLength(length);
    }
    dynamic.Add(platform::ToText(dynamic.Count()), sql);
  }

  const ParseContext& ctx_;
  const Text& code_;
  int32_t dialect_;
  DynamicStringReader reader_;
};

}  // namespace

bool IsDynamicExec(TextView sql) {
  if (EngineDialect() == kDialectFirebird) return TestPattern(U"\\bexecute\\s+(statement\\s+|block\\s+)", sql);
  return TestPattern(U"\\s+" SP_EXECUTESQL, sql);
}

void CheckDynamicSQL(const ParseContext& ctx, Text& code, Attributes& dynamic) {
  Guarded(
      "HTMLGenerator", "CheckDynamicSQL",
      [&] {
        dynamic.RemoveAll();
        HideStringCommands(code, ctx.CurrentFileName());
        if (!ctx.Setting().ProcessDynamicSQL) return;
        const Text original = code;
        code = DynamicSplicer(ctx, original).Run(dynamic);
        HideStringCommands(code, ctx.CurrentFileName());
      },
      ErrorForm::Module);
}

#undef SP_EXECUTESQL

}  // namespace fendrake
