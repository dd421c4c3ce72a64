#pragma once
// The methods of the xml type (query, value, exist, modify, nodes) are
// called on a column or variable with the syntax of an owner-qualified
// function («x.value('.', 'int')», «[c].[value](...)»,
// «CROSS APPLY [plan_xml].[nodes]('//a') t (c)»): such a name is neither a
// function of the database nor a table it reads.
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// The last part of the dotted name, its brackets or quotes aside, is an
// xml method.
bool EndsInXQueryMethod(TextView name, TextView objectName);

}  // namespace fendrake
