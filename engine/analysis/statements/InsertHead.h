#pragma once
// The head of an INSERT: INSERT [TOP (n)] [INTO] target [WITH (hints)]
// [(columns)] [OUTPUT ...]. What follows it gives the rows: a SELECT, VALUES
// or an EXEC whose result sets all go into the target.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// For each INSERT of the text, the offset at which the statement that gives
// its rows begins, in text order; an INSERT whose head cannot be read gives
// none.
std::vector<size_t> InsertRowSources(TextView text);

}  // namespace fendrake
