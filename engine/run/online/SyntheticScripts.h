#pragma once
// The server keeps no readable source of an object created with
// encryption. For such a view, procedure, function or trigger the exporter
// writes a synthetic definition from the catalogue instead: its header
// declared "with encryption" and one made-up statement per object it
// depends on, shaped so that the parsers record the calls, data sources and
// function uses. Extended properties become sp_addextendedproperty calls:
// inside each file for a 2000 server, in "xprops.sql" for a 2005 server.
#include "engine/run/online/DatabaseCatalogue.h"
#include "engine/run/online/ServerVersion.h"

namespace fendrake {

inline constexpr platform::TextView kCrLf = U"\r\n";

// One line per dependency ("exec [o].[p]", "select @v='a' from [o].[t]",
// "select @v=[o].[f]()"), joined with CR LF.
Text GetDependencyScript(DatabaseCatalogue& catalogue, const CatalogueObject& object, bool mode2005);

Text EncryptedViewScript(DatabaseCatalogue& catalogue, const CatalogueObject& view, bool mode2005);
Text EncryptedProcedureScript(DatabaseCatalogue& catalogue, const CatalogueObject& procedure, bool mode2005);
Text EncryptedFunctionScript(DatabaseCatalogue& catalogue, const CatalogueObject& function, bool mode2005);
// The trigger's parent is named in the trigger (ParentOwner, ParentName).
Text GetEncryptedTriggerScript(DatabaseCatalogue& catalogue, const CatalogueObject& trigger, bool mode2005);

// 2000 mode: the properties of an object ("VIEW", "PROCEDURE", "FUNCTION",
// "TABLE") and of its parameters, columns and constraints; for a trigger
// (given), its own under its parent.
Text GetExtendedPropertyScript(DatabaseCatalogue& catalogue, const CatalogueObject& object, const Text& level1Type,
                               const CatalogueObject* trigger);

// 2005 mode: every property of the database as one statement and a "go"
// line each, the text of "xprops.sql".
Text ExtendedPropertiesScript(DatabaseCatalogue& catalogue);
// Writes that text to path (created anew); false when it cannot be written.
bool WriteExtendedProperties(DatabaseCatalogue& catalogue, const Text& path);

// The property-statement type word of an object type code ("P" gives
// "PROCEDURE" ...); empty for a code it does not know.
Text PropertyTypeOf(const Text& typeCode);

}  // namespace fendrake
