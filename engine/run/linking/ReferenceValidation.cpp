/*
 * Resolves the names that parsed objects keep for their data sources, changed tables, raised
 * errors, role permissions, examples and see-also items, and takes over page keys, descriptions or
 * texts from what they mean. Several passes also write the reverse relation, so that the target
 * knows who uses it. The overloads at the end hand their collection to one template per pass,
 * which walks the members inside Validation. All passes change the objects in place, and a name
 * that finds nothing is passed over without an error. The data-source pass also adds called
 * functions and procedures to the members.
 */
#include "engine/run/linking/ReferenceValidation.h"

#include "engine/model/ErrorDetails.h"
#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TOCData.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/CollectionSlot.h"
#include "engine/run/linking/CallerLists.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/linking/OwnerContext.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/NumericText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

constexpr std::string_view kClass = "HTMLGenerator";
constexpr int32_t kInlineMessage = 50000;

// Gives a pass its error frame, with routine as the name it is reported under. A failure that
// escapes body ends the whole pass, so the members after the failing one stay unvalidated.
template <class F>
void Validation(std::string_view routine, F&& body) {
  Guarded(kClass, routine, std::forward<F>(body), ErrorForm::Module);
}

const ObjectCollections& Current(HTMLGenerator& generator) { return generator.Context().Model.Current; }
const Text& WorkingOn(HTMLGenerator& generator) { return generator.Context().State.CurrentObjectName; }

// Calls f with the object as its own kind, for the kinds a look-up can
// hand back.
template <class F>
void AsKind(DocumentedObject& object, F&& f) {
  // The casts are tried in turn, and an object of none of these kinds is passed over. Views,
  // functions and procedures all arrive as CodeObject&, so the requires tests in the callbacks see
  // only what CodeObject itself offers, not the members of the final type.
  if (auto* table = dynamic_cast<TableDetail*>(&object)) return f(*table);
  if (auto* code = dynamic_cast<CodeObject*>(&object)) return f(*code);
  if (auto* synonym = dynamic_cast<SynonymDetail*>(&object)) return f(*synonym);
}

// The referring object as a list entry: the name it goes by, its
// description and page key.
struct Referrer {
  // May differ from the object's own name: ValidateMemberSources puts the caller's override here.
  Text Name;
  // Held by reference, so a Referrer must not outlive its object.
  const DocumentedObject& Object;
};

// Does not ask whether the referrer is already listed; AddReferrerOnce does so first.
void AddReferrer(LinkDetails& list, const Referrer& referrer) {
  list.Add(referrer.Name, referrer.Object.Description, referrer.Object.IndexKeyString());
}

// Goes by name alone: members that share an override name are listed once, with the description
// and page key of the first.
void AddReferrerOnce(LinkDetails& list, const Referrer& referrer) {
  if (!list.Exists(referrer.Name, true)) AddReferrer(list, referrer);
}

// A failure while recording a side relation does not stop the validation.
template <class F>
void Ignoring(F&& f) {
  // What f wrote before it failed stays in place, and the exception ends here instead of ending
  // the pass.
  try {
    f();
  } catch (...) {
  }
}

// ---- data sources -------------------------------------------------------

enum class SourceList { DataSources, DataModifications, ResultSet };

// A temporary table wins over a CTE of the same name. Either collection may be absent, which
// counts as a miss.
DocumentedObjectPtr FindOwnTableView(CodeObject& member, TextView name) {
  if (auto table = FindIn(member.TempTableDetailsIfAny(), name)) return table;
  return FindIn(member.CTEDetailsIfAny(), name);
}

// Picks the synonym's list for the type code of the referring object. The pointer is borrowed from
// the synonym; null means that the type has no list and nothing is recorded.
LinkDetails* SynonymListFor(SynonymDetail& synonym, int32_t objectType) {
  switch (objectType) {
    case kTypeFunction:
      return synonym.ReferencingFunctions().get();
    case kTypeProcedure:
      return synonym.ReferencingProcedures().get();
    case kTypeGenericBatch:
      return synonym.ReferencingGenerics().get();
    case kTypeTrigger:
      return synonym.ReferencingTriggers().get();
    case kTypeView:
      return synonym.ReferencingViews().get();
    case kTypeCTE:
      return synonym.ReferencingCTEs().get();
    case kTypeReport:
      return synonym.UsedByReports().get();
    default:
      return nullptr;
  }
}

// Lists the referrer on the target, as a reader in DataSourceIn or as a changer in DataModifiedBy.
// The requires tests let kinds that lack such a list compile and be skipped. ResultSet matches
// neither branch.
void RecordReverse(DocumentedObject& target, SourceList list, const Referrer& referrer) {
  AsKind(target, [&](auto& kind) {
    if constexpr (requires { kind.DataSourceIn(); }) {
      if (list == SourceList::DataSources) AddReferrerOnce(*kind.DataSourceIn(), referrer);
    }
    if constexpr (requires { kind.DataModifiedBy(); }) {
      if (list == SourceList::DataModifications) AddReferrerOnce(*kind.DataModifiedBy(), referrer);
    }
  });
}

// Selecting from a procedure runs it: the caller executes procedures and
// the procedure lists the caller among its callers of that kind.
void RecordSelectableCall(CodeObject& member, const Referrer& referrer, ProcDetail& proc) {
  member.CalledProcedures()->Add(proc.Name, proc.Description, proc.IndexKeyString());
  member.Executes = true;
  // CallerList may give null for a type of caller it has no list for; then only the member's side
  // of the call is kept.
  if (LinkDetails* callers = CallerList(proc, member.ObjectType)) AddReferrerOnce(*callers, referrer);
}

// What the whole name R also stands for: a called function, a synonym in
// use and, outside SQL Server 2000, a selectable procedure.
void RecordCalls(HTMLGenerator& generator, CodeObject& member, const Referrer& referrer, TextView whole) {
  const ObjectCollections& model = Current(generator);
  // Each of the three steps has its own Ignoring, so a failure in one does not keep the others
  // from being recorded. They do not exclude one another either: each is tried whatever the others
  // found.
  Ignoring([&] {
    if (auto function = FindIn(model.DocumentedFunctions, whole)) {
      member.CalledFunctions()->Add(whole, function->Description, function->IndexKeyString())->IndexKeyString =
          function->IndexKeyString();
    }
  });
  Ignoring([&] {
    if (auto synonym = FindIn(model.DocumentedSynonyms, whole)) {
      if (LinkDetails* list = SynonymListFor(*synonym, member.ObjectType)) AddReferrer(*list, referrer);
    }
  });
  Ignoring([&] {
    if (EngineDialect() == kDialectSqlServer2000) return;
    if (auto proc = FindIn(model.DocumentedProcedures, whole)) RecordSelectableCall(member, referrer, *proc);
  });
}

void ValidateSourceEntry(HTMLGenerator& generator, CodeObject& member, const Referrer& referrer, LinkDetail& entry,
                         SourceList list) {
  // The two rules differ only for an empty context owner. "dbo.Orders" is then looked up as
  // "dbo.Orders" for a report, but as "Orders" for other objects.
  const OwnerContextRule rule = member.ObjectType == kTypeReport ? OwnerContextRule::ValidateReportDataSource
                                                                 : OwnerContextRule::ValidateDataSource;
  // The owner is taken from the referrer's name, so an override name also changes the owner under
  // which the sources are looked up.
  const Text owner = OwnerOf(referrer.Name, WorkingOn(generator));
  const auto names =
      ResolveOwnerContext(rule, entry.ObjectName, owner, generator.Context().CaseSensitive, WorkingOn(generator));
  DocumentedObjectPtr found;
  const bool hit = FindTableViewAmong(generator, names.Candidates, found);
  // The member's own tables are asked last. For "Tmp" read in dbo.Load the candidates are
  // "dbo.Tmp" and "Tmp", and "Tmp" is asked here. The assignment also discards a procedure without
  // rows that the search may have left in found.
  if (!hit) found = names.Candidates.empty() ? nullptr : FindOwnTableView(member, names.Candidates.back());
  // With no source found the entry keeps its values, and no calls are recorded for the name
  // either.
  if (!found) return;
  entry.IndexKeyString = found->IndexKeyString();
  entry.Description = found->Description;
  // A procedure read as a row source is called, not accessed.
  const bool procedure = dynamic_cast<ProcDetail*>(found.get()) != nullptr;
  // Entries of result sets only get their page key and description; the target's reverse lists are
  // fed by the other two lists.
  if (list != SourceList::ResultSet && !procedure) RecordReverse(*found, list, referrer);
  RecordCalls(generator, member, referrer, entry.ObjectName);
}

void ValidateSourceList(HTMLGenerator& generator, CodeObject& member, const Referrer& referrer, LinkDetails& entries,
                        SourceList list) {
  // A snapshot: recording calls may add to the member's other lists.
  for (const auto& entry : entries.Members()) ValidateSourceEntry(generator, member, referrer, *entry, list);
}

void ValidateMemberSources(HTMLGenerator& generator, CodeObject& member, bool includeResultSets,
                           TextView nameOverride) {
  // An empty override means the member's own name. A given one applies to each member of the
  // collection passed in.
  const Referrer referrer{nameOverride.empty() ? member.Name : Text(nameOverride), member};
  // An absent list is not made here: most objects change no data, and a
  // large project would hold an empty list for each until its page is written.
  if (const LinkDetailsPtr sources = member.DataSourcesIfAny()) {
    ValidateSourceList(generator, member, referrer, *sources, SourceList::DataSources);
  }
  if (const LinkDetailsPtr changed = member.DataModificationsIfAny()) {
    ValidateSourceList(generator, member, referrer, *changed, SourceList::DataModifications);
  }
  if (!includeResultSets) return;
  const ResultSets& sets = *member.ResultSets();
  // Result sets are found by their number as text, from "1" up to the count; a number without a
  // set is skipped.
  for (int32_t i = 1; i <= sets.Count(); ++i) {
    const ResultSetPtr set = sets.Find(platform::ToText(i));
    if (const LinkDetailsPtr sources = set ? set->DataSourcesIfAny() : nullptr) {
      ValidateSourceList(generator, member, referrer, *sources, SourceList::ResultSet);
    }
  }
}

template <class Collection>
void ValidateSources(HTMLGenerator& generator, Collection& members, bool includeResultSets, TextView nameOverride) {
  Validation("ValidateDataSource", [&] {
    for (const auto& member : members.Members()) {
      LetHostRun();
      ValidateMemberSources(generator, *member, includeResultSets, nameOverride);
    }
  });
}

// ---- raised errors ------------------------------------------------------

bool WithoutSeverity(TextView severity) {
  // A severity that is not a number counts as not given, just like 0.
  const auto value = NumericValue(severity);
  return !value || *value == 0;
}

// The catalogue's text replaces the raised one, but a severity given in the code wins: "16" stays,
// while "0" takes the severity of the message. The message in turn lists the referrer as a user.
void TakeCatalogueMessage(ErrorDetail& raised, ErrorDetail& message, const Referrer& referrer) {
  AddReferrer(*message.UsedIn(), referrer);
  raised.IndexKey = message.IndexKey;
  raised.Text = message.Text;
  if (WithoutSeverity(raised.Severity)) raised.Severity = message.Severity;
}

// The exception's text goes in front of the raised text: "Not found: " and "order 7" become "Not
// found: order 7". Running the pass twice over the same member would put it in front twice. The
// severity is left alone.
void TakeException(ErrorDetail& raised, ErrorDetail& exception, const Referrer& referrer) {
  raised.Text = exception.Text + raised.Text;
  raised.IndexKey = exception.IndexKey;
  AddReferrer(*exception.UsedIn(), referrer);
}

void ReplaceRaisedError(const ErrorDetails& messages, ErrorDetail& raised, const Referrer& referrer) {
  // Firebird exceptions are identified by name, so the key is raised.Name; the other dialects use
  // the error number written as text.
  if (EngineDialect() == kDialectFirebird) {
    if (auto exception = messages.Find(raised.Name)) TakeException(raised, *exception, referrer);
    return;
  }
  // In SQL Server, RAISERROR with a message text instead of a number raises error 50000, so the
  // text in the code is kept and no message is looked up.
  if (raised.Id == kInlineMessage) return;
  if (auto message = messages.Find(platform::ToText(raised.Id))) TakeCatalogueMessage(raised, *message, referrer);
}

void ReplaceMemberErrors(const ErrorDetails& messages, CodeObject& member) {
  const Referrer referrer{member.Name, member};
  const ErrorDetailsPtr& raisedList = member.RaiseErrorsIfAny();
  if (!raisedList) return;
  for (const auto& raised : raisedList->Members()) ReplaceRaisedError(messages, *raised, referrer);
}

template <class Collection>
void ReplaceErrors(HTMLGenerator& generator, Collection& members) {
  Validation("ReplaceCustomErrorsWithSystemErrors", [&] {
    const auto& messages = generator.Context().Model.SystemMessages;
    for (const auto& member : members.Members()) {
      LetHostRun();
      // Without a message catalogue the members are walked but their errors stay as parsed.
      if (messages) ReplaceMemberErrors(*messages, *member);
    }
  });
}

// ---- link inclusion -----------------------------------------------------

// A name with a "." after its first character, retried as the trimmed
// text after the last ".".
bool UnqualifiedName(TextView name, Text& unqualified) {
  // "dbo.Load" and "db.dbo.Load" both give "Load". ".Load" is refused because its only dot is the
  // first character, and a name without a dot has nothing to strip.
  const size_t dot = name.rfind(U'.');
  if (dot == TextView::npos || dot == 0) return false;
  unqualified = platform::TrimBlanks(name.substr(dot + 1));
  return true;
}

template <class Collection>
void IncludeLinks(Collection& members, LinkDetails& list) {
  Validation("ValidateObjectLinkInclusion", [&] {
    for (const auto& entry : list.Members()) {
      LetHostRun();
      // The full name is tried first, so an exact match wins over the bare name. Entries that find
      // nothing stay in the list unchanged, and no reverse relation is written.
      auto found = members.Find(entry->ObjectName, true);
      Text unqualified;
      if (!found && UnqualifiedName(entry->ObjectName, unqualified)) found = members.Find(unqualified, true);
      if (!found) continue;
      entry->IndexKeyString = found->IndexKeyString();
      entry->Description = found->Description;
    }
  });
}

// ---- roles --------------------------------------------------------------

enum class Grant { Deny, Allow };

template <class K>
void RecordRole(K& target, Grant grant, const Text& permissionName, const Referrer& role) {
  // Kinds without GrantPermissions are skipped at compile time. Only that accessor is tested, so a
  // kind that has it must offer DenyPermissions as well.
  if constexpr (requires { target.GrantPermissions(); }) {
    Permissions& list = grant == Grant::Deny ? *target.DenyPermissions() : *target.GrantPermissions();
    PermissionPtr permission = list.Find(permissionName);
    // The permission is made on first use, and a role is listed once under it however many entries
    // lead here.
    if (!permission) permission = list.Add(permissionName, U"");
    AddReferrerOnce(*permission->Roles(), role);
  }
}

void ValidateRoleObject(HTMLGenerator& generator, LinkDetail& entry, Grant grant, const Text& permissionName,
                        const Referrer& role, TextView owner) {
  const auto names = ResolveOwnerContext(OwnerContextRule::ValidateRoles, entry.ObjectName, owner,
                                         generator.Context().CaseSensitive, WorkingOn(generator));
  DocumentedObjectPtr found;
  // All kinds of object are searched, not just row sources, since permissions are also given on
  // procedures and functions.
  if (!FindObjectAmong(generator, names.Candidates, found)) return;
  entry.IndexKeyString = found->IndexKeyString();
  entry.Description = found->Description;
  AsKind(*found, [&](auto& kind) { RecordRole(kind, grant, permissionName, role); });
}

void ValidateRolePermissions(HTMLGenerator& generator, const Permissions& permissions, Grant grant,
                             const Referrer& role) {
  // The role's own name supplies the context owner. A role name without an owner part leaves it
  // empty, so "dbo.Orders" is tried as "dbo.Orders" and then as "Orders".
  const Text owner = OwnerOf(role.Name, WorkingOn(generator));
  for (const auto& permission : permissions) {
    for (const auto& entry : permission->Objects()->Members()) {
      ValidateRoleObject(generator, *entry, grant, permission->Name, role, owner);
    }
  }
}

// ---- examples -----------------------------------------------------------

DocumentedObjectPtr FindExampleSource(HTMLGenerator& generator, TextView name) {
  const ObjectCollections& model = Current(generator);
  // All the look-ups run before one is picked, so the order in the array is the precedence: a
  // table first, a synonym last. SharedUDTs belongs to the engine, not to the current model.
  const DocumentedObjectPtr hits[] = {
      FindIn(model.DocumentedTables, name),    FindIn(model.DocumentedViews, name),
      FindIn(model.DocumentedProcedures, name), FindIn(model.DocumentedTriggers, name),
      FindIn(model.DocumentedFunctions, name), FindIn(generator.Context().Engine->SharedUDTs, name),
      FindIn(model.DocumentedSynonyms, name)};
  for (const auto& hit : hits) {
    if (hit) return hit;
  }
  return nullptr;
}

DocumentedObjectPtr FindExampleReference(HTMLGenerator& generator, TextView name) {
  if (auto found = FindExampleSource(generator, name)) return found;
  const int32_t dialect = EngineDialect();
  // Only the two SQL Server dialects get the second try without the owner; elsewhere the name must
  // match as written.
  if (dialect != kDialectSqlServer2000 && dialect != kDialectSqlServer2005) return nullptr;
  Text unqualified;
  if (!UnqualifiedName(name, unqualified)) return nullptr;
  return FindExampleSource(generator, unqualified);
}

void TakeInExamples(HTMLGenerator& generator, DocumentedObject& member) {
  if (member.ExRef.empty()) return;
  for (const Text& name : platform::Split(member.ExRef, U";")) {
    // A trailing ";" or two in a row leave an empty part, which names nothing.
    if (name.empty()) continue;
    const DocumentedObjectPtr found = FindExampleReference(generator, name);
    if (!found || found->Example.empty()) continue;
    // Read before writing: an object may name itself.
    const Text example = found->Example;
    // Borrowed examples follow the member's own, in the order of ExRef. An object handled earlier
    // in the pass already contains what it borrowed, so that text comes along; one handled later
    // still has only its own.
    platform::AppendSeparated(member.Example.Edit(), U"<br/> <br/>", example);
  }
}

template <class Collection>
void ValidateExamples(HTMLGenerator& generator, Collection& members) {
  Validation("ValidateExampleReferences", [&] {
    for (const auto& member : members.Members()) TakeInExamples(generator, *member);
  });
}

// ---- see also -----------------------------------------------------------

void TakeInSeeAlso(const TOCData& contents, DocumentedObject& member) {
  if (member.SeeAlso.empty()) return;
  for (const Text& part : platform::Split(member.SeeAlso, U";")) {
    // "A; B" asks for "A" and "B"; a part of blanks only is skipped.
    const Text name = platform::TrimBlanks(part);
    if (name.empty()) continue;
    // Only names found in the contents enter the list. The name with its page key is the pair that
    // SeeAlsoTopics turns into a link, and the key is held as UTF-8, hence the conversion.
    if (const TOCDatumPtr entry = contents.Find(name)) member.SeeAlsoList()->Add(name, platform::FromUtf8(entry->IndexKey()));
  }
}

template <class Collection>
void ValidateSeeAlsoNames(HTMLGenerator& generator, Collection& members) {
  Validation("ValidateSeeAlso", [&] {
    const auto& contents = generator.Context().Model.ObjectIndex;
    // The object index must be filled before this pass; without one no see-also list is written.
    if (!contents) return;
    for (const auto& member : members.Members()) TakeInSeeAlso(*contents, *member);
  });
}

}  // namespace

// These overloads give each collection type an ordinary function, so the template can stay private
// to this file. rs is passed on as includeResultSets and n as nameOverride.
void ValidateDataSource(HTMLGenerator& g, FunctionDetails& m, bool rs, TextView n) { ValidateSources(g, m, rs, n); }
void ValidateDataSource(HTMLGenerator& g, ProcDetails& m, bool rs, TextView n) { ValidateSources(g, m, rs, n); }
void ValidateDataSource(HTMLGenerator& g, ViewDetails& m, bool rs, TextView n) { ValidateSources(g, m, rs, n); }
void ValidateDataSource(HTMLGenerator& g, TriggerDetails& m, bool rs, TextView n) { ValidateSources(g, m, rs, n); }
void ValidateDataSource(HTMLGenerator& g, ReportDetails& m, bool rs, TextView n) { ValidateSources(g, m, rs, n); }

void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& g, FunctionDetails& m) { ReplaceErrors(g, m); }
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& g, ProcDetails& m) { ReplaceErrors(g, m); }
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& g, ViewDetails& m) { ReplaceErrors(g, m); }
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& g, TriggerDetails& m) { ReplaceErrors(g, m); }
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& g, ReportDetails& m) { ReplaceErrors(g, m); }

// The generator is not used: names are looked up in the collection given, not in the current
// model.
void ValidateObjectLinkInclusion(HTMLGenerator&, const FunctionDetails& m, LinkDetails& l) { IncludeLinks(m, l); }
void ValidateObjectLinkInclusion(HTMLGenerator&, const ProcDetails& m, LinkDetails& l) { IncludeLinks(m, l); }
void ValidateObjectLinkInclusion(HTMLGenerator&, const TableDetails& m, LinkDetails& l) { IncludeLinks(m, l); }
void ValidateObjectLinkInclusion(HTMLGenerator&, const ViewDetails& m, LinkDetails& l) { IncludeLinks(m, l); }

void ValidateRoles(HTMLGenerator& generator) {
  Validation("ValidateRoles", [&] {
    const auto& roles = Current(generator).Roles;
    // A model without roles leaves the pass with nothing to do.
    if (!roles) return;
    for (const auto& role : roles->Members()) {
      LetHostRun();
      const Referrer referrer{role->Name, *role};
      // Deny and grant permissions are separate lists on the role and on the object, so a role
      // found in both is recorded in both.
      ValidateRolePermissions(generator, *role->ObjectDenyPermissions(), Grant::Deny, referrer);
      ValidateRolePermissions(generator, *role->ObjectGrantPermissions(), Grant::Allow, referrer);
    }
  });
}

// The calls build on one another through Example: a table handled after the procedures also takes
// in what they borrowed. A second call over the same collection would append the examples again.
void ValidateExampleReferences(HTMLGenerator& g, FunctionDetails& m) { ValidateExamples(g, m); }
void ValidateExampleReferences(HTMLGenerator& g, ProcDetails& m) { ValidateExamples(g, m); }
void ValidateExampleReferences(HTMLGenerator& g, TableDetails& m) { ValidateExamples(g, m); }
void ValidateExampleReferences(HTMLGenerator& g, TriggerDetails& m) { ValidateExamples(g, m); }
void ValidateExampleReferences(HTMLGenerator& g, UDTDetails& m) { ValidateExamples(g, m); }
void ValidateExampleReferences(HTMLGenerator& g, ViewDetails& m) { ValidateExamples(g, m); }
void ValidateExampleReferences(HTMLGenerator& g, SynonymDetails& m) { ValidateExamples(g, m); }

void ValidateSeeAlso(HTMLGenerator& g, FunctionDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, IndexDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, ProcDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, TableDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, TriggerDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, UDTDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, ViewDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, SynonymDetails& m) { ValidateSeeAlsoNames(g, m); }
void ValidateSeeAlso(HTMLGenerator& g, ReportDetails& m) { ValidateSeeAlsoNames(g, m); }

}  // namespace fendrake
