#pragma once
// CREATE, RECREATE and ALTER TABLE: the run's permanent tables come from
// table batches; the temporary tables and table variables that a code
// object creates in its body are kept with that object. (The batch
// classifier's form, over the run's own tables, is in ObjectParsers.h.)
#include <cstdint>

#include "engine/analysis/ParseContext.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/TOCData.h"
#include "engine/model/TableDetails.h"

namespace fendrake {

// Creates, re-creates or alters the tables of the SQL text in tables. A
// table batch passes the run's indices and object index, nested false and
// locality 0: only permanent tables are taken. A code object passes its own
// list, no indices or index, nested true: only temporary tables and table
// variables (with IncludeTemps), each given keySuffix ("_" and the owner's
// page key) as soon as it is made. locality 4 marks declared tables.
void ProcessTable(const ParseContext& ctx, TextView sql, TextView source, TextView help, TableDetails& tables,
                  IndexDetails* indices, TOCData* objectIndex, bool nested, int32_t locality,
                  TextView keySuffix = {});

// DECLARE @t TABLE (...) (and SQL Anywhere's DECLARE LOCAL TEMPORARY TABLE)
// as tables of locality 4 in tables.
void ExtractTableVariablesFromDeclares(const ParseContext& ctx, TextView sql, TableDetails& tables, TextView source,
                                       TextView help, TextView keySuffix = {});

// The temporary tables and table variables of a body, each tied to the
// page of its owner.
TableDetailsPtr ReadTemporaryTables(const ParseContext& ctx, TextView body, TextView source, TextView comments,
                                    TextView ownerPageKey);

}  // namespace fendrake
