#pragma once
// How the output stage ties the parsed objects together before any page is
// written: excluded objects leave their collections, callers are linked to
// the procedures and functions they call (and those record their callers),
// trigger references take the owner of the trigger's table, report queries
// are summed up into their report, and synonyms are tied to their base
// objects.
//
// Errors are logged and raised again with "HTMLGenerator::<routine>::$" in
// front of the description.
#include <cstdint>

#include "engine/model/LinkDetail.h"
#include "engine/model/ProcDetail.h"
#include "platform/Text.h"

namespace fendrake {

class FunctionDetails;
class HTMLGenerator;
class ProcDetails;
class ReportDetails;
class TableDetails;
class TriggerDetails;
class ViewDetails;
class IndexDetails;
class UDTDetails;
class Roles;
class SynonymDetails;
class ErrorDetails;

// Every member whose Exclude flag is set is removed (logged at level 4).
void RemoveExcludedFromCollection(FunctionDetails& members);
void RemoveExcludedFromCollection(ProcDetails& members);
void RemoveExcludedFromCollection(ViewDetails& members);
void RemoveExcludedFromCollection(TriggerDetails& members);
void RemoveExcludedFromCollection(TableDetails& members);
void RemoveExcludedFromCollection(SynonymDetails& members);
void RemoveExcludedFromCollection(ErrorDetails& members);
void RemoveExcludedFromCollection(IndexDetails& members);
void RemoveExcludedFromCollection(UDTDetails& members);
void RemoveExcludedFromCollection(Roles& members);
void RemoveExcludedFromCollection(ReportDetails& members);

// A trigger's unqualified data sources and modifications that name a
// table or view of its table's owner take that owner.
void QualifyTriggerReferences(HTMLGenerator& generator);

// Each report takes the lists, flags and command types of its queries;
// drill-down targets of the run list the report as drilling in.
void AggregateReportQueries(HTMLGenerator& generator);

// The executed procedures of each member (callerType: the members' object
// type code) are linked to the documented procedures; a name that is none
// stays in CalledProcedures as text.
void LinkObjectToProcedures(HTMLGenerator& generator, ProcDetails& members, int32_t callerType);
void LinkObjectToProcedures(HTMLGenerator& generator, TriggerDetails& members, int32_t callerType);
void LinkObjectToProcedures(HTMLGenerator& generator, ViewDetails& members, int32_t callerType);
void LinkObjectToProcedures(HTMLGenerator& generator, FunctionDetails& members, int32_t callerType);
void LinkObjectToProcedures(HTMLGenerator& generator, ReportDetails& members, int32_t callerType);

// The called functions of each member are linked to the documented
// functions; a call that is a row source (in Firebird: any unresolved
// call) leaves the list.
void LinkObjectToFunctions(HTMLGenerator& generator, ProcDetails& members, int32_t callerType);
void LinkObjectToFunctions(HTMLGenerator& generator, TriggerDetails& members, int32_t callerType);
void LinkObjectToFunctions(HTMLGenerator& generator, ViewDetails& members, int32_t callerType);
void LinkObjectToFunctions(HTMLGenerator& generator, FunctionDetails& members, int32_t callerType);
void LinkObjectToFunctions(HTMLGenerator& generator, ReportDetails& members, int32_t callerType);

// Synonyms whose base object is a member take its kind, description and
// page key, and the member lists them. Triggers (3) have no synonyms.
void LinkObjectToSynonyms(HTMLGenerator& generator, ProcDetails& members, int32_t baseObjectType);
void LinkObjectToSynonyms(HTMLGenerator& generator, TriggerDetails& members, int32_t baseObjectType);
void LinkObjectToSynonyms(HTMLGenerator& generator, ViewDetails& members, int32_t baseObjectType);
void LinkObjectToSynonyms(HTMLGenerator& generator, FunctionDetails& members, int32_t baseObjectType);
void LinkObjectToSynonyms(HTMLGenerator& generator, TableDetails& members, int32_t baseObjectType);
void LinkObjectToSynonyms(HTMLGenerator& generator, ReportDetails& members, int32_t baseObjectType);

}  // namespace fendrake
