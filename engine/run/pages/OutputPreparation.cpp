/*
 * Carries out the output stage as a fixed sequence: clean the model, link callers and references,
 * then call the list writers in page order. WriteOutput is the way in and decides how the stage
 * ends, while LinkAndWrite drives the steps. They share the run context reached through the
 * generator: the linking passes work on its collections and the writers then show them, so linking
 * must be finished before the first page. Between steps the host gets a chance to stop the run. A
 * stop, failed pages and any other error each end differently in WriteOutput.
 */
#include "engine/run/pages/OutputPreparation.h"

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/run/linking/ObjectLinking.h"
#include "engine/run/linking/ReferenceValidation.h"
#include "engine/run/RunContext.h"
#include "engine/run/SupportContact.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

constexpr char32_t kSource[] = U"HTMLGenerator::WriteOutput::";
constexpr char32_t kTitle[] = U"Cartalune Internal Exception";

// Also a stop point: a call may not return, because a stop unwinds to WriteOutput as
// AnalysisStopped.
void RaiseSystemProgress(RunContext& run, int32_t value) {
  run.Events().SetSystemProgress(value);
  LetHostRunOrStop();
}

// Steps 3 to 5: what the parsers left that no page may show.
void PrepareModel(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  ObjectCollections& c = run.Model.Current;
  // Exclusion comes before all validation and linking, so those passes walk collections that no
  // longer hold the excluded objects. Generic batches are not filtered here.
  RemoveExcludedFromCollection(*c.DocumentedFunctions);
  RemoveExcludedFromCollection(*c.DocumentedProcedures);
  RemoveExcludedFromCollection(*c.DocumentedViews);
  RemoveExcludedFromCollection(*c.DocumentedTriggers);
  RemoveExcludedFromCollection(*c.DocumentedTables);
  RemoveExcludedFromCollection(*c.DocumentedSynonyms);
  RemoveExcludedFromCollection(*run.Model.SystemMessages);
  RemoveExcludedFromCollection(*c.DocumentedIndices);
  RemoveExcludedFromCollection(run.Engine->UDTs());
  RemoveExcludedFromCollection(*c.Roles);
  RemoveExcludedFromCollection(*c.ReportDetails);
  LetHostRunOrStop();
  QualifyTriggerReferences(generator);
  LetHostRunOrStop();
  AggregateReportQueries(generator);
  LetHostRunOrStop();
}

// Steps 6 to 9: callers, callees and the errors they raise.
void LinkCallers(HTMLGenerator& generator) {
  ObjectCollections& c = generator.Context().Model.Current;
  // The six collections validated here are the same six that eachCaller visits below, so
  // validation of all callers is over before the first link is made.
  ValidateDataSource(generator, *c.DocumentedFunctions, true);
  ValidateDataSource(generator, *c.DocumentedProcedures, true);
  ValidateDataSource(generator, *c.DocumentedViews, true);
  ValidateDataSource(generator, *c.DocumentedTriggers, false);
  ValidateDataSource(generator, *c.DocumentedGenerics, true);
  ValidateDataSource(generator, *c.ReportDetails, false);
  LetHostRunOrStop();
  // Generic because the collections differ in type. It hands over each caller collection with its
  // type code and ends with a stop point; a caller kind added here takes part in all three passes
  // below.
  const auto eachCaller = [&](auto&& link) {
    link(*c.DocumentedProcedures, kTypeProcedure);
    link(*c.DocumentedGenerics, kTypeGenericBatch);
    link(*c.DocumentedTriggers, kTypeTrigger);
    link(*c.DocumentedViews, kTypeView);
    link(*c.DocumentedFunctions, kTypeFunction);
    link(*c.ReportDetails, kTypeReport);
    LetHostRunOrStop();
  };
  // Each pass covers all six kinds before the next begins: procedures called, then functions
  // called, then errors raised. The last pass has no use for the type code and ignores it.
  eachCaller([&](auto& members, int32_t type) { LinkObjectToProcedures(generator, members, type); });
  eachCaller([&](auto& members, int32_t type) { LinkObjectToFunctions(generator, members, type); });
  eachCaller([&](auto& members, int32_t) { ReplaceCustomErrorsWithSystemErrors(generator, members); });
}

// Steps 10 to 13: see-also, examples, roles and synonyms.
void LinkReferences(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  ObjectCollections& c = run.Model.Current;
  UDTDetails& types = run.Engine->UDTs();
  ValidateSeeAlso(generator, *c.DocumentedFunctions);
  ValidateSeeAlso(generator, *c.DocumentedIndices);
  ValidateSeeAlso(generator, *c.DocumentedProcedures);
  ValidateSeeAlso(generator, *c.DocumentedTables);
  ValidateSeeAlso(generator, *c.DocumentedTriggers);
  ValidateSeeAlso(generator, types);
  ValidateSeeAlso(generator, *c.DocumentedViews);
  ValidateSeeAlso(generator, *c.DocumentedGenerics);
  ValidateSeeAlso(generator, *c.DocumentedSynonyms);
  ValidateSeeAlso(generator, *c.ReportDetails);
  LetHostRunOrStop();
  // In this order: an example takes in examples appended before it.
  ValidateExampleReferences(generator, *c.DocumentedFunctions);
  ValidateExampleReferences(generator, *c.DocumentedProcedures);
  ValidateExampleReferences(generator, *c.DocumentedTables);
  ValidateExampleReferences(generator, *c.DocumentedTriggers);
  ValidateExampleReferences(generator, types);
  ValidateExampleReferences(generator, *c.DocumentedViews);
  ValidateExampleReferences(generator, *c.DocumentedSynonyms);
  LetHostRunOrStop();
  ValidateRoles(generator);
  LetHostRunOrStop();
  // Synonyms are linked for the six caller kinds and for tables as well, which are not callers in
  // the earlier passes.
  LinkObjectToSynonyms(generator, *c.DocumentedProcedures, kTypeProcedure);
  LinkObjectToSynonyms(generator, *c.DocumentedGenerics, kTypeGenericBatch);
  LinkObjectToSynonyms(generator, *c.DocumentedTriggers, kTypeTrigger);
  LinkObjectToSynonyms(generator, *c.DocumentedViews, kTypeView);
  LinkObjectToSynonyms(generator, *c.DocumentedFunctions, kTypeFunction);
  LinkObjectToSynonyms(generator, *c.DocumentedTables, kTypeTable);
  LinkObjectToSynonyms(generator, *c.ReportDetails, kTypeReport);
  LetHostRunOrStop();
}

using ListWriter = void (*)(HTMLGenerator&, int32_t, int32_t);

// The writers in page order, each with the SetSystemProgress value raised
// before it (0: none) and the size of its collection.
struct WriterStep {
  ListWriter Write;
  int32_t Progress;
  int32_t Count;
};

void WritePages(HTMLGenerator& generator, int32_t total) {
  RunContext& run = generator.Context();
  const ObjectCollections& c = run.Model.Current;
  // Built after linking, so the counts are those of the collections once excluded objects are
  // gone. The order of the rows is the order of the pages.
  const WriterStep steps[] = {
      {WriteTriggers, 0, c.DocumentedTriggers->Count()},
      {WriteProcs, 82, c.DocumentedProcedures->Count()},
      {WriteViews, 83, c.DocumentedViews->Count()},
      {WriteIndicies, 84, c.DocumentedIndices->Count()},
      {WriteTables, 85, c.DocumentedTables->Count()},
      {WriteFunctions, 86, c.DocumentedFunctions->Count()},
      {WriteUDTs, 0, run.Engine->UDTs().Count()},
      {WriteGenerics, 87, c.DocumentedGenerics->Count()},
      {WriteRoles, 0, c.Roles->Count()},
      {WriteSynonyms, 0, c.DocumentedSynonyms->Count()},
      {WriteSystemMessages, 0, run.Model.SystemMessages->Count()},
      {WriteRDLReports, 0, c.ReportDetails->Count()},
  };
  int32_t written = 0;
  for (const WriterStep& step : steps) {
    // A step with 0 leaves the host at the value raised before: user defined types stay at 86, and
    // roles through reports stay at 87.
    if (step.Progress != 0) RaiseSystemProgress(run, step.Progress);
    step.Write(generator, written, total);
    // Advances by the collection's size whether or not some of its pages failed. With 3 triggers
    // and 10 procedures, WriteProcs starts at 3 and WriteViews at 13.
    written += step.Count;
    LetHostRunOrStop();
  }
}

// The objects' parts of the XML document wait in a scratch file in the
// output folder; without one, each object keeps what its part shows until
// the document is written.
void OpenXMLParts(RunContext& run) {
  run.XMLParts.reset();
  if (!run.Settings.XMLDocumentFollows) return;
  try {
    // If this throws, the assignment never happens and XMLParts stays null from the reset above,
    // which is the in-memory case. Only an EngineError is absorbed; anything else ends the stage
    // through WriteOutput.
    run.XMLParts = std::make_shared<XMLObjectParts>(run.Settings.DestinationPath);
  } catch (const EngineError& error) {
    WriteLog(error.Description() + T(" The objects of the XML document are held in memory."), 0);
  }
}

void LinkAndWrite(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  const int32_t total = CountDocumentedObjects(run);
  WriteLog(T("Linking ") + platform::ToText(total) + T(" objects..."), 0);
  RaiseSystemProgress(run, 81);
  // Stands in for an object name while linking, so that a stop or an error in these passes is
  // reported against the linkage and not against the last object read.
  run.State.CurrentObjectName = T("Object linkage");
  // The reading is over: the last objects read let go of their empty lists.
  ReleaseStoredEmptyLists(run.State.StoredObjects, run.State.StoredObjects.size());
  PrepareModel(generator);
  LinkCallers(generator);
  LinkReferences(generator);
  WriteLog(T("Writing output for ") + platform::ToText(total) + T(" objects..."), 0);
  OpenXMLParts(run);
  WritePages(generator, total);
}

void ReportFailedPages(RunContext& run) {
  const Text report = FailedPagesReport(run);
  LogError(0, kSource, report);
  // A silent run goes on with the help project; the batch run fails at its
  // end because pages are missing.
  run.ShowMessage(report, kMsgOkOnly, kTitle);
}

// An error that ended the output stage: no further page is written.
void ReportOutputFailure(RunContext& run) {
  // Takes no argument and works from the exception being handled, so this function may be called
  // only from inside a catch block.
  const CaughtFailure failure = CurrentFailure();
  const Text& object = run.State.CurrentObjectName;
  // Logged before the silent check, so the details reach the log in both modes. The text reads as
  // source, description, then "::Object: " and the object's name.
  LogError(failure.Number, kSource, kSource + failure.Description + T("::Object: ") + object);
  const Text message = T("Cartalune encountered an error writing output for the object [") + object +
                       T("].\r\n\r\nPlease contact Veltrane technical support (") + kSupportAddress +
                       T(") with the following details: \r\n\r\n") + failure.Description +
                       T("\r\n\r\nNo further files will be written out.");
  // Leaves WriteOutput with the original error number but the longer message. The step is recorded
  // as failed only when the run is not silent, since this throw skips the lines below.
  if (run.Settings.SilentMode) throw EngineError(failure.Number, kSource, message);
  run.ShowMessage(message, kMsgOkOnly, kTitle);
  run.RecordFailedStep(T("WriteOutput"));
}

}  // namespace

// Sums the same twelve collections that WritePages steps through. A kind added to one must be
// added to the other, or the writers' start values and the total no longer describe the same set.
int32_t CountDocumentedObjects(const RunContext& run) {
  const ObjectCollections& c = run.Model.Current;
  return c.DocumentedTriggers->Count() + c.DocumentedTables->Count() + c.DocumentedProcedures->Count() +
         run.Engine->UDTs().Count() + c.DocumentedViews->Count() + c.DocumentedFunctions->Count() +
         c.DocumentedIndices->Count() + c.Roles->Count() + c.DocumentedGenerics->Count() +
         run.Model.SystemMessages->Count() + c.DocumentedSynonyms->Count() + c.ReportDetails->Count();
}

Text FailedPagesReport(const RunContext& run) {
  Text names;
  // Without a list the report still comes out, with no names at its end. Two keys A and B are
  // shown as "A, B".
  if (run.FailedOutputObjects) {
    for (const AttributeItemPtr& item : run.FailedOutputObjects->Items()) {
      if (!names.empty()) names += T(", ");
      names += item->Key;
    }
  }
  return T("Cartalune encountered an errors writing output for one or more objects.\r\n") +
         T("Please contact Veltrane technical support (") + kSupportAddress +
         T(") to help resolve the problem(s).\r\n\r\n") + T("The following SQL objects were affected:\r\n\r\n") +
         names;
}

void WriteOutput(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  // Must come first: the count at the end reads the list without a null check and should see only
  // this run's failures. It stands outside the try block, so an error here goes straight to the
  // caller.
  ResetFailedPages(run);
  try {
    // An interrupt ends the pages at the next stop point, also inside one
    // large object's pages; the pages written before stay.
    const StoppableOutput stoppable;
    LinkAndWrite(generator);
  } catch (const AnalysisStopped&) {
    // A stop is not a failure: it is logged, no step is recorded as failed and the host gets no
    // message. This handler has to precede the general one, which would otherwise treat the stop
    // as an output error.
    WriteLog(T("Writing output was stopped at the object [") + run.State.CurrentObjectName + T("]."), 1);
    return;
  } catch (...) {
    ReportOutputFailure(run);
    return;
  }
  // Reached only when all the writers have run; both handlers return before it.
  if (run.FailedOutputObjects->Count() > 0) ReportFailedPages(run);
}

}  // namespace fendrake
