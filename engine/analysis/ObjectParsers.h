#pragma once
// The readers the batch classifier hands a batch to, besides the procedure
// parser. Each takes the batch's code (which it may change, as the
// procedure parser blanks bodies), the batch as written and its comments.
#include <memory>

#include "engine/analysis/ParseContext.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class ReportQueryDetail;
using ReportQueryPtr = std::shared_ptr<ReportQueryDetail>;

// The view parser leaves the code as it found it (ViewParser.h).
void ProcessView(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
void ProcessTrigger(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
void ProcessIndex(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
// The table parser works on the run's tables, indices and object index
// (TableParser.h has its full form).
void ProcessTable(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
void ProcessUDTBatch(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
void ProcessFunction(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
void ProcessSynonyms(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
// One extended-property name pattern with its filing code; the list is
// shared by the calls of one batch.
void ProcessEMDescription(const ParseContext& ctx, TextView code, TextView batch, TextView comments,
                          TextView propertyPattern, int32_t propertyCode, Attributes& seen, bool includeEMSource);
void ProcessSQLxComment(const ParseContext& ctx, TextView code, TextView batch, TextView comments,
                        Attributes& seen, bool includeEMSource);
void ProcessDrop(const ParseContext& ctx, TextView code);
// The messages of sp_addmessage calls, or of Firebird's EXCEPTION
// statements, into the run's catalogue.
void ProcessSystemMessage(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessTSQLSystemMessage(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessFirebirdSystemMessage(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessSoloExamples(const ParseContext& ctx, TextView comments);
void ProcessRoles(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessGeneric(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessRDLCommand(const ParseContext& ctx, TextView code, TextView batch, TextView comments,
                       const ReportQueryPtr& query);
void ProcessRename(const ParseContext& ctx, TextView code);

// Masks keywords inside string literals of the code, splices decoded
// dynamic SQL into it and fills dynamic with the texts that create objects
// (key "0", "1", ...), to be classified as batches of their own.
void CheckDynamicSQL(const ParseContext& ctx, Text& code, Attributes& dynamic);

}  // namespace fendrake
