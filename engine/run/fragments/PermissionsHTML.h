#pragma once
// Granted or denied permissions as a section of a page.
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;
class Permissions;

// Without a view flag: one row per permission. With the object view each
// permission lists its objects, with the role view its roles. "" when
// there are no permissions.
platform::Text HTMLString(HTMLGenerator& generator, Permissions& permissions, platform::TextView sectionCaption,
                          bool objectView, bool roleView);

}  // namespace fendrake
