#pragma once
// The OUTPUT clause of INSERT, UPDATE, DELETE and MERGE: the rows the
// statement returns to its caller, or, with INTO, the table it fills with
// them. The columns of an INSERT ... OUTPUT ... SELECT are those of the
// clause, never the SELECT's.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

struct OutputClause {
  // Characters of the clause, its INTO target and that target's column
  // list; 0 when the text does not begin with a clause.
  size_t Length = 0;
  // Each item's alias, or the item itself when it has none.
  std::vector<TextView> Columns;
  // The INTO target as written; empty when the rows go to the caller.
  TextView Target;
};

// The clause at the head of text. Its first item names the inserted or
// deleted rows or $action, which tells it from an OUTPUT parameter
// ("EXEC p @x OUTPUT").
OutputClause ReadOutputClause(TextView text, TextView objectName);

// The text after the clause at its head, or the text itself when it has none.
TextView SkipOutputClause(TextView text, TextView objectName);

}  // namespace fendrake
