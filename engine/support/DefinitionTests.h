#pragma once
// Tests on the text of a definition.
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// The definition text after the object name declares the object encrypted
// (WITH ..., ENCRYPTION, ...) or, in SQL Anywhere, hidden (SET HIDDEN).
bool IsEncrypted(TextView definition, TextView objectName);
// The text begins a constraint clause.
bool IsConstraint(TextView text);

}  // namespace fendrake
