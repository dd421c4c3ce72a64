/*
 * Turns what the catalogue reports about one object into T-SQL batches, each closed by GO. Reads
 * made through Skipped drop only their own part on an EngineError; ModuleText is read without it.
 * A table comes in two halves: TableScript creates it with permissions and keys,
 * TableConstraintsScript adds indexes, checks and foreign keys. A foreign key needs its referenced
 * table and key in place, so the second halves belong after TableScript's output for every table
 * involved.
 */
#include "engine/run/online/ObjectScripts.h"

#include "engine/run/online/SqlNames.h"
#include "engine/run/online/SyntheticScripts.h"

namespace fendrake {
namespace {

using platform::TextView;

// GO separates batches only on a line of its own, hence the leading break: a module text may end
// without one.
const Text kGo = U"\r\nGO\r\n";

Text ColumnList(const std::vector<Text>& columns) {
  Text out = U"(";
  for (size_t i = 0; i < columns.size(); ++i) out += (i ? U", " : U"") + Bracketed(columns[i]);
  return out + U")";
}

bool TakesLength(const Text& type) {
  const Text lower = platform::LowerAscii(type);
  return lower == U"char" || lower == U"varchar" || lower == U"nchar" || lower == U"nvarchar" ||
         lower == U"binary" || lower == U"varbinary";
}

Text ColumnDefinition(const CatalogueColumn& column) {
  Text out = U"\t" + Bracketed(column.Name) + U" " + Bracketed(column.Type);
  if (TakesLength(column.Type)) {
    // Three reported lengths stand for max: a varchar with Length "-1" gets " (max)", one with
    // "30" gets " (30)". A decimal with Precision 10 and Scale 2 gets " (10, 2)".
    out += U" (" + (column.Length == U"-1" || column.Length == U"2147483647" || column.Length == U"1073741823"
                        ? Text(U"max")
                        : column.Length) +
           U")";
  } else if (platform::EqualsNoCase(column.Type, U"decimal") || platform::EqualsNoCase(column.Type, U"numeric")) {
    out += U" (" + column.Precision + U", " + column.Scale + U")";
  }
  // CatalogueColumn carries only a flag, so seed and increment are written as 1, 1.
  if (column.Identity) out += U" IDENTITY (1, 1)";
  out += column.Nullable ? U" NULL" : U" NOT NULL";
  if (!column.Default.empty()) out += U" DEFAULT " + column.Default;
  return out;
}

Text KeyStatement(const CatalogueObject& table, const CatalogueKey& key) {
  return U"ALTER TABLE " + Qualified(table.Owner, table.Name) + U" WITH NOCHECK ADD CONSTRAINT " + Bracketed(key.Name) +
         (key.Primary ? U" PRIMARY KEY " : U" UNIQUE ") + (key.Clustered ? U"CLUSTERED " : U"NONCLUSTERED ") +
         ColumnList(key.Columns) + kGo;
}

// The permission goes into the statement unquoted, so only ASCII letters and spaces pass: "VIEW
// DEFINITION" does, "SELECT;" and an empty word do not.
bool IsPermissionWord(const Text& word) {
  if (word.empty()) return false;
  for (char32_t c : word) {
    const char32_t upper = platform::AsciiUpper(c);
    if (!((upper >= U'A' && upper <= U'Z') || c == U' ')) return false;
  }
  return true;
}

}  // namespace

Text PermissionsScript(DatabaseCatalogue& catalogue, const CatalogueObject& object) {
  Text out;
  for (const auto& permission : Skipped([&] { return catalogue.Permissions(object); })) {
    const Text state = platform::EqualsNoCase(permission.State, U"DENY") ? U"DENY " : U"GRANT ";
    // The permission is a word of the server's own list; anything else is
    // not written.
    if (!IsPermissionWord(permission.Permission)) continue;
    out += state + permission.Permission + U" ON " + Qualified(object.Owner, object.Name) + U" TO " +
           Bracketed(permission.Grantee) + kGo;
  }
  return out;
}

Text TableScript(DatabaseCatalogue& catalogue, const CatalogueObject& table) {
  const auto columns = Skipped([&] { return catalogue.Columns(table); });
  Text out = U"CREATE TABLE " + Qualified(table.Owner, table.Name) + U" (\r\n";
  for (size_t i = 0; i < columns.size(); ++i) out += ColumnDefinition(columns[i]) + (i + 1 < columns.size() ? U" ,\r\n" : U"\r\n");
  out += U")" + kGo;
  out += PermissionsScript(catalogue, table);
  for (const auto& key : Skipped([&] { return catalogue.Keys(table); })) out += KeyStatement(table, key);
  return out;
}

Text IndexesScript(DatabaseCatalogue& catalogue, const CatalogueObject& object) {
  // Indexes may also report the index behind a key, which KeyStatement already creates. With key
  // PK_A and indexes PK_A and IX_B, only IX_B is written. If reading the keys fails, nothing is
  // filtered out.
  const auto keys = Skipped([&] { return catalogue.Keys(object); });
  Text out;
  for (const auto& index : Skipped([&] { return catalogue.Indexes(object); })) {
    bool isKey = false;
    for (const auto& key : keys) isKey = isKey || key.Name == index.Name;
    if (isKey) continue;
    out += Text(U"CREATE ") + (index.Unique ? U"UNIQUE " : U"") + (index.Clustered ? U"CLUSTERED " : U"") +
           U"INDEX " + Bracketed(index.Name) + U" ON " + Qualified(object.Owner, object.Name) + U" " +
           ColumnList(index.Columns) + kGo;
  }
  return out;
}

Text TableConstraintsScript(DatabaseCatalogue& catalogue, const CatalogueObject& table) {
  Text out = IndexesScript(catalogue, table);
  const Text target = U"ALTER TABLE " + Qualified(table.Owner, table.Name) + U" ADD CONSTRAINT ";
  for (const auto& check : Skipped([&] { return catalogue.Checks(table); })) {
    // No parentheses are added, so Definition must bring the ones CHECK requires.
    out += target + Bracketed(check.Name) + U" CHECK " + check.Definition + kGo;
  }
  for (const auto& key : Skipped([&] { return catalogue.ForeignKeys(table); })) {
    out += target + Bracketed(key.Name) + U" FOREIGN KEY " + ColumnList(key.Columns) + U" REFERENCES " +
           Qualified(key.ReferencedOwner, key.ReferencedTable) + U" " + ColumnList(key.ReferencedColumns) + kGo;
  }
  return out;
}

// The GO between the two parts matters: without it the GRANT and DENY lines would become part of a
// procedure's body. An encrypted module gives an empty text, leaving GO and the permissions. A
// failing ModuleText passes its error to the caller.
Text ModuleScript(DatabaseCatalogue& catalogue, const CatalogueObject& object) {
  return catalogue.ModuleText(object) + kGo + PermissionsScript(catalogue, object);
}

// The base type and the NULL word are string arguments of sp_addtype, not syntax, so "varchar(11)"
// is quoted whole.
Text TypeScript(const CatalogueObject& type) {
  return U"exec sp_addtype " + NString(type.Name) + U", " + NString(type.BaseType) + U", " +
         NString(type.Nullable ? U"NULL" : U"NOT NULL") + kGo;
}

Text RoleScript(const CatalogueObject& role, const std::vector<CatalogueMember>& members) {
  Text out = U"exec sp_addrole " + NString(role.Name) + kGo;
  for (const auto& member : members) {
    // The list may hold members of other roles; the exact, case-sensitive name match picks this
    // one's.
    if (member.Role == role.Name) out += U"exec sp_addrolemember " + NString(role.Name) + U", " + NString(member.Member) + kGo;
  }
  return out;
}

Text UserScript(const CatalogueObject& user) { return U"exec sp_grantdbaccess " + NString(user.Name) + kGo; }

Text LoginScript(const CatalogueObject& login) { return U"exec sp_grantlogin " + NString(login.Name) + kGo; }

}  // namespace fendrake
