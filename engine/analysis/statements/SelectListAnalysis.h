#pragma once
// The select list of one SELECT statement: its columns go into the result
// set, and the FROM list after it is read by FromListAnalysis.
#include <cstddef>

#include "engine/model/ResultSet.h"
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// `select` begins with SELECT. True when the statement returns no result
// set (it assigns variables, has INTO, or cannot be read). consumed
// receives the number of characters of `select` the statement occupies.
// inString says the SELECT stands inside a string literal.
bool ParseResultSet(ResultSet& set, TextView select, TextView objectName, bool inString, size_t& consumed);

}  // namespace fendrake
