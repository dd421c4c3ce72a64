// ProcessGeneric: a batch that defines no procedure, function, trigger or
// view of its own is documented as a generic batch when it does something
// worth showing: reads or changes data, runs procedures or returns rows.
#include "engine/analysis/batch/BatchReaders.h"
#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/descriptions/ProcedureHelp.h"
#include "engine/analysis/objects/TableParser.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr int32_t kGenericType = 10;

// Type and description scripts call these; such calls are not worth a page.
bool IsScriptingCall(TextView procedure) {
  const Text own = platform::LowerAscii(OwnName(procedure));
  return own == U"sp_addtype" || own == U"sp_addextendedproperty";
}

void DropScriptingCalls(Attributes& execs) {
  for (const AttributeItemPtr& item : execs.Items()) {
    if (IsScriptingCall(item->Key)) execs.Remove(item->Key);
  }
}

constexpr TextView kCheckPattern = U"\\bcheck\\s*\\(";

// The condition of a CHECK constraint (of a table, a column or a domain)
// may query other tables; that is part of a definition, not data the batch
// reads, so the conditions are left out of the analysis. The code itself
// when it has none (no copy of a large batch), else `result` holding it
// without them.
TextView WithoutCheckConditions(TextView code, Text& result) {
  const RegExpMatches checks = ExecutePattern(kCheckPattern, code);
  if (checks.empty()) return code;
  result.reserve(code.size());
  size_t copied = 0;
  for (const RegExpMatch& check : checks) {
    const size_t open = check.FirstIndex + check.Length - 1;
    if (open < copied) continue;
    const size_t length = std::min(GetExpressionLength(code.substr(open), U"Generic batch"), code.size() - open);
    result.append(code.substr(copied, open - copied));
    result += U"()";
    copied = open + std::max<size_t>(length, 1);
  }
  result.append(code.substr(std::min(copied, code.size())));
  return result;
}

bool DoesNothingWorthShowing(const ParseContext& ctx) {
  return (*ctx.CurrentDataModifications)->Count() == 0 && (*ctx.CurrentDataSources)->Count() == 0 &&
         (*ctx.CurrentExecs)->Count() == 0 && (*ctx.CurrentResultSets)->Count() == 0;
}

class GenericReader {
 public:
  GenericReader(const ParseContext& ctx, TextView source, TextView comments)
      : ctx_(ctx), source_(source), comments_(comments) {}

  void Read(TextView code) {
    StartLists();
    *ctx_.CurrentObjectName = T("Generic Batch #") + platform::ToText((*ctx_.DocumentedGenerics)->Count() + 1);
    LetHostRunOrStop();
    Text withoutChecks;
    const TextView written = WithoutCheckConditions(code, withoutChecks);
    const Text body = Analyse(written);
    DropScriptingCalls(**ctx_.CurrentExecs);
    if (DoesNothingWorthShowing(ctx_)) return;
    Store(body, written);
  }

 private:
  void StartLists() {
    const bool cs = ctx_.IsCaseSensitive();
    ctx_.StartLinkLists();
    *ctx_.CurrentResultSets = std::make_shared<ResultSets>();
    (*ctx_.CurrentResultSets)->SetCaseSensitive(cs);
    *ctx_.CurrentExecs = NewParserList(cs);
  }

  // No override and no return values: a batch is not called.
  Text Analyse(TextView code) { return AnalyseStatements(ctx_, code, false); }

  // written: the code before the analysis merged its literals, where the
  // raised errors are read.
  void Store(const Text& body, TextView written) {
    const GeneratorSettings& settings = ctx_.Setting();
    const WorkingFlags& flags = ctx_.Flags;
    const Text& title = *ctx_.CurrentObjectName;
    ProcDetailPtr batch = (*ctx_.DocumentedGenerics)->Add(title, {});
    const Text pageKey = batch->IndexKeyString();
    EnsureCreated(*ctx_.ObjectIndex)->Add(title, {}, pageKey)->ObjectType = kGenericType;
    batch->ChangesData = *flags.ChangesData;
    batch->Execs() = *ctx_.CurrentExecs;
    batch->Executes = *flags.Executes;
    batch->Transactional = *flags.Transactional;
    batch->UsesCursors = *flags.UsesCursors;
    batch->UsesTempTables = *flags.UsesTempTables;
    if (settings.IncludeSource) batch->Source = Text(source_);
    batch->SourceFilename = ctx_.CurrentFile();
    AddProcedureHelp(*batch, comments_);
    batch->PageHeader = GetPageHeaderHelp(ctx_, comments_, batch->PageHeader);
    if (settings.ParseRaiseErrors) ParseRaisedErrors(ctx_, *batch, written);
    batch->DataModifications() = *ctx_.CurrentDataModifications;
    batch->DataSources() = *ctx_.CurrentDataSources;
    batch->ResultSets() = *ctx_.CurrentResultSets;
    batch->CalledFunctions() = *ctx_.CurrentCalledFunctions;
    batch->DynamicContent = *flags.DynamicContent;
    StoreOwnedObjects(*batch, body, pageKey);
    AddAppliesToHelp(ctx_, comments_, title, kGenericType, batch->IconIndex, pageKey);
    ShareResultSetSources(*batch);
    // Most batches leave most of their lists empty: 100,000 of them would
    // hold a dozen empty lists each until their pages are written.
    RememberStoredObject(ctx_, batch);
  }

  // Temporary tables, table variables and common table expressions of the
  // batch, each on a page tied to the batch's.
  void StoreOwnedObjects(ProcDetail& batch, const Text& body, const Text& pageKey) {
    if (ctx_.Setting().IncludeTemps) {
      TableDetailsPtr tables = ReadTemporaryTables(ctx_, body, source_, comments_, pageKey);
      if (tables && tables->Count() > 0) {
        batch.UsesTempTables = true;
        batch.TableDetails() = tables;
      }
    }
    const int32_t dialect = EngineDialect();
    if (dialect == kDialectSqlServer2005 || (dialect == kDialectSqlAnywhere && !*ctx_.CurrentOverride)) {
      if (ViewDetailsPtr ctes = ProcessCTE(ctx_, body, source_, comments_, pageKey)) batch.CTEDetails() = ctes;
    }
  }

  const ParseContext& ctx_;
  TextView source_;
  TextView comments_;
};

}  // namespace

void ProcessGeneric(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    GenericReader(ctx, source, comments).Read(code);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessGeneric", ErrorForm::Procedure, *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake
