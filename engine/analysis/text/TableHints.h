#pragma once
// Table hints written in parentheses straight after a table's name, as
// older code does without WITH («FROM sys.objects (NOLOCK) AS o»,
// «dbo.Orders (ROWLOCK, INDEX(ix_id))»): the group looks like the argument
// list of a call, but the name is a table.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// The group whose "(" stands at open holds table hints and nothing else.
// Only the hints are read, so a call's argument list is given up on at
// its first word that names no hint.
bool IsTableHintGroup(TextView text, size_t open);

// A table's expression as read («dbo.T (ROWLOCK)») without the hint group
// that ends it; any other expression as it is.
TextView WithoutTableHints(TextView expression);

}  // namespace fendrake
