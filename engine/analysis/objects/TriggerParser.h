#pragma once
// Documents the triggers a batch creates or alters: the table or view each
// belongs to, when it fires and on which changes, and what its body does.
// A statement without a body amends a trigger already known by its name.
#include <cstdint>

#include "engine/analysis/ParseContext.h"

namespace fendrake {

// What a trigger statement's header says.
struct TriggerHeader {
  Text Name;
  Text TableName;
  int32_t TriggerType = 0;  // kTriggerFor ... kTriggerBefore; 0 when the header names none
  bool Delete = false;
  bool Insert = false;
  bool Update = false;
  bool Encrypted = false;
  bool HasBody = false;

  bool NamesEvents() const { return Delete || Insert || Update; }
};

// text: on entry what follows the CREATE/ALTER TRIGGER keywords; on return
// the body, from its AS (or, in SQL Anywhere, FOR EACH or WHEN) on, or the
// whole text when there is none. The table is looked for in the header
// only, never in the body. fileName is named in the log line of a header
// without a table.
TriggerHeader GetTriggerDetails(Text& text, TextView fileName);

// code: the batch without comments (left as it is); source: the batch as
// written; comments: its help-comment text. SQL Anywhere reads every
// trigger statement of the batch, the other dialects the first.
void ProcessTrigger(const ParseContext& ctx, Text& code, TextView source, TextView comments);

}  // namespace fendrake
