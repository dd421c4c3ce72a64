#pragma once
// The name of a table as a statement writes it where it names its target
// (INSERT, UPDATE, MERGE, OUTPUT ... INTO): the start phrase stops at the
// "[" of «Sim.[Probe]», so an owner before a bracketed or quoted name goes
// on with that name.
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

Text WrittenName(TextView head, TextView objectName);

}  // namespace fendrake
