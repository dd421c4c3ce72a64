#pragma once
// TOP before a select list or before the target of an INSERT, UPDATE,
// DELETE or MERGE: a number (TOP 10) or an expression in parentheses that
// may call functions or hold a sub-query (TOP (ABS(@n)), TOP (SELECT
// COUNT(*) FROM dbo.U)), then PERCENT and WITH TIES.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

struct TopClause {
  // Characters of the clause with the white space after it; 0 when the
  // text does not begin with one.
  size_t Length = 0;
  // The expression with its parentheses; empty for TOP n.
  TextView Group;
};

TopClause ReadTopClause(TextView text);

}  // namespace fendrake
