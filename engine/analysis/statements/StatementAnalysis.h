#pragma once
// What the code of an object does: the procedures it runs, dynamic SQL,
// transactions, cursors, data changes, return values and the user functions
// it calls. The steps the parsers call are declared in BodyAnalysis.h;
// these are the parts they are made of.
#include "engine/analysis/ParseContext.h"

namespace fendrake {

// Records every procedure that the code runs (and numbered "Dynamic SQL #n"
// entries when IncludeDynamicSQLInOutput is set) into execs; sets
// UsesExecuteSQL and DynamicContent. True when at least one call was found.
bool AddExecutes(const ParseContext& ctx, TextView sql, Attributes& execs);
bool CheckTransaction(const ParseContext& ctx, TextView sql);
bool CheckCursor(const ParseContext& ctx, TextView sql);

// sp_executesql under any owner or quoting: sp_executesql, sys.sp_executesql,
// [dbo].[sp_executesql], master.sys.sp_executesql.
bool IsExecuteSqlName(TextView name);

// Words that stand before a parenthesis in Firebird code without being a
// call of a user function: SQL keywords and the built-in functions.
bool IsFirebirdBuiltIn(TextView word);

}  // namespace fendrake
