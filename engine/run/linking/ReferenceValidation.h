#pragma once
// The validations the output stage runs before any page is written: each
// name an object reads, changes, raises, grants or refers to is looked up
// among the documented objects; a name that resolves takes the target's
// page key and description, and the target records the reverse relation.
// A name that resolves to nothing stays as it is and shows as text.
//
// Errors are logged and raised again with "HTMLGenerator::<routine>::$" in
// front of the description.
#include "platform/Text.h"

namespace fendrake {

class DocumentedObject;
class FunctionDetails;
class HTMLGenerator;
class LinkDetails;
class ProcDetails;
class ReportDetails;
class TableDetails;
class TriggerDetails;
class UDTDetails;
class ViewDetails;
class IndexDetails;
class SynonymDetails;

// Data sources, data modifications and, when asked, each result set's data
// sources. nameOverride (empty: the member's own name) is the name the
// targets record.
void ValidateDataSource(HTMLGenerator& generator, FunctionDetails& members, bool includeResultSets,
                        platform::TextView nameOverride = {});
void ValidateDataSource(HTMLGenerator& generator, ProcDetails& members, bool includeResultSets,
                        platform::TextView nameOverride = {});
void ValidateDataSource(HTMLGenerator& generator, ViewDetails& members, bool includeResultSets,
                        platform::TextView nameOverride = {});
void ValidateDataSource(HTMLGenerator& generator, TriggerDetails& members, bool includeResultSets,
                        platform::TextView nameOverride = {});
void ValidateDataSource(HTMLGenerator& generator, ReportDetails& members, bool includeResultSets,
                        platform::TextView nameOverride = {});

// Raised catalogue messages (Firebird: exceptions) take the catalogue's
// text and page, and the message lists the raising object in UsedIn.
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& generator, FunctionDetails& members);
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& generator, ProcDetails& members);
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& generator, ViewDetails& members);
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& generator, TriggerDetails& members);
void ReplaceCustomErrorsWithSystemErrors(HTMLGenerator& generator, ReportDetails& members);

// The entries of list that name a member of the collection take its page
// key and description (a qualified name is retried without its owner).
void ValidateObjectLinkInclusion(HTMLGenerator& generator, const FunctionDetails& members, LinkDetails& list);
void ValidateObjectLinkInclusion(HTMLGenerator& generator, const ProcDetails& members, LinkDetails& list);
void ValidateObjectLinkInclusion(HTMLGenerator& generator, const TableDetails& members, LinkDetails& list);
void ValidateObjectLinkInclusion(HTMLGenerator& generator, const ViewDetails& members, LinkDetails& list);

// Each role's object permissions: the granted or denied object lists the
// role under the permission.
void ValidateRoles(HTMLGenerator& generator);

// An object's example takes in the examples of the objects its ExRef names.
void ValidateExampleReferences(HTMLGenerator& generator, FunctionDetails& members);
void ValidateExampleReferences(HTMLGenerator& generator, ProcDetails& members);
void ValidateExampleReferences(HTMLGenerator& generator, TableDetails& members);
void ValidateExampleReferences(HTMLGenerator& generator, TriggerDetails& members);
void ValidateExampleReferences(HTMLGenerator& generator, UDTDetails& members);
void ValidateExampleReferences(HTMLGenerator& generator, ViewDetails& members);
void ValidateExampleReferences(HTMLGenerator& generator, SynonymDetails& members);

// The see-also names that the run's contents hold go into SeeAlsoList with
// their page keys.
void ValidateSeeAlso(HTMLGenerator& generator, FunctionDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, IndexDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, ProcDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, TableDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, TriggerDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, UDTDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, ViewDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, SynonymDetails& members);
void ValidateSeeAlso(HTMLGenerator& generator, ReportDetails& members);

}  // namespace fendrake
