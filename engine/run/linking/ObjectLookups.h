#pragma once
// Finding the documented object a name in SQL means, and turning names into
// the links, descriptions and link bars of a page. A name is looked up from
// the page of an object with a context owner (see OwnerContext.h); a name
// that finds nothing is no error: it shows as text.
//
// Everything returned here is HTML ready for the page: names are unmasked
// and escaped once inside; descriptions are the authors' help text and go
// in as written.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/run/output/RelatedTopics.h"
#include "platform/Text.h"

namespace fendrake {

class Attributes;
class DocumentedObject;
class HTMLGenerator;
class TableDetails;
class TOCDataGroup;
class TOCSections;
class ViewDetails;

using DocumentedObjectPtr = std::shared_ptr<DocumentedObject>;

// A row source: a table or view; in SQL Server a function or synonym; in
// Firebird a procedure with a result set; in SQL Anywhere a function or a
// procedure with a result set. A procedure without result set is still
// handed back (the result is then False); on a miss found is unchanged.
bool FindTableView(HTMLGenerator& generator, platform::TextView name, DocumentedObjectPtr& found);
// Tables, views, procedures, triggers, functions, synonyms, in that order.
bool FindObject(HTMLGenerator& generator, platform::TextView name, DocumentedObjectPtr& found);
// The first of the names (in order) that the finder accepts; on a miss
// found is what the last look-up left.
bool FindTableViewAmong(HTMLGenerator& generator, const std::vector<platform::Text>& names,
                        DocumentedObjectPtr& found);
bool FindObjectAmong(HTMLGenerator& generator, const std::vector<platform::Text>& names, DocumentedObjectPtr& found);
// The owner part of the name, empty when there is none.
platform::Text GetObjectOwner(HTMLGenerator& generator, platform::TextView name);
// True when a look-up handed anything back, a procedure without result set
// too. A name with a database part is never resolved.
bool IsTableView(HTMLGenerator& generator, platform::TextView name, platform::TextView contextOwner);

// The anchor to the table or view (the referring object's own temporary
// tables and CTEs are asked last; either may be null), or the name as text.
platform::Text GetTableViewHyperLink(HTMLGenerator& generator, platform::TextView tableName,
                                     platform::TextView contextOwner, const TableDetails* ownTables,
                                     const ViewDetails* ownViews);
// A result-set column: "alias.*" links the alias's table followed by ".*".
platform::Text GetReferencedTableViewHyperLink(HTMLGenerator& generator, platform::TextView columnKey,
                                               platform::TextView contextOwner, const TableDetails* ownTables,
                                               const ViewDetails* ownViews);
// The anchor to an object of any kind, or the name as text.
platform::Text GetObjectHyperLink(HTMLGenerator& generator, platform::TextView name,
                                  platform::TextView contextOwner);
// The found row source's description; "&nbsp;" when there is none.
platform::Text GetTableViewDescription(HTMLGenerator& generator, platform::TextView name,
                                       platform::TextView contextOwner);

// The see-also items (key = object name, value = page key), each leading
// to the object's page.
RelatedTopics SeeAlsoTopics(const Attributes* seeAlso);
// One item per contents section whose group holds entryName (sections
// "All" and "Source" and those without a label left out), leading to the
// section's group page.
RelatedTopics AppliesToTopics(const TOCSections& sections, const TOCDataGroup& groups,
                              platform::TextView entryName);

// The link bars of the modern layout.
inline constexpr LinkBarStyle kSeeAlsoLinks{U"&nbsp;<font class=\"clsSectionLink\">|</font> ", U"  "};
inline constexpr LinkBarStyle kAppliesToLinks{U"&nbsp;<font class=\"clsSectionLink\">| </font>", U" "};

// The see-also items as PARAM elements of the related-topics control in the
// classic layout, else links.
platform::Text GetSeeAlsoListing(HTMLGenerator& generator, const Attributes* seeAlso);
// One item per contents section whose group holds entryName (sections
// "All" and "Source" and those without a label left out); itemNumber
// counts the classic PARAM items across calls.
platform::Text GetAppliesToListing(HTMLGenerator& generator, int32_t& itemNumber, const TOCSections& sections,
                                   const TOCDataGroup& groups, platform::TextView entryName,
                                   bool leadingSeparator);

}  // namespace fendrake
