#pragma once
// The one shared copy of an owner's source that the local objects read
// from one owner (its temporary tables, table variables and common table
// expressions) all carry for their pages: each reader asks for it instead
// of copying the source itself, so a procedure of megabytes is held once
// for all of them.
#include <memory>

#include "platform/Text.h"

namespace fendrake {

// A shared copy of source: the one made last when it is still held and
// holds the same text, else a new one.
std::shared_ptr<const platform::Text> SharedOwnerText(platform::TextView source);

}  // namespace fendrake
