#pragma once
// A role's permissions and members as the sections of its page.
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;
class Role;

// The statement and object permissions granted and denied to the role,
// with its description above them when it has any, then its members; ""
// for a role with neither. The caption is not shown.
platform::Text HTMLString(HTMLGenerator& generator, Role& role, platform::TextView sectionCaption);

}  // namespace fendrake
