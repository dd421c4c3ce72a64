#include "engine/run/online/ProcessOnline.h"

#include <utility>

#include "engine/model/ObjectKeys.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCData.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/config/TimeLimit.h"
#include "engine/run/online/TSQLExport.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "platform/HostHook.h"
#include "platform/Paths.h"

namespace fendrake {
namespace {

using platform::T;

constexpr int32_t kFirebird = 2;
constexpr int32_t kAnywhere = 3;

// The lists and findings every kind takes over.
template <class Detail>
void TakeAnalysis(Detail& into, Detail& from) {
  into.CalledFunctions() = from.CalledFunctions();
  into.CalledProcedures() = from.CalledProcedures();
  into.CTEDetails() = from.CTEDetails();
  into.DataModifications() = from.DataModifications();
  into.DataSources() = from.DataSources();
  into.ReferencedSynonyms() = from.ReferencedSynonyms();
  into.RaiseErrors() = from.RaiseErrors();
  into.Execs() = from.Execs();
  into.DynamicContent = from.DynamicContent;
  into.Example = from.Example;
  into.Exclude = from.Exclude;
  into.SeeAlso = from.SeeAlso;
  into.Transactional = from.Transactional;
  into.UsesCursors = from.UsesCursors;
  into.Executes = from.Executes;
  // A function's temporary tables; the other kinds' TableDetails are the
  // same list.
  into.TempTableDetails() = from.TempTableDetails();
}

// What procedures, triggers and views take besides.
template <class Detail>
void TakeDataFlags(Detail& into, Detail& from) {
  into.ChangesData = from.ChangesData;
  into.UsesTempTables = from.UsesTempTables;
}

template <class Collection, class Extra>
void MergeKind(Collection& current, const Collection& reference, Extra extra) {
  for (const auto& member : current.Members()) {
    platform::LetHostRun();
    if (!member->Encrypted) continue;
    auto source = reference.Find(member->Name);
    if (!source) source = reference.Find(OwnerRetryName(member->Name));
    if (!source) continue;
    TakeAnalysis(*member, *source);
    extra(*member, *source);
  }
}

// The object index names the page of every object parsed so far; the
// database's objects get pages of their own, so only the reports' entries
// (their objects come back) may stay: an entry of a moved object would
// link to a page that is never written, or to another object's.
std::shared_ptr<TOCData> IndexOfTheDatabase(RunContext& run) {
  auto index = std::make_shared<TOCData>();
  index->SetCaseSensitive(run.CaseSensitive);
  return index;
}

void KeepReportEntries(const std::shared_ptr<TOCData>& from, TOCData& into) {
  if (!from) return;
  for (const auto& entry : from->Entries(false, 0)) {
    if (entry->ObjectType == kTypeReport) into.AddDatum(entry);
  }
}

template <class Ptr>
void Move(Ptr& current, Ptr& reference) {
  platform::LetHostRun();
  std::swap(current, reference);
}

}  // namespace

void CloneCurrentToReference(RunContext& run) {
  try {
    ObjectCollections& current = run.Model.Current;
    ObjectCollections& reference = run.Model.Reference;
    // The reference set starts empty and only this fills it: handing the
    // collections over moves every object whole.
    Move(current.DocumentedProcedures, reference.DocumentedProcedures);
    Move(current.DocumentedViews, reference.DocumentedViews);
    Move(current.DocumentedTriggers, reference.DocumentedTriggers);
    Move(current.DocumentedIndices, reference.DocumentedIndices);
    Move(current.DocumentedTables, reference.DocumentedTables);
    Move(current.DocumentedFunctions, reference.DocumentedFunctions);
    Move(current.Roles, reference.Roles);
    Move(current.DocumentedGenerics, reference.DocumentedGenerics);
    Move(current.DocumentedSynonyms, reference.DocumentedSynonyms);
    Move(current.ReportDetails, reference.ReportDetails);
    for (const auto& message : *run.Model.SystemMessages) {
      platform::LetHostRun();
      run.Model.ReferenceMessages->AddCopy(message);
    }
    // The type look-up of the pages holds the engine's collection itself:
    // its members are copied out and the collection emptied.
    UDTDetails& types = run.Engine->UDTs();
    if (!run.Engine->ReferenceUDTs) run.Engine->ReferenceUDTs = std::make_shared<UDTDetails>();
    for (const auto& type : types) {
      platform::LetHostRun();
      run.Engine->ReferenceUDTs->AddCopy(type);
    }
    types.RemoveAll();
  } catch (const EngineError& e) {
    LogAndRaise(e.Number(), T("HTMLGenerator::CloneCurrentToReference::"), e.Description());
  }
}

void MergeEncrypted(RunContext& run) {
  try {
    const ObjectCollections& reference = run.Model.Reference;
    ObjectCollections& current = run.Model.Current;
    MergeKind(*current.DocumentedFunctions, *reference.DocumentedFunctions, [](auto& into, auto& from) {
      into.ResultSets() = from.ResultSets();
    });
    MergeKind(*current.DocumentedProcedures, *reference.DocumentedProcedures, [](auto& into, auto& from) {
      TakeDataFlags(into, from);
      into.ResultSets() = from.ResultSets();
      into.ReturnValues() = from.ReturnValues();
    });
    MergeKind(*current.DocumentedTriggers, *reference.DocumentedTriggers,
              [](auto& into, auto& from) { TakeDataFlags(into, from); });
    MergeKind(*current.DocumentedViews, *reference.DocumentedViews, [](auto& into, auto& from) {
      TakeDataFlags(into, from);
      into.Materialized = from.Materialized;
      into.Indicies() = from.Indicies();
      into.Triggers() = from.Triggers();
    });
  } catch (const EngineError& e) {
    LogAndRaise(e.Number(), T("HTMLGenerator::MergeEncrypted::"), e.Description());
  }
}

void ProcessOnline(RunContext& run) {
  GeneratorSettings& s = run.Settings;
  if (!s.OnlineMode) return;
  if (s.DBName.empty()) {
    WriteLog(T("Online mode is set but no database is named: the live database is not documented."), 0);
    return;
  }
  try {
    const int32_t dialect = EngineDialect();
    if (dialect == kFirebird || dialect == kAnywhere) {
      throw EngineError(platform::kErrInvalidCall, T("Cartalune"),
                        T("Online mode scripts a SQL Server database; it cannot document the project's dialect ") +
                            platform::ToText(dialect) + T("."));
    }
    s.ParseGeneric = false;
    const auto filesIndex = std::exchange(run.Model.ObjectIndex, IndexOfTheDatabase(run));
    CloneCurrentToReference(run);
    const ServerLogin login{s.ServerName, s.UserName, s.Password, TimeLimitSeconds(s.TimeLimit)};
    const auto folder = TSQLExport().ExportDatabase(login, s.DBName);
    Attributes files;
    ListFolderFiles(platform::PathText(folder->Path()), files);
    ProcessFiles(run, files);
    MergeEncrypted(run);
    // The database has no report definitions: the reports are the files'.
    std::swap(run.Model.Current.ReportDetails, run.Model.Reference.ReportDetails);
    KeepReportEntries(filesIndex, *run.Model.ObjectIndex);
    // Any failure of the removal is ignored; the folder's owner removes it
    // again when it goes.
    folder->Remove();
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessOnline", ErrorForm::Module);
  }
}

}  // namespace fendrake
