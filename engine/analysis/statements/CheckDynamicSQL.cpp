// The batch-level reading of dynamic SQL: every EXEC of a string, of a
// parenthesised expression or through sp_executesql is rebuilt; the SQL it
// runs is spliced into the batch in front of the EXEC (so the body analysis
// sees its statements) or, when it creates an object, handed back to the
// batch classifier.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/DynamicSQL.h"
#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/analysis/statements/InsertHead.h"
#include "engine/analysis/statements/StringCommands.h"
#include "engine/analysis/text/CommentSplit.h"
#include "engine/analysis/text/SqlTokens.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/Keywords.h"
#include "engine/support/Masking.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/Placeholders.h"
#include "engine/support/PositionTests.h"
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

// The EXEC keyword: a variable or temporary table named @Execute or #exec
// is a name, not the statement.
#define EXEC_WORD U"(?<![@#])\\bexec"

TextView ExecPattern(int32_t dialect) {
  switch (dialect) {
    case kDialectSqlServer2000:
    case kDialectSqlServer2005:
      return EXEC_WORD U"(ute)?(\\s*\\(+|\\s+" SP_EXECUTESQL U")+|" EXEC_WORD U"(ute)?\\s+@\\w+\\s*=\\s*" SP_EXECUTESQL
             U"|" EXEC_WORD U"(ute)\\s+";
    case kDialectFirebird:
      return U"\\bexecute\\s+(statement\\s+|block\\s+)";
    case kDialectSqlAnywhere:
      return EXEC_WORD U"(ute)?\\s+(immediate\\s+(with\\s+(quotes|escapes)\\s+(on\\s+|off\\s+)?)?)?|" EXEC_WORD
             U"(ute)\\s+";
    default:
      return EXEC_WORD U"(ute)?(\\s*\\(+|\\s+sp_executesql\\s+(@stmt\\s*=\\s*)?)+|" EXEC_WORD
             U"(ute)?\\s+@\\w+\\s*=\\s*sp_executesql\\s+(@stmt\\s*=\\s*)?";
  }
}

// An odd quote of a spliced text would turn the rest of the batch inside
// out for every later string test; the last one (the quote left open) is
// masked.
void MaskOddQuote(Text& text, char32_t quote, char32_t mask) {
  if (CountOf(text, quote) % 2 == 0) return;
  text[text.rfind(quote)] = mask;
}

// What a text runs, for telling the arms of an IF ... ELSE apart: its
// statement words and the names after FROM, JOIN, INTO, UPDATE and EXEC,
// outside parentheses and literals. Two arms that differ only in a column
// expression or a query option run the same statements.
std::vector<Text> StatementSignature(TextView sql) {
  std::vector<Text> signature;
  const std::vector<SqlToken> tokens = TokeniseSql(sql);
  bool nameNext = false;
  for (const SqlToken& token : tokens) {
    if (token.Depth != 0 || token.Semicolon) continue;
    const Text word = platform::LowerAscii(sql.substr(token.Start, token.End - token.Start));
    if (nameNext) {
      // The whole dotted name: up to a blank, a comma or a parenthesis.
      const size_t end = sql.find_first_of(U" ,(\r\n", token.Start);
      signature.push_back(platform::LowerAscii(sql.substr(token.Start, end == TextView::npos ? end : end - token.Start)));
      nameNext = false;
      continue;
    }
    if (IsCommand(word) || word == U"merge" || word == U"execute") signature.push_back(word);
    nameNext = word == U"from" || word == U"join" || word == U"into" || word == U"update" || word == U"exec" ||
               word == U"execute" || word == U"apply";
  }
  return signature;
}

// The SQL that one EXEC runs: what it is, and where its argument begins.
struct ExecCall {
  size_t Position;  // offset (from 0) of EXEC
  TextView Arguments;
  bool Block;
};

bool CreatesAnObject(const Text& sql) { return sql.find(kCode181) != Text::npos || sql.find(kCode183) != Text::npos; }

// The code of a text that is spliced into the batch: the statement analysis
// reads the batch's code without its comments, so the spliced text loses
// its own comments as well. A "/* Delete any rows */" would otherwise be
// read as a DELETE of a table named "any".
Text SplicedCode(const Text& sql) {
  Text comments;
  Text code = ExtractDynamicComments(sql, comments);
  MaskOddQuote(code, U'\'', kCode5);
  MaskOddQuote(code, U'"', kCode6);
  return code;
}

class DynamicSplicer {
 public:
  DynamicSplicer(const ParseContext& ctx, const Text& code, const std::vector<size_t>* lineBreaks)
      : ctx_(ctx),
        code_(code),
        lineBreaks_(lineBreaks),
        dialect_(EngineDialect()),
        reader_(code, ctx.CurrentFileName(), *ctx.CurrentObjectName) {}

  // The code with the SQL of every EXEC spliced in front of it; nothing
  // when no EXEC gave SQL to splice, so a batch without any is not copied.
  std::optional<Text> Run(Attributes& dynamic) {
    std::optional<Text> out;
    size_t copied = 0;
    size_t seen = 0;
    const IndexedTextScope indexed(code_);
    for (const RegExpMatch& match : ExecutePattern(ExecPattern(dialect_), code_)) {
      if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
      const ExecCall call = CallOf(match);
      if (IsGrant(call.Position)) continue;
      Text expression;
      Text spliced;
      std::vector<Text> texts = Rebuild(call, reader_, expression);
      KeepLines(call, texts);
      for (Text& sql : texts) {
        const bool creates = CreatesAnObject(sql);
        UnmaskLetters(sql);
        sql = UnmaskQuotes(sql);
        if (!creates) {
          // The other arms follow the chosen text as statements of their own.
          if (!spliced.empty()) spliced += U';';
          spliced += U' ';
          spliced += SplicedCode(sql);
          spliced += U' ';
        } else if (ctx_.Setting().IncludeDynamicSQLCreate) {
          AddCreateText(dynamic, sql);
        }
        WriteLog(T("Dynamic expression [") + LogQuote(expression) + T("] found as [") + LogQuote(sql) +
                     T("] in file [") + ctx_.CurrentFileName() + T("]"),
                 2048);
      }
      if (spliced.empty()) continue;
      // The ";" ends the text's last statement before the mark: no FROM
      // list or predicate of it reads the mark as an alias or an operand.
      if (GivesRowsToInsert(call.Position)) {
        spliced = Text(U" ") + kRowsIntoTableStart + spliced + U';' + kRowsIntoTableEnd + U' ';
      }
      if (!out) out.emplace().reserve(code_.size() + spliced.size());
      out->append(code_, copied, call.Position - copied);
      *out += spliced;
      copied = call.Position;
    }
    if (out) out->append(code_, copied);
    return out;
  }

 private:
  // In a text that creates an object (classified as a batch of its own) or
  // that holds a line comment, a line comment ends at its line break: such
  // texts are rebuilt again from the code with the line breaks inside its
  // literals, which putting the code on one line had made blanks.
  void KeepLines(const ExecCall& call, std::vector<Text>& texts) {
    if (!lineBreaks_ || lineBreaks_->empty()) return;
    const bool creates = ctx_.Setting().IncludeDynamicSQLCreate;
    const auto needsLines = [creates](const Text& sql) {
      return (creates && CreatesAnObject(sql)) || MayHoldLineComment(sql);
    };
    if (std::none_of(texts.begin(), texts.end(), needsLines)) return;
    if (!linedReader_) {
      lined_ = LinedCode();
      linedReader_.emplace(lined_, ctx_.CurrentFileName(), *ctx_.CurrentObjectName);
    }
    const size_t offset = static_cast<size_t>(call.Arguments.data() - code_.data());
    const ExecCall linedCall{call.Position, TextView(lined_).substr(offset, call.Arguments.size()), call.Block};
    Text expression;
    std::vector<Text> lined = Rebuild(linedCall, *linedReader_, expression);
    // The same walk over the same terms: should the texts still differ in
    // number, the one-line texts stand.
    if (lined.size() != texts.size()) return;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (!needsLines(texts[i])) continue;
      std::replace(lined[i].begin(), lined[i].end(), kLiteralLineBreak, U'\n');
      texts[i] = std::move(lined[i]);
    }
  }

  // The code with each blank that stands for a line break inside a string
  // literal marked as one; every position stays.
  Text LinedCode() const {
    Text lined = code_;
    PrefixState before(code_);
    for (const size_t at : *lineBreaks_) {
      if (at >= lined.size() || lined[at] != U' ') continue;
      before.AdvanceTo(at);
      if (before.InString()) lined[at] = kLiteralLineBreak;
    }
    return lined;
  }

  // INSERT [INTO] t [WITH (...)] [(columns)] EXEC ...: every row the SQL
  // returns goes into t. The INSERTs are looked for once, at the first EXEC
  // that gives SQL to splice.
  bool GivesRowsToInsert(size_t execPosition) {
    if (!insertRowSources_) insertRowSources_ = InsertRowSources(code_);
    return std::binary_search(insertRowSources_->begin(), insertRowSources_->end(), execPosition);
  }

  ExecCall CallOf(const RegExpMatch& match) const {
    size_t end = match.FirstIndex + match.Value.size();
    // The "(" of EXEC ( stays with the argument.
    if (EndsWith(match.Value, U'(')) --end;
    const bool block = dialect_ == kDialectFirebird && platform::LowerAscii(match.Value).find(U"block") != Text::npos;
    return {match.FirstIndex, SkipBlanks(TextView(code_).substr(end)), block};
  }

  bool IsGrant(size_t position) const {
    const TextView before = TrimRightView(TextView(code_).substr(0, position));
    return platform::EqualsNoCase(GetEndPhrase(before, *ctx_.CurrentObjectName), U"grant");
  }

  // EXEC @rc = sp_executesql ..., sp_executesql @stmt = ...: the statement
  // follows the "=". Read at the head only: the arguments run to the end of
  // the batch, and a search there for the "=" made every EXEC read the rest
  // of a batch that has none.
  static TextView AfterAssignment(TextView arguments) {
    const auto spaceAfter = [&arguments](size_t at) {
      while (at < arguments.size() && IsPatternSpace(arguments[at])) ++at;
      return at;
    };
    if (!StartsWith(arguments, U'@')) return arguments;
    size_t at = 1;
    while (at < arguments.size() && IsPatternWordCharacter(arguments[at])) ++at;
    if (at == 1) return arguments;
    at = spaceAfter(at);
    if (at == arguments.size() || arguments[at] != U'=') return arguments;
    return arguments.substr(spaceAfter(at + 1));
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

  // The decoded SQL of the call: the text as the code reads, then the texts
  // of the other arms of IF ... ELSE statements that run other statements;
  // none when it cannot be rebuilt. expression receives the argument as read.
  std::vector<Text> Rebuild(const ExecCall& call, DynamicStringReader& reader, Text& expression) {
    Text blockText;
    TextView arguments = AfterAssignment(call.Arguments);
    if (call.Block) {
      blockText = BlockArgument(arguments);
      arguments = blockText;
    }
    expression = GetExpression(arguments, *ctx_.CurrentObjectName);
    TextView head = expression;
    if (head.size() > 1 && (head[0] == U'N' || head[0] == U'n') && head[1] == U'\'') head.remove_prefix(1);
    Text variable;
    Text given;
    if (StartsWith(head, U'@')) {
      const TextView name = TrimView(EndsWith(head, U';') ? head.substr(0, head.size() - 1) : head);
      (IsVariableName(name) ? variable : given) = Text(name);
    } else if (StartsWith(head, U'(')) {
      size_t end = 0;
      given = GetParenValue(head, end, false, *ctx_.CurrentObjectName);
    } else if (StartsWith(head, U'\'')) {
      given = Text(head);
    } else {
      return {};
    }
    const size_t at = call.Position + 1;
    std::vector<Text> texts;
    Text chosen = Decoded(reader.GetDynamicString(variable, at, given, call.Block));
    if (chosen.empty()) return texts;
    std::vector<std::vector<Text>> seen{StatementSignature(chosen)};
    texts.push_back(std::move(chosen));
    for (const Text& other : reader.OtherArms(variable, at, given, call.Block)) {
      Text sql = Decoded(other);
      std::vector<Text> signature = StatementSignature(sql);
      if (sql.empty() || std::find(seen.begin(), seen.end(), signature) != seen.end()) continue;
      seen.push_back(std::move(signature));
      texts.push_back(std::move(sql));
    }
    return texts;
  }

  Text Decoded(const Text& rebuilt) const {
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
  const std::vector<size_t>* lineBreaks_;
  int32_t dialect_;
  DynamicStringReader reader_;
  std::optional<std::vector<size_t>> insertRowSources_;
  // Made for the first text that creates an object.
  Text lined_;
  std::optional<DynamicStringReader> linedReader_;
};

}  // namespace

bool IsDynamicExec(TextView sql) {
  if (EngineDialect() == kDialectFirebird) return TestPattern(U"\\bexecute\\s+(statement\\s+|block\\s+)", sql);
  return TestPattern(U"\\s+" SP_EXECUTESQL, sql);
}

void CheckDynamicSQL(const ParseContext& ctx, Text& code, Attributes& dynamic, const std::vector<size_t>* lineBreaks) {
  Guarded(
      "HTMLGenerator", "CheckDynamicSQL",
      [&] {
        dynamic.RemoveAll();
        HideStringCommands(code, ctx.CurrentFileName());
        if (!ctx.Setting().ProcessDynamicSQL) return;
        std::optional<Text> spliced = DynamicSplicer(ctx, code, lineBreaks).Run(dynamic);
        // Unchanged code has nothing left to hide: its keywords in strings
        // were masked above.
        if (!spliced) return;
        code = std::move(*spliced);
        HideStringCommands(code, ctx.CurrentFileName());
      },
      ErrorForm::Module);
}

#undef SP_EXECUTESQL
#undef EXEC_WORD

}  // namespace fendrake
