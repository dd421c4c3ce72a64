#pragma once
// Reads the parameter list of a procedure or function definition (or the
// returned-column list of a Firebird RETURNS or SQL Anywhere RESULT clause)
// into a ParameterDetails, one entry per item, for the engine dialect.
#include "engine/model/ParameterDetails.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

struct ParameterListOptions {
  // The items are bare types, named "Parameter #n" by position.
  bool Unnamed = false;
  // Stored in every new entry's IsColumn.
  bool Column = false;
};

// text is what follows the object's name. encrypted is only ever set: an
// encryption option after the list sets it. fileName, the file the
// definition comes from, is named in warnings; the list does not keep it
// (every procedure of a file would hold it once more).
void ParseDetails(ParameterDetails& list, TextView objectName, TextView text, bool& encrypted,
                  ParameterListOptions options = {}, TextView fileName = {});

}  // namespace fendrake
