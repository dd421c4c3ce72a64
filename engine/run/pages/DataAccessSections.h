#pragma once
// What a code object (procedure, generic batch, function, trigger, view,
// report) does with data, and the pages of its own temporary tables, table
// variables and common table expressions, which follow the owner's page.
#include "engine/run/output/PageFile.h"
#include "platform/Text.h"

namespace fendrake {

class Attributes;
class CodeObject;
class HTMLGenerator;
class LinkDetails;
class TableDetails;
class ViewDetails;

// The data-access section: what the object modifies, then what it reads;
// "" when it does neither. Both lists are left sorted by key. A read of the
// object's own temporary table or CTE links to that local page, a change
// to one does not (ownTables and ownViews may be null).
platform::Text WriteDataSourceActivity(HTMLGenerator& generator, LinkDetails& modifications,
                                       LinkDetails& dataSources, platform::TextView ownerContext,
                                       platform::TextView paginationClass, const TableDetails* ownTables,
                                       const ViewDetails* ownViews);

// What follows a local object's name: the owner kind's caption (the
// formatter's UsedInProcedure and the like, which begin with a blank), a
// blank and the owner's name. The display name is the local object's name
// directly followed by it.
platform::Text OwnerSuffix(platform::TextView usedInCaption, platform::TextView ownerName);

// Each local table in turn becomes the current object and gets its page
// and, when it has source and the run includes source, its source page.
// clearSource empties the table's source first (the owner's source is not
// shown). A failing page is recorded in the run's failed pages and the
// next table is written. ownerExecs: the owner's executed procedures, which
// its own source page colours (one colouring of the shared source serves
// both).
void WriteLocalTableDetails(HTMLGenerator& generator, TableDetails& tables, platform::TextView ownerSuffix,
                            bool clearSource, const Attributes* ownerExecs = nullptr);
// The same for common table expressions; each takes the owner's
// encryption flag, so a CTE of an encrypted view shows as encrypted.
void WriteLocalCTEDetails(HTMLGenerator& generator, ViewDetails& expressions, platform::TextView ownerSuffix,
                          bool clearSource, bool ownerEncrypted, const Attributes* ownerExecs = nullptr);

// An owner's page may wait for the list's writer thread unless pages of its
// own temporary tables or CTEs follow it (its failure ends those).
PageTiming OwnerPageTiming(const CodeObject& owner);

// The pages of a code object's own temporary tables and CTEs, written after
// the owner's page by every kind that has them (procedures, generic
// batches, functions, triggers, views and CTEs): the display names carry
// the owner kind's caption (usedInCaption, e.g. the formatter's
// UsedInView) and the owner's name; their source is shown only where the
// owner's is (the run includes source and the owner is not encrypted).
void WriteOwnedObjectPages(HTMLGenerator& generator, CodeObject& owner, platform::TextView usedInCaption,
                           platform::TextView ownerName);

}  // namespace fendrake
