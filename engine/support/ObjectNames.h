#pragma once
// Object-name scanners: the parts of an owner-qualified name, the locality
// of a name, the qualifier of a column reference, and the cleaning of names
// and type texts for display and keys.
#include <cstddef>
#include <cstdint>

#include "engine/support/LocalityCodes.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The dot-separated parts of a name, each trimmed and with its quotes or
// brackets: the last part is the object, the one before the owner, the one
// before that the first part (of «srv.db.dbo.t»: db, dbo, t). Text after a
// part that is neither a dot nor the end makes the whole name the object
// and writes a level-0 line naming the object being parsed.
void GetTriplet(TextView name, Text& firstPart, Text& owner, Text& object, TextView objectName);
// The last part of a dotted name without its quotes or brackets: the
// procedure itself in «[sys].[sp_addtype]».
Text OwnName(TextView name);
int32_t IsTempObject(TextView name, TextView objectName = {});
// The qualifier before the last "." of a column reference, trimmed.
Text GetAlias(TextView columnReference, TextView objectName);
// Removes the quoting the name begins with (every quote or bracket of that
// kind) and the brackets or double quotes of a part after a dot
// («Sim.[Probe]»), an "@" when
// asked, a trailing ";" when asked and a trailing ",", then unmasks the
// name. removed receives how many characters went.
void GetCleanedObjectName(Text& name, size_t& removed, bool dropAt = false, bool dropSemicolon = false);
// Where the first "(" outside brackets and quotes stands, npos when none:
// «dbo.f(@a int)» opens a list, «dbo.[a(b)]» does not.
size_t ListOpening(TextView name);
// The name a definition gives, as written before it: cut before a list in
// parentheses written against it («dbo.f(@a int)» gives dbo.f), then
// cleaned with GetCleanedObjectName. A parenthesis inside brackets or quotes
// belongs to the name: «dbo.[a(b)]» gives dbo.a(b).
Text DefinedObjectName(TextView identifier, bool dropSemicolon);
// Cuts a type text after its last "]" or ")" and unbrackets the type name
// (and a bracketed part after its first dot).
void GetCleanedTypeName(Text& typeText);

}  // namespace fendrake
