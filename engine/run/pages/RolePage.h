#pragma once
// The page of a database role: the permissions granted and denied to it
// and its members.
#include "engine/model/Role.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. A role has no override, see-also or
// example. A failure is logged and raised with the role's name and page
// name appended, so the caller can record the page as failed.
void WriteRoleHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                   bool overrideFlag, Role& role);

}  // namespace fendrake
