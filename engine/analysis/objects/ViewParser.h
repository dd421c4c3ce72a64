#pragma once
// Documents the views a batch creates or alters: each CREATE/ALTER
// [MATERIALIZED] VIEW with its name, column list, options and body, the
// body analysed as a procedure's is, up to the next definition of the batch.
#include <cstddef>

#include "engine/analysis/objects/ObjectParsers.h"

namespace fendrake {

// What follows CREATE VIEW up to the body.
struct ViewHeader {
  Text Name;                   // cleaned; empty when none could be read
  Text ColumnList;             // "(a, b)" with its parentheses, or empty
  size_t ColumnListAt = 0;     // 1-based position of its "(" in the text; 0 without one
  size_t NameEnd = 0;          // 1-based position just after the name as written
  bool Encrypted = false;      // WITH ENCRYPTION (SQL Anywhere: SET HIDDEN)
};

// text: the batch text after the CREATE VIEW keywords (not changed).
ViewHeader GetViewDetails(TextView text, TextView ownerForLog = {});

// ProcessView (ObjectParsers.h) reads the batch's code without changing it.

}  // namespace fendrake
