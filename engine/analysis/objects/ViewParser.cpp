#include "engine/analysis/objects/ViewParser.h"

#include <algorithm>
#include <vector>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/DefinitionSources.h"
#include "engine/analysis/objects/TableParser.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/FromListAnalysis.h"
#include "engine/analysis/statements/ResultSetAnalysis.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/DefinitionTests.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;

constexpr TextView kDefinitionPattern = U"(\\bcreate|\\balter)\\s+(materialized\\s+)?view\\b\\s*";
constexpr TextView kLabel = U"View";
constexpr int32_t kViewType = 4;

// The text after its leading word, white space skipped.
TextView AfterWord(TextView text) {
  size_t i = 0;
  while (i < text.size() && !IsWhite(text[i])) ++i;
  return SkipWhite(text.substr(i));
}

Text CleanViewName(const Text& identifier) {
  Text name = DefinedObjectName(identifier, true);
  std::erase_if(name, [](char32_t c) { return c == U'\r' || c == U'\n'; });
  return platform::TrimBlanks(name);
}

// WITH SCHEMABINDING, VIEW_METADATA, ENCRYPTION: the option list before
// AS is passed over; a text that is no such list stays.
TextView AfterOptions(TextView text) {
  if (!BeginsWithWord(text, U"with")) return text;
  TextView rest = AfterWord(text);
  for (;;) {
    size_t word = 0;
    while (word < rest.size() && IsPatternWordCharacter(rest[word])) ++word;
    if (word == 0) return text;
    rest = SkipWhite(rest.substr(word));
    if (!StartsWith(rest, U',')) return BeginsWithWord(rest, U"as") ? rest : text;
    rest = SkipWhite(rest.substr(1));
  }
}

// The body after AS (or IN dbspace AS, or the options and AS): a BEGIN
// block alone, a SELECT with a blank in front so that a word boundary
// precedes it; any other text as it stands. hasBody tells whether an AS was
// found.
Text ViewBody(TextView text, const Text& name, bool& hasBody) {
  TextView rest = AfterOptions(SkipWhite(text));
  if (BeginsWithWord(rest, U"in")) {
    rest = AfterWord(AfterWord(rest));
    if (!BeginsWithWord(rest, U"as")) return Text(text);
  }
  if (!BeginsWithWord(rest, U"as")) return Text(text);
  hasBody = true;
  rest = SkipWhite(rest.substr(2));
  if (BeginsWithWord(rest, U"begin")) {
    size_t start = 0;
    size_t end = 0;
    if (LocateConditionalBlock(rest, start, end, name)) return Text(rest.substr(start, end - start));
    return Text(rest);
  }
  if (BeginsWithWord(rest, U"select")) return T(" ") + Text(rest);
  return Text(rest);
}

// The handler convention with the view's name: prefix, "$", description,
// "$ View: " and the name.
[[noreturn]] void RaiseForView(std::string_view proc, const Text& name) {
  const CaughtFailure failure = CurrentFailure();
  LogAndRaise(failure.Number, failure.Source,
              PrefixedDescription("HTMLGenerator", proc, ErrorForm::Module, failure.Description) + T("$ View: ") +
                  name);
}

// One CREATE/ALTER VIEW of the batch, from its keywords to the next one.
struct Definition {
  ViewHeader Header;
  Text Body;
  bool Alter = false;
  bool Materialized = false;
  bool HasBody = false;
};

class ViewReader {
 public:
  ViewReader(const ParseContext& ctx, TextView source, TextView comments)
      : ctx_(ctx), batch_(source), source_(source), comments_(comments), dialect_(EngineDialect()) {}

  void Read(TextView keywords, TextView text, TextView source) {
    source_ = source;
    ctx_.StartObject();
    Definition def;
    const Text lowered = LowerAscii(keywords);
    def.Alter = lowered.find(U"alter") != Text::npos;
    def.Materialized = lowered.find(U"materialized") != Text::npos;
    def.Header = GetViewDetails(text, *ctx_.CurrentObjectName);
    const Text& name = def.Header.Name;
    *ctx_.CurrentObjectName = name;
    if (!Documented(def.Header)) return;
    ctx_.Sink().CurrentView(name);
    LetHostRunOrStop();
    const size_t bodyAt = def.Header.ColumnListAt > 0 ? def.Header.ColumnListAt - 1 + def.Header.ColumnList.size()
                                                      : def.Header.NameEnd - 1;
    def.Body = ViewBody(text.substr(std::min(bodyAt, text.size())), name, def.HasBody);
    Analyse(def);
    WriteLog(T("Processing view [") + name + T("] located in file [") + ctx_.CurrentFileName() + T("]."), 4);
    Store(def);
  }

 private:
  // A view without a usable name is skipped silently, a temporary one
  // unless the run documents those.
  bool Documented(const ViewHeader& header) const {
    if (header.Name.empty()) return false;
    return IsTempObject(header.Name, kLabel) == kLocalityPermanent || ctx_.Setting().IncludeTemps;
  }

  void Analyse(Definition& def) {
    const Text analysisText = IsDynamicExec(def.Body) ? def.Body : EmptyStringLiterals(def.Body);
    *ctx_.CurrentOverride = OverrideMarker(batch_, ctx_.Setting().ForceOverride);
    if (*ctx_.CurrentOverride) {
      CheckOverrideNature(ctx_, comments_);
      return;
    }
    CheckNature(ctx_, analysisText);
    def.Body = ConcatenateStrings(ctx_, def.Body);
    ReadResultSets(def);
    CheckDeletes(ctx_, def.Body);
    CheckInserts(ctx_, def.Body);
    CheckUpdates(ctx_, def.Body);
    CheckFunctions(ctx_, def.Body);
  }

  // SQL Anywhere reads the first SELECT only, and the body ends where it
  // ends.
  void ReadSelects(Definition& def, bool silent) {
    const bool firstOnly = dialect_ == kDialectSqlAnywhere;
    const Text oneLine = platform::ReplaceAll(def.Body, U"\r\n", U" ");
    const size_t end = CheckResultSets(ctx_, oneLine, firstOnly, silent);
    if (firstOnly && end > 0) def.Body = oneLine.substr(0, std::min(end, oneLine.size()));
  }

  // A column list names the columns of the one result set; the SELECT
  // adds the tables it reads.
  void ReadResultSets(Definition& def) {
    ResultSets& sets = **ctx_.CurrentResultSets;
    if (def.Header.ColumnList.empty()) {
      ReadSelects(def, false);
      return;
    }
    if (dialect_ == kDialectSqlAnywhere) {
      ReadSelects(def, true);
      sets.RemoveAll();
    }
    ResultSetPtr set = GetParamListAsResultSet(ctx_, def.Header.ColumnList, sets.Count());
    if (!set) return;
    set->SilentMode = true;
    set->SetCaseSensitive(ctx_.IsCaseSensitive());
    CheckAdditionalResultSets(*set, def.Body, *ctx_.CurrentObjectName);
    set->AddDataSourcesTo(**ctx_.CurrentDataSources);
    sets.StoreResultSet(set);
  }

  // Only SQL Anywhere's ALTER VIEW amends a known view; every other
  // definition replaces an earlier one of the name with a new object.
  ViewDetailPtr Stored(const Definition& def) {
    ViewDetails& views = *EnsureCreated(*ctx_.DocumentedViews);
    const Text& name = def.Header.Name;
    ViewDetailPtr view;
    if (dialect_ == kDialectSqlAnywhere && def.Alter && views.Exists(name, true)) {
      view = views.Item(name, true);
    } else {
      view = views.Add(name, {});
    }
    view->ObjectType = kViewType;
    return view;
  }

  void Store(const Definition& def) {
    ViewDetailPtr view = Stored(def);
    const Text& name = def.Header.Name;
    const Text pageKey = view->IndexKeyString();
    // ALTER VIEW ... SET HIDDEN and the like change no definition.
    if (dialect_ == kDialectSqlAnywhere && def.Alter && !def.HasBody) {
      view->Encrypted = def.Header.Encrypted;
      AddAppliesToHelp(ctx_, comments_, name, kViewType, view->IconIndex, pageKey);
      return;
    }
    EnsureCreated(*ctx_.ObjectIndex)->Add(name, {}, pageKey)->ObjectType = kViewType;
    const GeneratorSettings& settings = ctx_.Setting();
    StoreWorkingState(ctx_, view);
    if (settings.IncludeSource && !(settings.HideEncryptedSource && def.Header.Encrypted)) {
      view->Source = Text(source_);
    }
    view->SourceFilename = ctx_.CurrentFile();
    view->ResultSets() = *ctx_.CurrentResultSets;
    view->AddHelp(comments_);
    view->PageHeader = GetPageHeaderHelp(ctx_, comments_, {});
    view->Materialized = def.Materialized;
    view->Encrypted = def.Header.Encrypted;
    ParseRaisedErrors(ctx_, *view, def.Body);
    StoreOwnedObjects(def, *view, pageKey);
  }

  void StoreOwnedObjects(const Definition& def, ViewDetail& view, const Text& pageKey) {
    const GeneratorSettings& settings = ctx_.Setting();
    const bool overridden = *ctx_.CurrentOverride;
    if (settings.IncludeTemps && settings.ParseTables && !overridden) {
      TableDetailsPtr tables = ReadTemporaryTables(ctx_, def.Body, view.Source.text(), comments_, pageKey);
      if (tables && tables->Count() > 0) {
        view.UsesTempTables = true;
        view.TableDetails() = tables;
      }
    }
    if (dialect_ == kDialectSqlServer2005 || (dialect_ == kDialectSqlAnywhere && !overridden)) {
      if (ViewDetailsPtr ctes = ProcessCTE(ctx_, def.Body, view.Source.text(), comments_, pageKey)) {
        view.CTEDetails() = ctes;
      }
    }
    AddAppliesToHelp(ctx_, comments_, def.Header.Name, kViewType, view.IconIndex, pageKey);
  }

  const ParseContext& ctx_;
  TextView batch_;   // the override marker holds for every view of the batch
  TextView source_;  // what the view being read shows as its source
  TextView comments_;
  int32_t dialect_;
};

}  // namespace

ViewHeader GetViewDetails(TextView text, TextView ownerForLog) {
  ViewHeader header;
  try {
    Text span;
    const Text identifier = GetIdentifer(text, span, kLabel);
    header.NameEnd = span.size() + 1;
    const TextView rest = text.substr(std::min(span.size(), text.size()));
    header.Encrypted = IsEncrypted(TrimView(rest), identifier);
    header.Name = CleanViewName(identifier);
    const TextView afterName = SkipWhite(rest);
    if (!StartsWith(afterName, U'(')) return header;
    header.ColumnListAt = static_cast<size_t>(afterName.data() - text.data()) + 1;
    size_t end = 0;
    header.ColumnList = GetParenValue(afterName, end, true, header.Name);
    const TextView afterList = afterName.substr(std::min(header.ColumnList.size(), afterName.size()));
    header.Encrypted = IsEncrypted(TrimWhite(afterList), header.Name) || header.Encrypted;
    if (header.ColumnList.empty()) header.ColumnListAt = 0;
  } catch (...) {
    RaiseForView("GetViewDetails", header.Name.empty() ? Text(ownerForLog) : header.Name);
  }
  return header;
}

void ProcessView(const ParseContext& ctx, Text& code, TextView source, TextView comments) {
  try {
    const RegExpMatches matches = ExecutePattern(kDefinitionPattern, code);
    ViewReader reader(ctx, source, comments);
    const std::vector<TextView> sources = SourcesOfDefinitions(source, kDefinitionPattern, matches.size());
    for (size_t i = 0; i < matches.size(); ++i) {
      LetHostRunOrStop();
      const size_t bodyStart = matches[i].FirstIndex + matches[i].Length;
      const size_t bodyEnd = i + 1 < matches.size() ? matches[i + 1].FirstIndex : code.size();
      const TextView text = TextView(code).substr(bodyStart, bodyEnd - std::min(bodyStart, bodyEnd));
      reader.Read(matches[i].Value, text, sources[i]);
    }
  } catch (...) {
    RaiseForView("ProcessView", *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake
