#pragma once
// The object readers the batch classifier hands a batch to, besides the
// procedure parser. Each takes the batch's code (which it may change, as the
// procedure parser blanks bodies), the batch as written and its comments.
#include <memory>

#include "engine/analysis/ParseContext.h"
#include "engine/support/KeywordEnd.h"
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
// CREATE SYNONYM, up to where the synonym's name begins.
inline constexpr TextView kSynonymPattern = U"\\bcreate\\s+synonym" SQL_NAME_KEYWORD_END;
void ProcessSynonyms(const ParseContext& ctx, Text& code, TextView batch, TextView comments);
// The messages of sp_addmessage calls, or of Firebird's EXCEPTION
// statements, into the run's catalogue.
void ProcessSystemMessage(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessTSQLSystemMessage(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessFirebirdSystemMessage(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessRoles(const ParseContext& ctx, TextView code, TextView batch, TextView comments);
void ProcessRDLCommand(const ParseContext& ctx, TextView code, TextView batch, TextView comments,
                       const ReportQueryPtr& query);

}  // namespace fendrake
