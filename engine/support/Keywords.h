#pragma once
// Keyword predicates of the scanners. Words compare after ASCII
// lower-casing; IsCommand and IsJoin first drop one trailing ";" (and only
// then trim blanks).
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// select if begin insert delete create set drop truncate declare alter
// return raiserror update exec rollback commit end goto use.
bool IsCommand(TextView word);
bool IsJoin(TextView word);
// Object-kind and statement-clause words.
bool IsSysObject(TextView word);
bool IsXQueryMethod(TextView word);

}  // namespace fendrake
