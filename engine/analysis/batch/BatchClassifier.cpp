#include "engine/analysis/batch/BatchClassifier.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/analysis/batch/BatchReaders.h"
#include "engine/analysis/batch/BatchTests.h"
#include "engine/analysis/batch/RunTimeDefinitions.h"
#include "engine/analysis/descriptions/DescriptionReaders.h"
#include "engine/analysis/objects/ProcedureParser.h"
#include "engine/analysis/statements/DynamicSQL.h"
#include "engine/analysis/text/CommentSplit.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Masking.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::T;

constexpr int32_t kDynamicListLength = 500000;
constexpr std::string_view kClass = "HTMLGenerator";
constexpr std::string_view kProc = "ProcessBatch";

struct PropertyName {
  std::u32string_view Pattern;
  int32_t Code;
};

// Read in this order; the code tells the description reader where to file.
constexpr std::array<PropertyName, 11> kPropertyNames = {{
    {U"ms_description", 0},
    {U"veltrane_ii", 2},
    {U"veltrane_sa", 3},
    {U"veltrane_at", 1},
    {U"veltrane_ex", 4},
    {U"veltrane_exref", 5},
    {U"veltrane_rd", 6},
    {U"veltrane_rs\\^\\d+", 8},
    {U"veltrane_rsd\\^\\d+", 7},
    {U"veltrane_ep", 9},
    {U"veltrane_excl", 10},
}};

struct BatchKinds {
  bool Procedure = false;
  bool View = false;
  bool Trigger = false;
  bool Index = false;
  bool Table = false;
  bool Function = false;
  bool UDT = false;
  bool Description = false;
  bool Drop = false;
};

BatchKinds Classify(const GeneratorSettings& s, TextView code) {
  BatchKinds k;
  k.Procedure = s.ParseProcs && IsProcedureBatch(code);
  k.View = s.ParseViews && !k.Procedure && IsViewBatch(code);
  k.Trigger = s.ParseTriggers && !k.Procedure && !k.View && IsTriggerBatch(code);
  k.Index = s.ParseIndicies && IsIndexBatch(code);
  k.Table = s.ParseTables && IsTableBatch(code);
  k.Function = s.ParseFunctions && IsFunctionBatch(code);
  k.UDT = s.ParseUDTs && IsUDTBatch(code);
  k.Description = s.UseExtendedProperties && IsEMDescriptionBatch(code);
  k.Drop = IsDropBatch(code);
  return k;
}

void ReadDescriptions(const ParseContext& ctx, TextView code, TextView batch, TextView comments) {
  const bool includeEM = ctx.Setting().IncludeEMSource;
  Attributes seen;
  seen.SetCaseSensitive(ctx.IsCaseSensitive());
  switch (EngineDialect()) {
    case kDialectSqlServer2000:
    case kDialectSqlServer2005:
      for (const PropertyName& property : kPropertyNames) {
        ProcessEMDescription(ctx, code, batch, comments, property.Pattern, property.Code, seen, includeEM);
      }
      break;
    case kDialectFirebird:
    case kDialectSqlAnywhere:
      ProcessSQLxComment(ctx, code, batch, comments, seen, includeEM);
      break;
    default:
      break;
  }
}

// routine: the code as written defines a procedure, view, trigger or
// function (one named only at run time too); such a batch is no generic
// batch.
void Dispatch(const ParseContext& ctx, const BatchKinds& k, bool routine, Text& code, TextView batch,
              TextView comments, bool dynamic, const ReportQueryPtr& query) {
  const GeneratorSettings& s = ctx.Setting();
  const int32_t dialect = EngineDialect();
  if (k.Procedure) {
    ProcessProcedure(ctx, code, batch, comments);
  } else if (k.View) {
    ProcessView(ctx, code, batch, comments);
  } else if (k.Trigger) {
    ProcessTrigger(ctx, code, batch, comments);
  }
  if (k.Index) ProcessIndex(ctx, code, batch, comments);
  if (k.Table) ProcessTable(ctx, code, batch, comments);
  if (k.UDT) ProcessUDTBatch(ctx, code, batch, comments);
  if (k.Function) ProcessFunction(ctx, code, batch, comments);
  if (dialect != kDialectFirebird) ProcessSynonyms(ctx, code, batch, comments);
  if (k.Description && !query) ReadDescriptions(ctx, code, batch, comments);
  // The renames before a DROP are applied with it, so that it finds what
  // they named; the others at the end.
  RenameCalls renames(ctx, code, dialect == kDialectSqlServer2000 || dialect == kDialectSqlServer2005);
  if (k.Drop) ProcessDrop(ctx, code, &renames);
  if (s.ParseRaiseErrors) ProcessSystemMessage(ctx, code, batch, comments);
  if (ctx.CurrentObjectName->empty() && !comments.empty() && !dynamic) ProcessSoloExamples(ctx, comments);
  if (s.ParseRoles) ProcessRoles(ctx, code, batch, comments);
  if (query) {
    ProcessRDLCommand(ctx, code, batch, comments, query);
  } else if (s.ParseGeneric && !routine) {
    ProcessGeneric(ctx, code, batch, comments);
  }
  renames.ApplyBefore(TextView::npos);
}

AttributesPtr NewDynamicList(bool caseSensitive) {
  auto list = std::make_shared<Attributes>();
  list->SetCaseSensitive(caseSensitive);
  list->SetAttributeLength(kDynamicListLength);
  return list;
}

void ClassifyAndDispatch(const ParseContext& ctx, TextView batch, bool dynamic, TextView givenCode,
                         TextView givenComments, const ReportQueryPtr& query) {
  Text code(givenCode);
  Text comments(givenComments);
  AttributesPtr dynamicTexts = NewDynamicList(ctx.IsCaseSensitive());
  if (!dynamic) {
    std::vector<size_t> lineBreaks;
    code = ExtractComments(batch, comments, &lineBreaks);
    comments = UnmaskText(comments);
    CheckDynamicSQL(ctx, code, *dynamicTexts, &lineBreaks);
  } else {
    // SQL that a batch builds and runs to create an object may hold
    // comments of its own: they are its comments, not its code.
    code = ExtractDynamicComments(code, comments);
  }
  BatchKinds kinds = Classify(ctx.Setting(), code);
  const bool routine = kinds.Procedure || kinds.View || kinds.Trigger || kinds.Function;
  if (WithholdRunTimeDefinitions(ctx, code)) kinds = Classify(ctx.Setting(), code);
  Dispatch(ctx, kinds, routine, code, batch, comments, dynamic, query);
  if (!dynamic) ProcessDynamicBatches(ctx, *dynamicTexts, comments, query);
}

Text FailureHeader(const ParseContext& ctx) {
  return T("Cartalune encountered an error processing a batch in file [") + ctx.CurrentFileName() +
         T("].\r\n\r\n");
}

// The run goes on with the next batch unless the user answers No: then the
// file stops, and the error goes on to the run with the question as its
// text. A silent run asks nothing and goes on.
void ReportBatchFailure(const ParseContext& ctx) {
  const CaughtFailure failure = CurrentFailure();
  const Text question = BatchFailureQuestion(ctx, failure.Description);
  const bool declined = !ctx.Setting().SilentMode &&
                        ctx.Sink().MessageBox(question, kMsgYesNo, T("Cartalune Internal Exception")) == kMsgAnswerNo;
  LogError(failure.Number, failure.Source, FailureHeader(ctx) + failure.Description);
  if (!declined) return;
  if (ctx.StopProcessing != nullptr) *ctx.StopProcessing = true;
  throw EngineError(failure.Number, failure.Source, question);
}

}  // namespace

Text BatchFailureQuestion(const ParseContext& ctx, const Text& description) {
  return FailureHeader(ctx) + T("Please contact Veltrane technical support (") + ctx.SupportAddress +
         T(") with the following details: ") + T("\r\n\r\n") + description + T("\r\n\r\n") +
         T("Do you wish to continue processing with the next batch in the project?");
}

void ProcessDynamicBatches(const ParseContext& ctx, const Attributes& dynamicTexts, TextView comments,
                           const ReportQueryPtr& query) {
  for (const AttributeItemPtr& entry : dynamicTexts.Items()) {
    WorkingStateGuard keep(ctx);
    ctx.StartObject();
    // What dynamic SQL creates shows that SQL as its source. Shown the
    // enclosing batch, each of the n objects a batch creates so held and
    // wrote a copy of all of it: a 1 MB procedure creating 20,000 tables
    // took 21 GB of memory and filled the disk with 51 GB of pages.
    Text source(entry->Value);
    DropRunTimeMarks(source);
    ProcessBatch(ctx, source, true, entry->Value, comments, query);
  }
}

void ProcessBatch(const ParseContext& ctx, TextView batch, bool dynamic, TextView code, TextView comments,
                  const ReportQueryPtr& query) {
  if (dynamic) {
    try {
      ClassifyAndDispatch(ctx, batch, true, code, comments, query);
    } catch (...) {
      RaiseWithPrefix(kClass, kProc, ErrorForm::Plain);
    }
    return;
  }
  try {
    ClassifyAndDispatch(ctx, batch, false, code, comments, query);
  } catch (...) {
    ReportBatchFailure(ctx);
  }
}

}  // namespace fendrake
