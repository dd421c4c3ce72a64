#pragma once
// Reading a statement's arguments one expression at a time, as the role and
// raised-error scanners do: the expression at the head of the rest, after
// which the rest is what follows it, trimmed.
#include "platform/Text.h"

namespace fendrake {

// An empty rest gives an empty expression (and no log line).
platform::Text TakeExpression(platform::Text& rest, platform::TextView objectName);

// A name as the scanners clean it: quoting removed, a leading "@" kept and
// a trailing ";" dropped.
platform::Text CleanedName(platform::Text name);

}  // namespace fendrake
