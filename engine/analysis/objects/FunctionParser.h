#pragma once
// Documents the user defined functions a batch creates or alters. Functions
// with a body (Transact-SQL and SQL Anywhere) are analysed as procedures
// are and their bodies blanked out of the code, so that the parsers that
// read the batch afterwards do not take a statement inside a body for one
// of the batch; Firebird's external functions have no body.
#include "engine/analysis/objects/ObjectParsers.h"

namespace fendrake {

// ProcessFunction (ObjectParsers.h) hands the batch to one of these by the
// engine dialect.

// code: the batch's code without comments; changed in place: from each
// function's name to the END of its BEGIN block (without a block, to the
// next function statement or the end of the code) it is blanked. Its
// length stays.
void ProcessTSQLUDF(const ParseContext& ctx, Text& code, TextView source, TextView comments);
// DECLARE and ALTER EXTERNAL FUNCTION; the code is not changed.
void ProcessFirebirdUDF(const ParseContext& ctx, TextView code, TextView source, TextView comments);

}  // namespace fendrake
