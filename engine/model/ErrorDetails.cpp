#include "engine/model/ErrorDetails.h"

#include "engine/model/ExpressionReading.h"
#include "engine/model/RaisedErrorText.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Keywords.h"
#include "engine/support/NumericText.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::T;
using platform::TrimBlanks;

ErrorDetailPtr ErrorDetails::Add(TextView name, bool keyed) {
  ErrorDetailPtr error = AddWith(name, [](ErrorDetail&, const platform::Text&) {});
  if (!keyed) error->IndexKey = 0;
  return error;
}

void ErrorDetails::ParseDetails(TextView objectName, TextView code) {
  Guarded(
      "ErrorDetails", "ParseDetails",
      [&] {
        if (EngineDialect() == kDialectFirebird) {
          ParseFirebirdDetails(objectName, code);
        } else {
          ParseTSQLDetails(objectName, code);
        }
      },
      ErrorForm::Module);
}

void ErrorDetails::AddRaised(TextView key, const platform::Text& name, int32_t id, const platform::Text& text,
                             const platform::Text& severity, const platform::Text& state) {
  ErrorDetailPtr error = Add(key, false);
  error->Severity = severity;
  error->State = state;
  error->Name = name;
  error->Id = id;
  error->Text = text;
}

namespace {

struct RaiseArguments {
  platform::Text first;
  platform::Text second;
  platform::Text third;
  bool commaForm = false;
};

// Drops one trailing character c (and the blanks before it).
bool DropTrailing(platform::Text& text, char32_t c) {
  if (!EndsWith(text, c)) return false;
  text.pop_back();
  text = TrimBlanks(text);
  return true;
}

RaiseArguments ReadRaiseArguments(ExpressionRest rest, TextView objectName) {
  RaiseArguments args;
  // The arguments in parentheses: only they are read, from a copy of their own.
  platform::Text inner;
  platform::Text innerSpaced;
  if (rest.StartsWith(U'(')) {
    size_t end = 0;
    inner = TrimBlanks(GetParenValue(rest.View(), end, false, objectName));
    innerSpaced = SpacedForExpressions(inner);
    rest = ExpressionRest(inner, innerSpaced);
  }
  args.first = TakeExpression(rest, objectName);
  if (rest.StartsWith(U',')) {
    rest.DropLeadingComma();
    args.commaForm = true;
  }
  if (args.first.size() >= 2 && (args.first[0] == U'N' || args.first[0] == U'n') && args.first[1] == U'\'') {
    args.first.erase(0, 1);
  }
  if (DropTrailing(args.first, U',')) args.commaForm = true;
  StripLiteralQuotes(args.first, T("+"));

  args.second = TakeExpression(rest, objectName);
  rest.DropLeadingComma();
  DropTrailing(args.second, U',');
  if (!args.second.empty() && IsCommand(GetSoloWord(args.second, false, objectName))) {
    // The next statement, not an argument: RAISERROR gave no severity.
    args.second.clear();
    args.commaForm = true;
    return args;
  }
  args.third = TakeExpression(rest, objectName);
  if (!DropTrailing(args.third, U',')) DropTrailing(args.third, U')');
  return args;
}

}  // namespace

void ErrorDetails::ParseTSQLDetails(TextView objectName, TextView code) {
  const auto matches = ExecutePattern(U"\\braiserror\\s*", code);
  const platform::Text spaced = matches.empty() ? platform::Text() : SpacedForExpressions(code);
  const IndexedTextScope indexedCode(code);
  const IndexedTextScope indexedSpaced(spaced);
  for (const RegExpMatch& match : matches) {
    try {
      RaiseArguments args =
          ReadRaiseArguments(ExpressionRest(code, spaced, match.FirstIndex + match.Length), objectName);
      platform::Text number;
      platform::Text text;
      platform::Text severity;
      platform::Text state;
      if (!args.commaForm || StartsWith(args.second, U'\'')) {
        // Old form: RAISERROR number 'text'. The text loses its quotes as in
        // the other forms.
        number = args.first;
        text = args.second;
        StripLiteralQuotes(text, T("+"));
        severity = T("16");
        state = T("1");
      } else {
        severity = args.second.empty() ? T("0") : args.second;
        state = args.third.empty() ? T("1") : args.third;
        if (IsNumericText(args.first)) {
          number = args.first;
        } else {
          number = T("50000");
          text = args.first;
        }
      }
      const int32_t id = WholeNumber(number).value_or(0);
      AddRaised(RaisedErrorKey(platform::ToText(id), severity, text), {}, id, text, severity, state);
    } catch (...) {
      RethrowIfAnalysisStopped();
      // A statement that cannot be read is passed over.
    }
  }
}

namespace {

// The word EXCEPTION at `at` names an exception without raising it: a
// handler (WHEN EXCEPTION a, EXCEPTION b DO) or a definition (CREATE, ALTER,
// RECREATE, DROP and COMMENT ON EXCEPTION, which dynamic SQL may bring).
bool IsNamedWithoutRaise(TextView code, size_t at) {
  const size_t end = StartOfSpaceBefore(code, at);
  if (end > 0 && code[end - 1] == U',') return true;
  size_t start = end;
  while (start > 0 && IsPatternWordCharacter(code[start - 1])) --start;
  const platform::Text word = platform::LowerAscii(code.substr(start, end - start));
  return word == U"when" || word == U"create" || word == U"alter" || word == U"recreate" || word == U"drop" ||
         word == U"on";
}

}  // namespace

void ErrorDetails::ParseFirebirdDetails(TextView objectName, TextView code) {
  Guarded(
      "ErrorDetails", "ParseFirebirdDetails",
      [&] {
        // A name holds letters, digits, "_" and "$": RDB$EXCEPTIONS and
        // RDB$EXCEPTION_NAME are names, not the statement.
        const auto matches = ExecutePattern(U"(?<![\\w$])exception(?![\\w$])(\\s+|\\s*;)?", code);
        const platform::Text spaced = matches.empty() ? platform::Text() : SpacedForExpressions(code);
        PrefixState before(code);
        const IndexedTextScope indexedCode(code);
        const IndexedTextScope indexedSpaced(spaced);
        for (const RegExpMatch& match : matches) {
          // "EXCEPTION;" re-raises the error being handled.
          if (EndsWith(match.Value, U';')) continue;
          before.AdvanceTo(match.FirstIndex);
          if (before.InString() || IsNamedWithoutRaise(code, match.FirstIndex)) continue;
          ExpressionRest rest(code, spaced, match.FirstIndex + match.Length);
          platform::Text name = TakeExpression(rest, objectName);
          const bool statementEnds = EndsWith(name, U';');
          name = CleanedName(name);
          platform::Text message;
          if (!rest.empty() && !statementEnds) {
            message = TakeExpression(rest, objectName);
            StripLiteralQuotes(message, T("||"));
          }
          AddRaised(RaisedErrorKey(name, {}, message), name, 0, message, {}, {});
        }
      },
      ErrorForm::Object, Text(objectName));
}

}  // namespace fendrake
