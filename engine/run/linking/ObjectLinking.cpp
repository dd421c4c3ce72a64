/*
 * Turns the names that code objects call into links between the objects of the model, in both
 * directions: the caller's entry gets the target's description and index key, and the target
 * records its caller. The public functions are overloads by collection type that forward to
 * templates local to this file. Order matters: objects dropped as excluded can no longer be found
 * as link targets, so that step belongs before linking. Reports must have their queries aggregated
 * first, as the procedure and function passes read the calls and the Executes flag from the report
 * itself.
 */
#include "engine/run/linking/ObjectLinking.h"

#include <string_view>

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
#include "engine/run/linking/CallerLists.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/HostHook.h"

namespace fendrake {
namespace {

using platform::LetHostRun;
using platform::T;

constexpr std::string_view kClass = "HTMLGenerator";

// Runs a step under Guarded with the name of the public function, since the templates below serve
// several overloads and have names of their own.
template <class Body>
void Routine(std::string_view name, Body&& body) {
  Guarded(kClass, name, std::forward<Body>(body), ErrorForm::Module);
}

// A called object may have no list for this kind of caller. Nothing is recorded on its side then,
// but the caller's own link is still made.
void AddCaller(CodeObject& called, const CodeObject& caller, int32_t callerType) {
  if (LinkDetails* list = CallerList(called, callerType)) {
    list->Add(caller.Name, caller.Description, caller.IndexKeyString());
  }
}

// The description works both ways: text given by the caller is kept, and an empty one is replaced
// by the procedure's. When no procedure is found nothing is changed, so the caller of this
// function can go on with the same name and description.
bool LinkObjectToProcedure(RunContext& run, CodeObject& caller, const Text& name, Text& description,
                           int32_t callerType) {
  const ProcDetailPtr proc = run.Model.Current.DocumentedProcedures->Find(name, true);
  if (!proc) return false;
  if (description.empty()) description = proc->Description;
  AddCaller(*proc, caller, callerType);
  // The link bears the name of the documented procedure, not the spelling used in the call.
  caller.CalledProcedures()->Add(proc->Name, description, proc->IndexKeyString());
  return true;
}

// With a link, the caller already lists the function and that entry is completed in place; without
// one, a new entry is added to the caller's called functions. False means that neither side was
// touched.
bool LinkObjectToFunction(RunContext& run, CodeObject& caller, const Text& name, LinkDetail* link,
                          int32_t callerType) {
  const FunctionDetailPtr function = run.Model.Current.DocumentedFunctions->Find(name, true);
  if (!function) return false;
  if (link) {
    link->Description = function->Description;
    link->IndexKeyString = function->IndexKeyString();
  }
  AddCaller(*function, caller, callerType);
  if (!link) caller.CalledFunctions()->Add(function->Name, function->Description, function->IndexKeyString());
  return true;
}

// Tries three outcomes in turn: a documented procedure, under SQL Anywhere a documented function,
// and last an entry without a link. The name is cleaned on a copy, so the stored entry keeps its
// text.
void LinkExecutedProcedure(RunContext& run, CodeObject& caller, const AttributeItem& entry, int32_t callerType) {
  Text name = entry.Key;
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  // A value of blanks only becomes empty here, which lets the procedure's own description take its
  // place.
  Text description = platform::TrimBlanks(entry.Value);
  if (LinkObjectToProcedure(run, caller, name, description, callerType)) return;
  if (EngineDialect() == kDialectSqlAnywhere && LinkObjectToFunction(run, caller, name, nullptr, callerType)) {
    // The call has just been listed among the called functions, so it must not also stand among
    // the procedures.
    caller.CalledProcedures()->Remove(name);
    return;
  }
  // An unknown procedure still appears among the calls, but it has no index key to lead to and so
  // is shown without a link.
  caller.CalledProcedures()->Add(name, description, T(""))->ShowLink = false;
}

void LinkMemberProcedures(RunContext& run, CodeObject& member, int32_t callerType) {
  // Read without making one: most objects execute nothing.
  const AttributesPtr execs = member.ExecsIfAny();
  // Both are needed: the flag says that the object executes something, and the list holds what.
  if (!member.Executes || !execs) return;
  for (const AttributeItemPtr& entry : execs->Items()) LinkExecutedProcedure(run, member, *entry, callerType);
}

// Completes the entries the member already has instead of adding new ones. What cannot be resolved
// is either dropped or kept as plain text.
void LinkMemberFunctions(HTMLGenerator& generator, CodeObject& member, int32_t callerType) {
  RunContext& run = generator.Context();
  const bool firebird = EngineDialect() == kDialectFirebird;
  const Text owner = GetObjectOwner(generator, member.Name);
  const LinkDetailsPtr& list = member.CalledFunctionsIfAny();
  if (!list) return;
  LinkDetails& called = *list;
  // Entries are removed inside this loop, so it depends on Members() giving a sequence that
  // RemoveMember does not disturb.
  for (const LinkDetailPtr& entry : called.Members()) {
    // Handing over the entry makes the link update it in place; a null here would add to the very
    // list being walked.
    if (LinkObjectToFunction(run, member, entry->ObjectName, entry.get(), callerType)) continue;
    // Under Firebird every unresolved name is dropped. Elsewhere only a name that turns out to be
    // a table or view for this owner goes, and the others stay without a link.
    if (firebird || IsTableView(generator, entry->ObjectName, owner)) {
      called.RemoveMember(*entry);
    } else {
      entry->ShowLink = false;
    }
  }
}

template <class Collection>
void LinkProcedures(HTMLGenerator& generator, Collection& members, int32_t callerType) {
  Routine("LinkObjectToProcedures", [&] {
    for (const auto& member : members.Members()) {
      LetHostRun();
      LinkMemberProcedures(generator.Context(), *member, callerType);
    }
  });
}

template <class Collection>
void LinkFunctions(HTMLGenerator& generator, Collection& members, int32_t callerType) {
  Routine("LinkObjectToFunctions", [&] {
    for (const auto& member : members.Members()) {
      LetHostRun();
      LinkMemberFunctions(generator, *member, callerType);
    }
  });
}

// Walks the synonyms, not the members, and looks up each base object in the given collection. A
// synonym whose base is not there is left as it was, so a call with another collection can still
// complete it; if two collections both hold the name, the later call decides.
template <class Collection>
void LinkSynonyms(HTMLGenerator& generator, Collection& members, int32_t baseObjectType) {
  if (baseObjectType == kTypeTrigger) return;
  Routine("LinkObjectToSynonyms", [&] {
    for (const SynonymDetailPtr& synonym : *generator.Context().Model.Current.DocumentedSynonyms) {
      LetHostRun();
      const auto base = members.Find(synonym->BaseObject, true);
      if (!base) continue;
      synonym->BaseObjectType = baseObjectType;
      synonym->BaseObjectDescription = base->Description;
      synonym->BaseObjectIndexKey = base->IndexKeyString();
      // Decided at compile time for each collection: members without a DefinedSynonyms list get no
      // entry, and only the synonym's side is filled.
      if constexpr (requires { base->DefinedSynonyms(); }) {
        base->DefinedSynonyms()->Add(synonym->Name, synonym->Description, synonym->IndexKeyString());
      }
    }
  });
}

// As in the function links, members leave the collection while its Members() are being walked.
template <class Collection>
void RemoveExcluded(Collection& members) {
  Routine("RemoveExcludedFromCollection", [&] {
    for (const auto& member : members.Members()) {
      if (!member->Exclude) continue;
      WriteLog(T("Removing [") + member->Name + T("] from output due to exclusion."), 4);
      members.RemoveMember(*member);
    }
  });
}

// Names that contain a dot count as qualified and are skipped. With owner "dbo", "Orders" becomes
// "dbo.Orders", provided it is a table or view for that owner; other names stay as written.
void QualifyList(HTMLGenerator& generator, LinkDetails& list, const Text& owner) {
  for (const LinkDetailPtr& entry : list.Members()) {
    if (entry->ObjectName.find(U'.') != Text::npos) continue;
    if (IsTableView(generator, entry->ObjectName, owner)) entry->ObjectName = owner + T(".") + entry->ObjectName;
  }
}

// Gathers what the queries of one report do. It starts all false for each report, and a flag once
// set by a query is not cleared by a later one.
struct ReportFlags {
  bool Transactional = false;
  bool UsesCursors = false;
  bool UsesTempTables = false;
  bool ChangesData = false;
  bool DynamicContent = false;
  bool Executes = false;
  bool CommandDirect = false;
  bool CommandProc = false;
  bool CommandText = false;
};

void CopyLinks(LinkDetails& target, const LinkDetails& source) {
  for (const LinkDetailPtr& entry : source.Members()) target.AddLinkDetail(entry);
}

// Moves one query's findings up to its report, where the linking passes expect them: the called
// functions, and the execs that become called procedures.
void AddQuery(ReportDetail& report, ReportQueryDetail& query, ReportFlags& flags) {
  CopyLinks(*report.DataModifications(), *query.DataModifications());
  CopyLinks(*report.DataSources(), *query.DataSources());
  CopyLinks(*report.CalledFunctions(), *query.CalledFunctions());
  CopyLinks(*report.CalledProcedures(), *query.CalledProcedures());
  for (const ViewDetailPtr& cte : *query.CTEDetails()) report.CTEDetails()->AddView(cte);
  for (const TableDetailPtr& table : *query.TableDetails()) report.TableDetails()->AddTable(table);
  for (const ErrorDetailPtr& error : *query.RaiseErrors()) report.RaiseErrors()->AddError(error);
  flags.Transactional |= query.Transactional;
  flags.UsesCursors |= query.UsesCursors;
  flags.UsesTempTables |= query.UsesTempTables;
  flags.ChangesData |= query.ChangesData;
  flags.DynamicContent |= query.DynamicContent;
  flags.Executes |= query.Executes;
  // The command types are kept as separate flags because the queries of one report may differ.
  // Queries of types 2 and 3 leave CommandProc and CommandText true and CommandDirect false; a
  // type outside 1 to 3 sets none.
  flags.CommandDirect |= query.CommandType == 1;
  flags.CommandProc |= query.CommandType == 2;
  flags.CommandText |= query.CommandType == 3;
  report.Execs()->AppendAttributeString(query.Execs()->AttributeString());
}

// Assigns instead of combining, so earlier values on the report are lost, and a report without
// queries ends with all of these false.
void StoreFlags(ReportDetail& report, const ReportFlags& flags) {
  report.Transactional = flags.Transactional;
  report.UsesCursors = flags.UsesCursors;
  report.UsesTempTables = flags.UsesTempTables;
  report.ChangesData = flags.ChangesData;
  report.DynamicContent = flags.DynamicContent;
  report.Executes = flags.Executes;
  report.UsesCommandTypeDirect = flags.CommandDirect;
  report.UsesCommandTypeProc = flags.CommandProc;
  report.UsesCommandTypeText = flags.CommandText;
}

// Links both ends: the target lists this report as drilling in, and the entry gets the target's
// description and index key. An entry naming an unknown report stays untouched. Only names,
// descriptions and keys are read, so the target need not have been aggregated yet.
void LinkDrillDowns(const ReportDetails& reports, ReportDetail& report) {
  for (const LinkDetailPtr& entry : report.DrillDownReports()->Members()) {
    const ReportDetailPtr target = reports.Find(entry->ObjectName, true);
    if (!target) continue;
    target->DrillInReports()->Add(report.Name, report.Description, report.IndexKeyString());
    entry->Description = target->Description;
    entry->IndexKeyString = target->IndexKeyString();
  }
}

}  // namespace

// The template cannot be reached from outside this file, so a further collection type needs an
// overload of its own here.
void RemoveExcludedFromCollection(FunctionDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(ProcDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(ViewDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(TriggerDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(TableDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(SynonymDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(ErrorDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(IndexDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(UDTDetails& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(Roles& members) { RemoveExcluded(members); }
void RemoveExcludedFromCollection(ReportDetails& members) { RemoveExcluded(members); }

void QualifyTriggerReferences(HTMLGenerator& generator) {
  Routine("QualifyTriggerReferences", [&] {
    for (const TriggerDetailPtr& trigger : *generator.Context().Model.Current.DocumentedTriggers) {
      LetHostRun();
      // The owner is taken from the trigger's table, not from the trigger's own name, and serves
      // for the unqualified names the trigger reads or changes.
      const Text owner = GetObjectOwner(generator, trigger->TableName);
      // Without an owner there is nothing to put before the dot: "Orders" would become ".Orders".
      if (owner.empty()) continue;
      QualifyList(generator, *trigger->DataSources(), owner);
      QualifyList(generator, *trigger->DataModifications(), owner);
    }
  });
}

void AggregateReportQueries(HTMLGenerator& generator) {
  Routine("AggregateReportQueries", [&] {
    const ReportDetails& reports = *generator.Context().Model.Current.ReportDetails;
    for (const ReportDetailPtr& report : reports.Members()) {
      LetHostRun();
      // Made anew for each report, so that one report's flags do not carry over to the next.
      ReportFlags flags;
      for (const ReportQueryDetailPtr& query : *report) {
        AddQuery(*report, *query, flags);
        LetHostRun();
      }
      StoreFlags(*report, flags);
      LinkDrillDowns(reports, *report);
    }
  });
}

// The type is that of the members as callers and must fit the collection, because it alone selects
// the list in which a called procedure records them.
void LinkObjectToProcedures(HTMLGenerator& g, ProcDetails& members, int32_t type) { LinkProcedures(g, members, type); }
void LinkObjectToProcedures(HTMLGenerator& g, TriggerDetails& members, int32_t type) {
  LinkProcedures(g, members, type);
}
void LinkObjectToProcedures(HTMLGenerator& g, ViewDetails& members, int32_t type) { LinkProcedures(g, members, type); }
void LinkObjectToProcedures(HTMLGenerator& g, FunctionDetails& members, int32_t type) {
  LinkProcedures(g, members, type);
}
void LinkObjectToProcedures(HTMLGenerator& g, ReportDetails& members, int32_t type) {
  LinkProcedures(g, members, type);
}

// The type means the same as for procedures. For reports, the called functions are those gathered
// from their queries.
void LinkObjectToFunctions(HTMLGenerator& g, ProcDetails& members, int32_t type) { LinkFunctions(g, members, type); }
void LinkObjectToFunctions(HTMLGenerator& g, TriggerDetails& members, int32_t type) { LinkFunctions(g, members, type); }
void LinkObjectToFunctions(HTMLGenerator& g, ViewDetails& members, int32_t type) { LinkFunctions(g, members, type); }
void LinkObjectToFunctions(HTMLGenerator& g, FunctionDetails& members, int32_t type) {
  LinkFunctions(g, members, type);
}
void LinkObjectToFunctions(HTMLGenerator& g, ReportDetails& members, int32_t type) { LinkFunctions(g, members, type); }

// Here the type describes the members as base objects, not as callers, and is stored on the
// synonym. With the trigger type the call does nothing.
void LinkObjectToSynonyms(HTMLGenerator& g, ProcDetails& members, int32_t type) { LinkSynonyms(g, members, type); }
void LinkObjectToSynonyms(HTMLGenerator& g, TriggerDetails& members, int32_t type) { LinkSynonyms(g, members, type); }
void LinkObjectToSynonyms(HTMLGenerator& g, ViewDetails& members, int32_t type) { LinkSynonyms(g, members, type); }
void LinkObjectToSynonyms(HTMLGenerator& g, FunctionDetails& members, int32_t type) {
  LinkSynonyms(g, members, type);
}
void LinkObjectToSynonyms(HTMLGenerator& g, TableDetails& members, int32_t type) { LinkSynonyms(g, members, type); }
void LinkObjectToSynonyms(HTMLGenerator& g, ReportDetails& members, int32_t type) { LinkSynonyms(g, members, type); }

}  // namespace fendrake
