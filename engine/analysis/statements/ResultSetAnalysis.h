#pragma once
// The SELECT statements of an object's code as result sets of the object
// being parsed, and a parenthesised column list read as a result set.
#include <cstddef>

#include "engine/analysis/ParseContext.h"
#include "engine/model/ResultSet.h"

namespace fendrake {

// Records the result sets of the SELECTs in sql into CurrentResultSets and
// the tables they read and fill into CurrentDataSources and
// CurrentDataModifications. With firstOnly only the first SELECT is read.
// Returns where the SELECTs handled end (a position from 1 plus the length
// read, summed over the matches handled).
size_t CheckResultSets(const ParseContext& ctx, TextView sql, bool firstOnly, bool silent);

// The columns of "(a, b, ...)" as a result set keyed count + 1; nothing
// when the text is not a parenthesised list.
ResultSetPtr GetParamListAsResultSet(const ParseContext& ctx, TextView list, int32_t count);

}  // namespace fendrake
