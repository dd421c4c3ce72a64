#include "engine/analysis/objects/FunctionParser.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/DefinitionSources.h"
#include "engine/analysis/objects/FunctionHeader.h"
#include "engine/analysis/objects/ObjectEntries.h"
#include "engine/analysis/objects/TableParser.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/ResultSetAnalysis.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;

// CREATE OR ALTER creates a function that is not stored yet, so it counts
// as a create.
constexpr TextView kTSQLPattern = U"(\\bcreate\\s+or\\s+alter|\\bcreate|\\balter)\\s+function\\b\\s*";
constexpr TextView kFirebirdPattern = U"(\\bdeclare|\\balter)\\s+external\\s+function\\b";
constexpr TextView kLabel = U"Function";

void LogNoFunctions(const ParseContext& ctx) {
  WriteLog(T("Process function called but no functions found.  File: ") + ctx.CurrentFileName(), 0);
}

void LogProcessing(const ParseContext& ctx, const char* what, const Text& name) {
  WriteLog(T("Processing ") + T(what) + T(" for function [") + name + T("] located in file [") + ctx.CurrentFileName() +
               T("]."),
           4);
}

Text CleanFunctionName(const Text& identifier) { return DefinedObjectName(identifier, true); }

// The name at the head of the header text; nameEnd receives the offset in
// the header just past it as written.
Text ReadName(TextView header, size_t& nameEnd) {
  Text span;
  const Text identifier = GetIdentifer(header, span, kLabel);
  nameEnd = std::min(std::max(span.size(), identifier.size()), header.size());
  return identifier;
}

void BlankRange(Text& code, size_t from, size_t to) {
  to = std::min(to, code.size());
  if (from < to) std::fill(std::next(code.begin(), from), std::next(code.begin(), to), U' ');
}

// What every kind of function stores alike once its header is read.
FunctionDetailPtr NewFunction(const ParseContext& ctx, const Text& name) {
  FunctionDetailPtr function = (*ctx.DocumentedFunctions)->Add(name, {});
  EnsureCreated(*ctx.ObjectIndex)->Add(name, {}, function->IndexKeyString())->ObjectType = kTypeFunction;
  function->Override = *ctx.CurrentOverride;
  function->Name = name;
  function->DefaultNull = ctx.Setting().DefaultNull;
  function->SourceFilename = ctx.CurrentFile();
  return function;
}

void StoreSourceAndHelp(const ParseContext& ctx, FunctionDetail& function, TextView source, TextView comments) {
  const GeneratorSettings& settings = ctx.Setting();
  if (settings.IncludeSource && !(settings.HideEncryptedSource && function.Encrypted)) {
    function.Source = Text(source);
  }
  function.AddHelp(comments);
  function.PageHeader = GetPageHeaderHelp(ctx, comments, {});
}

// One CREATE/ALTER FUNCTION of the batch: its text runs from the keywords
// to the next function statement.
struct Definition {
  Text Name;
  bool Create = true;
  TextView Header;  // H: from the name to the next function statement
  TextView Body;    // W: the BEGIN block, else the text after the name
  TextView Source;  // what the function shows as its source
};

class TSQLFunctionReader {
 public:
  TSQLFunctionReader(const ParseContext& ctx, TextView comments)
      : ctx_(ctx), comments_(comments), dialect_(EngineDialect()) {}

  // Reads the definition whose keywords end at afterMatch and whose text
  // ends at segmentEnd; returns the range of the code to blank: from the
  // name to the END of its block, or to segmentEnd without one.
  std::pair<size_t, size_t> Read(const Text& code, TextView keywords, size_t afterMatch, size_t segmentEnd,
                                 TextView source) {
    const TextView segment = TextView(code).substr(afterMatch, segmentEnd - afterMatch);
    Definition def;
    def.Header = SkipBlanks(segment);
    def.Source = source;
    def.Create = LowerAscii(keywords.substr(0, 6)) == U"create";
    size_t nameEnd = 0;
    const Text identifier = ReadName(def.Header, nameEnd);
    const size_t nameAt = segmentEnd - def.Header.size() + nameEnd;
    std::pair<size_t, size_t> blank{nameAt, segmentEnd};
    ctx_.StartObject();
    def.Name = CleanFunctionName(identifier);
    *ctx_.CurrentObjectName = def.Name;
    if (def.Name.empty()) return blank;
    if (IsTempObject(def.Name, kLabel) != kLocalityPermanent && !ctx_.Setting().IncludeTemps) return blank;
    ctx_.Sink().CurrentFunction(def.Name);
    LetHostRunOrStop();
    def.Body = def.Header.substr(nameEnd);
    size_t start = 0;
    size_t end = 0;
    if (LocateConditionalBlock(def.Body, start, end, def.Name)) {
      def.Body = def.Body.substr(start, end - start);
      blank.second = nameAt + end;
    }
    Analyse(def);
    ReplaceStored(def);
    Build(def);
    return blank;
  }

 private:
  // The analysis runs whether or not the author's tags override it.
  void Analyse(const Definition& def) {
    *ctx_.CurrentOverride = OverrideMarker(def.Source, ctx_.Setting().ForceOverride);
    CheckNature(ctx_, def.Header);
    CheckDeletes(ctx_, def.Body);
    CheckInserts(ctx_, def.Body);
    CheckUpdates(ctx_, def.Body);
    CheckFunctions(ctx_, def.Body);
    CheckResultSets(ctx_, def.Body, false, false);
  }

  // An alter replaces the stored function (found with the "dbo." retry) by
  // a new object. A function altered without being created first (its
  // CREATE was a stub run as dynamic SQL, or lies in another script) is
  // documented as it is altered, as procedures and views are.
  void ReplaceStored(const Definition& def) {
    LogProcessing(ctx_, def.Create ? "create" : "alter", def.Name);
    if (def.Create) return;
    FunctionDetails& functions = **ctx_.DocumentedFunctions;
    const FunctionDetailPtr stored = functions.Find(def.Name, true);
    if (!stored) return;
    RemoveEntryOf(RunObjectIndex(ctx_), *stored, def.Name);
    functions.RemoveMember(*stored);
  }

  void Build(const Definition& def) {
    FunctionDetailPtr function = NewFunction(ctx_, def.Name);
    const Text pageKey = function->IndexKeyString();
    // The function shares the working lists, so what its header adds (an
    // inline function's sources) joins what its body added.
    StoreWorkingState(ctx_, function);
    Text tableVariable;
    ParseTSQLDetails(*function, def.Header, comments_, tableVariable, true);
    if (!tableVariable.empty()) {
      function->DataModifications()->Remove(tableVariable);
      function->DataSources()->Remove(tableVariable);
    }
    StoreSourceAndHelp(ctx_, *function, def.Source, comments_);
    ParseRaisedErrors(ctx_, *function, def.Header);
    StoreOwnedObjects(def, *function, pageKey);
    AddAppliesToHelp(ctx_, comments_, def.Name, kTypeFunction, function->IconIndex, pageKey);
  }

  void StoreOwnedObjects(const Definition& def, FunctionDetail& function, const Text& pageKey) {
    const GeneratorSettings& settings = ctx_.Setting();
    const bool overridden = *ctx_.CurrentOverride;
    if (settings.IncludeTemps && settings.ParseTables && !overridden) {
      TableDetailsPtr tables = ReadTemporaryTables(ctx_, def.Body, function.Source.text(), comments_, pageKey);
      if (tables && tables->Count() > 0) function.TempTableDetails() = tables;
    }
    if (dialect_ == kDialectSqlServer2005 || (dialect_ == kDialectSqlAnywhere && !overridden)) {
      if (ViewDetailsPtr ctes = ProcessCTE(ctx_, def.Body, function.Source.text(), comments_, pageKey)) {
        function.CTEDetails() = ctes;
      }
    }
  }

  const ParseContext& ctx_;
  TextView comments_;
  int32_t dialect_;
};

void ReadFirebirdFunction(const ParseContext& ctx, TextView header, TextView source, TextView comments) {
  size_t nameEnd = 0;
  ctx.StartObject();
  const Text name = CleanFunctionName(ReadName(header, nameEnd));
  *ctx.CurrentObjectName = name;
  if (name.empty()) return;
  ctx.Sink().CurrentFunction(name);
  LetHostRunOrStop();
  *ctx.CurrentOverride = OverrideMarker(source, ctx.Setting().ForceOverride);
  LogProcessing(ctx, "create", name);
  FunctionDetailPtr function = NewFunction(ctx, name);
  function->DataModifications() = *ctx.CurrentDataModifications;
  function->CalledFunctions() = *ctx.CurrentCalledFunctions;
  ParseFirebirdDetails(*function, header, comments, true);
  StoreSourceAndHelp(ctx, *function, source, comments);
  AddAppliesToHelp(ctx, comments, name, kTypeFunction, function->IconIndex, function->IndexKeyString());
}

}  // namespace

void ProcessFunction(const ParseContext& ctx, Text& code, TextView source, TextView comments) {
  try {
    if (EngineDialect() == kDialectFirebird) {
      ProcessFirebirdUDF(ctx, code, source, comments);
    } else {
      ProcessTSQLUDF(ctx, code, source, comments);
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessFunction", ErrorForm::Module);
  }
}

void ProcessTSQLUDF(const ParseContext& ctx, Text& code, TextView source, TextView comments) {
  try {
    const RegExpMatches matches = ExecutePattern(kTSQLPattern, code);
    if (matches.empty()) {
      LogNoFunctions(ctx);
      return;
    }
    const std::vector<TextView> sources = SourcesOfDefinitions(source, kTSQLPattern, matches.size());
    TSQLFunctionReader reader(ctx, comments);
    for (size_t i = 0; i < matches.size(); ++i) {
      LetHostRunOrStop();
      const size_t afterMatch = std::min(matches[i].FirstIndex + matches[i].Length, code.size());
      const size_t segmentEnd = i + 1 < matches.size() ? matches[i + 1].FirstIndex : code.size();
      const auto [from, to] =
          reader.Read(code, matches[i].Value, afterMatch, std::max(afterMatch, segmentEnd), sources[i]);
      BlankRange(code, from, to);
    }
  } catch (...) {
    RaiseForFunction("HTMLGenerator", "ProcessTSQLUDF", *ctx.CurrentObjectName);
  }
}

void ProcessFirebirdUDF(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    const RegExpMatches matches = ExecutePattern(kFirebirdPattern, code);
    if (matches.empty()) {
      LogNoFunctions(ctx);
      return;
    }
    const std::vector<TextView> sources = SourcesOfDefinitions(source, kFirebirdPattern, matches.size());
    for (size_t i = 0; i < matches.size(); ++i) {
      LetHostRunOrStop();
      const size_t afterMatch = std::min(matches[i].FirstIndex + matches[i].Length, code.size());
      const size_t segmentEnd = i + 1 < matches.size() ? matches[i + 1].FirstIndex : code.size();
      const TextView header = SkipBlanks(code.substr(afterMatch, std::max(afterMatch, segmentEnd) - afterMatch));
      ReadFirebirdFunction(ctx, header, sources[i], comments);
    }
  } catch (...) {
    RaiseForFunction("HTMLGenerator", "ProcessFirebirdUDF", *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake
