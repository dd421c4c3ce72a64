#pragma once
// Reads the contents layout: the `group` elements of a dialect's standard
// layout or of the XML project file, turned into contents sections and
// the fixed entries of their `content` children. Define mode creates
// sections; change mode alters (or suppresses) sections that exist.
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "platform/Text.h"
#include "platform/XmlNode.h"

namespace fendrake {

// Every child of what xpath selects (in node, else in the shared document)
// that has a name attribute is read as a top-level group.
void GetCustomGroupHeaders(platform::TextView xpath, bool changeMode, TOCSections& sections,
                           TOCDataGroup* dataGroup, const platform::XmlNode& node = {});
// Reads one group element (and the groups below it) under the section key
// path.
void RecurseGroupNodes(const platform::XmlNode& node, platform::TextView path, bool changeMode,
                       TOCSections& sections, TOCDataGroup* dataGroup);
// Adds the `entry` children of a `content` element as fixed entries.
void GetContentNodes(const platform::XmlNode& content, platform::TextView path, TOCDataGroup& dataGroup);
// Applies the attributes of the element xpath selects in the shared
// document to the header section under key, then reads its groups.
void GetStandardGroupHeaders(platform::TextView xpath, bool changeMode, TOCSections& sections,
                             TOCSections& headerSections, platform::TextView key);

}  // namespace fendrake
