#pragma once
// Definitions whose name only the run of the code gives: SQL built as text
// that creates an object under a variable's value, a function's value or a
// column's value («'CREATE ROLE ' + QUOTENAME(@r)», «'create or alter
// procedure ' || trim(rdb$procedure_name) || ' as ...'»). Such an object
// cannot be named before the run, so it gets no page, whatever its kind.
#include "engine/analysis/ParseContext.h"
#include "platform/Text.h"

namespace fendrake {

// Withholds every statement of the code that defines an object (a
// procedure, view, trigger, function, table, index, type, domain, synonym
// or role) under a name that is an expression: a part of the name is a
// variable («@schema.@name», «dbo.@name»; a bracketed «[@name]» is a
// name), holds a value that dynamic SQL computes, or is a function call
// that a dot continues («QUOTENAME(@s) . QUOTENAME(@t)»); or the statement
// stands in a string literal that ends before its name does. Each gets one
// log line naming its kind, and its head is blanked, so that neither the
// batch tests nor the readers take it for a definition (every position of
// the code stays). True when one was withheld.
bool WithholdRunTimeDefinitions(const ParseContext& ctx, Text& code);

}  // namespace fendrake
