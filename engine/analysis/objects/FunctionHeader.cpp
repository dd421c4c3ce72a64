/*
 * Reads a function header from left to right through a view, rest, that shrinks as parts are
 * taken, and fills a FunctionDetail. ParseTSQLDetails reads the parameters, seeks RETURNS and
 * branches on the type: a leading @ leads to ReadReturnedTable, the word table to
 * ReadInlineResult, and other types are stored as scalar. ParseFirebirdDetails seeks RETURNS first
 * and gives the parameter reader just the text before it. Without RETURNS both log the failure and
 * return before they set a type or kind.
 */
#include "engine/analysis/objects/FunctionHeader.h"

#include <memory>

#include "engine/analysis/objects/ParameterListParser.h"
#include "engine/analysis/objects/TableDefinition.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/SelectListAnalysis.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/support/DefinitionTests.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::TrimBlanks;

constexpr size_t kTableWordLength = 5;  // "TABLE" after a returned table variable
constexpr size_t kSelectLength = 6;

// Words that end a SQL Anywhere return type.
constexpr TextView kTypeEnders[] = {U"as", U"begin", U"external", U"with", U"if", U"on", U"not", U"deterministic"};

// Expects a trimmed word in lower case and compares it whole, so a longer word that merely begins
// with «as» does not end the type.
bool EndsType(const Text& lowered) {
  for (TextView word : kTypeEnders) {
    if (lowered == word) return true;
  }
  return false;
}

// The view after the first match of pattern, trimmed; found tells whether
// there was one.
TextView AfterFirstMatch(TextView pattern, TextView text, bool& found, size_t* matchAt = nullptr) {
  // With no match the text comes back unchanged and matchAt is not written, so callers must test
  // found first. For «(int) returns int» and the RETURNS pattern, matchAt is 6 and the result is
  // «int».
  const RegExpMatches matches = ExecutePattern(pattern, text, false);
  found = !matches.empty();
  if (!found) return text;
  if (matchAt) *matchAt = matches.front().FirstIndex;
  return TrimView(text.substr(matches.front().FirstIndex + matches.front().Length));
}

// The text after the name when the header begins with it.
TextView SkipName(TextView header, TextView name, Text* asWritten = nullptr) {
  Text span;
  const Text identifier = GetIdentifer(header, span, name);
  if (asWritten) *asWritten = identifier;
  return RestAfter(header, span.size());
}

void LogNoReturnType(const FunctionDetail& function) {
  WriteLog(T("Attempt to determine return type for function [") + function.Name + T("] in file [") +
               function.SourceFilename.text() + T("] fails check.  Function will be added may probably will be incorrect."),
           0);
}

ParameterDetails& FreshParameters(FunctionDetail& function) {
  ParameterDetailsPtr& list = function.ParameterDetails();
  // Set before ParseDetails fills the list, so that names are added under the function's own case
  // rule.
  list->SetCaseSensitive(function.CaseSensitive);
  return *list;
}

// SQL Anywhere writes multi-word types (LONG VARCHAR, UNSIGNED INT): the
// words up to one that starts the body or an option join the type.
void AppendTypeWords(Text& type, TextView& rest, const Text& name) {
  for (;;) {
    const Text word = GetSoloWord(rest, false, name);
    // The ending word is left in rest, because the encryption test that follows must still see a
    // WITH. With «LONG» already read, «VARCHAR BEGIN» adds VARCHAR and stops at BEGIN.
    if (word.empty() || EndsType(LowerAscii(TrimBlanks(word)))) return;
    type += T(" ") + word;
    rest = RestAfter(rest, word.size());
    if (TrimBlanks(word).empty()) return;
  }
}

// A multi-statement function: RETURNS @t TABLE (columns) fills the
// returned table, named after the function.
void ReadReturnedTable(FunctionDetail& function, TextView rest, TextView comments) {
  function.DataType = T("TABLE");
  function.FunctionType = kFunctionMultiStatementTable;
  // The caller has taken the variable's name, so rest begins at TABLE here, and the column list
  // must come next for AddTableDetails.
  rest = RestAfter(rest, kTableWordLength);
  AddTableDetails(*function.AddReturnedTable(), rest, comments, true);
  size_t end = 0;
  const Text columns = GetParenValue(rest, end, true, function.Name);
  // Options follow the column list, so it is skipped before the second encryption test. The bound
  // keeps substr from throwing if the value is longer than rest.
  if (!columns.empty()) rest = TrimView(rest.substr(std::min(columns.size(), rest.size())));
  function.Encrypted = function.Encrypted || IsEncrypted(rest, function.Name);
}

void ReadReturnedSelect(FunctionDetail& function, TextView select) {
  auto set = std::make_shared<ResultSet>();
  set->SilentMode = false;
  set->SetCaseSensitive(function.CaseSensitive);
  // Keys count from 1: with two result sets stored, the new one gets 3.
  set->Key = platform::ToText(function.ResultSets()->Count() + 1);
  size_t consumed = 0;
  // A true result keeps the set out of the function's result sets; a table it inserts into, if
  // there is one, is recorded as a data modification instead. Its data sources are added either
  // way.
  if (ParseResultSet(*set, select, function.Name, false, consumed)) {
    if (!set->InsertedTable().empty()) function.DataModifications()->Add(set->InsertedTable(), {}, {});
  } else {
    function.ResultSets()->AddResultSet(set);
  }
  set->AddDataSourcesTo(*function.DataSources());
}

// An inline function: RETURN followed by the SELECT that is its result.
void ReadInlineResult(FunctionDetail& function, TextView rest) {
  // Kind and type are set before the search, so a function whose RETURN or SELECT is not found is
  // still documented as an inline table function.
  function.FunctionType = kFunctionInlineTable;
  function.DataType = T("TABLE");
  const Text head =
      T("Attempt to acquire function details for inline table function [") + function.Name + T("] failed.  ");
  bool found = false;
  rest = AfterFirstMatch(U"\\breturn\\s*(\\(?\\s+)?", rest, found);
  if (!found) {
    WriteLog(head + T("No return statement found.  Only prototype will be added."), 0);
    return;
  }
  // RETURN (SELECT ...): the SELECT ends at the parenthesis that closes
  // it, which is no part of its FROM list.
  if (StartsWith(rest, U'(')) {
    const size_t close = FindMatchingClose(rest, 0, U'(', U')');
    // For «(select 1)» close is 9, and the 8 characters from position 1 give «select 1». Without a
    // closing parenthesis everything after the opening one is taken.
    rest = TrimView(rest.substr(1, close == TextView::npos ? TextView::npos : close - 1));
  }
  // RETURN WITH c AS (...) SELECT ...: the SELECT after the definitions.
  rest = SkipCommonTableExpressions(rest, function.Name);
  const Text phrase = GetStartPhrase(rest, function.Name);
  // An empty or short phrase is no error: substr gives what there is, the comparison fails and the
  // prototype alone remains.
  if (LowerAscii(phrase.substr(0, kSelectLength)) != U"select") {
    WriteLog(head + T("Sanity check returned [") + LogQuote(phrase) + T("].  Only prototype will be added."), 0);
    return;
  }
  ReadReturnedSelect(function, rest);
}

// The return type T at the head of rest; rest moves past it.
Text ReturnType(TextView& rest, const Text& name) {
  size_t endPos = 0;
  Text type = GetExpression(rest, name, endPos);
  // Must come before the trailing parenthesis and blanks are cut from type, since rest moves by
  // the length as it was read.
  rest = RestAfter(rest, type.size());
  if (EndsWith(type, U'(')) {
    type.pop_back();
    type = TrimBlanks(type);
  }
  return type;
}

// Firebird: ENTRY_POINT 'method' MODULE_NAME 'module'.
void ReadEntryPoint(FunctionDetail& function, TextView rest) {
  const auto nextWord = [&](TextView& text) {
    const Text word = GetSoloWord(text, false, function.Name);
    text = RestAfter(text, word.size());
    return word;
  };
  // Words are taken strictly by position: keyword, method, keyword, module. The two keywords are
  // dropped without a check, so rest must begin at ENTRY_POINT.
  nextWord(rest);
  function.ExternalMethod = nextWord(rest);
  nextWord(rest);
  function.ExternalModule = nextWord(rest);
  size_t removed = 0;
  GetCleanedObjectName(function.ExternalMethod, removed, false, true);
  GetCleanedObjectName(function.ExternalModule, removed, false, true);
}

}  // namespace

void RaiseForFunction(std::string_view cls, std::string_view proc, const Text& name) {
  const CaughtFailure failure = CurrentFailure();
  LogAndRaise(failure.Number, failure.Source,
              PrefixedDescription(cls, proc, ErrorForm::Module, failure.Description) + T("$ Function: ") + name);
}

void ParseTSQLDetails(FunctionDetail& function, TextView header, TextView comments, Text& tableVariable,
                      bool nameFirst) {
  try {
    // Cleared first, so that an early return or a failure leaves no name from an earlier function.
    tableVariable.clear();
    TextView rest = nameFirst ? SkipName(header, function.Name) : header;
    // Starts at false because the later tests only add to it with OR: encryption found at one
    // place is not lost at the next.
    function.Encrypted = false;
    ParseDetails(FreshParameters(function), function.Name, rest, function.Encrypted, {}, function.SourceFilename);
    bool found = false;
    rest = AfterFirstMatch(U"\\breturns\\b", rest, found);
    if (!found) {
      LogNoReturnType(function);
      return;
    }
    Text type = ReturnType(rest, function.Name);
    // Joins the further words before the type is cleaned, so that the cleaning sees the whole
    // type, and before the encryption test, which must begin after it.
    if (EngineDialect() == kDialectSqlAnywhere) AppendTypeWords(type, rest, function.Name);
    GetCleanedTypeName(type);
    function.Encrypted = function.Encrypted || IsEncrypted(rest, function.Name);
    if (StartsWith(type, U'@')) {
      // The caller uses this name to take the variable out of the function's data modifications
      // and data sources, where the analysis of the body may have put it.
      tableVariable = type;
      ReadReturnedTable(function, rest, comments);
    } else if (LowerAscii(type) == U"table") {
      ReadInlineResult(function, rest);
    } else {
      function.DataType = type;
      function.FunctionType = kFunctionScalar;
    }
  } catch (...) {
    RaiseForFunction("FunctionDetail", "ParseTSQLDetails", function.Name);
  }
}

void ParseFirebirdDetails(FunctionDetail& function, TextView header, TextView /*comments*/, bool nameFirst) {
  try {
    Text asWritten;
    TextView rest = header;
    if (nameFirst) {
      rest = SkipName(header, function.Name, &asWritten);
      // The name as written serves the log line below; the stored name is not touched.
      if (EndsWith(asWritten, U'(')) asWritten.pop_back();
    }
    function.Encrypted = false;
    bool found = false;
    size_t returnsAt = 0;
    // Found on the text before any parameter is read, since its offset marks where the parameter
    // list ends.
    const TextView afterReturns = AfterFirstMatch(U"\\breturns\\b", rest, found, &returnsAt);
    if (!found) {
      LogNoReturnType(function);
      return;
    }
    ParseDetails(FreshParameters(function), function.Name, TrimView(rest.substr(0, returnsAt)), function.Encrypted,
                 {.Unnamed = true, .Column = true}, function.SourceFilename);
    rest = afterReturns;
    Text type;
    size_t entryAt = 0;
    // The returned view is ignored and only the offset is kept, so rest still begins at the return
    // type.
    AfterFirstMatch(U"entry_point", rest, found, &entryAt);
    if (!found) {
      WriteLog(
          T("Unable to determine the entry point for UDF: ") + asWritten + T(" in file: ") + function.SourceFilename.text(),
          0);
      size_t endPos = 0;
      // Without an entry point there is no word to mark the end of the type, so one expression is
      // taken, and the external method and module are not set.
      type = GetExpression(rest, function.Name, endPos);
    } else {
      // Taking the whole stretch up to the entry point keeps types of several words: «double
      // precision entry_point ...» gives «double precision».
      type = Text(TrimView(rest.substr(0, entryAt)));
      ReadEntryPoint(function, TrimView(rest.substr(entryAt)));
    }
    GetCleanedTypeName(type);
    function.DataType = type;
    function.FunctionType = kFunctionScalar;
  } catch (...) {
    RaiseForFunction("FunctionDetail", "ParseFirebirdDetails", function.Name);
  }
}

}  // namespace fendrake
