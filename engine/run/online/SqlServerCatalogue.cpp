/*
 * Reads a live SQL Server database by sending catalogue queries and system procedures through one
 * QueryRunner and turning the rows into plain Catalogue structs. HasDatabase has to succeed first,
 * because its "use" statement moves the connection into the database that the later queries read.
 * Objects then lists one kind, and the name and owner of its results are what the per-object
 * methods pass back to the server. Where the dialects differ, a 2005 flag picks one of two query
 * texts that share their column names, so the code reading the rows needs no second branch.
 */
#include "engine/run/online/SqlServerCatalogue.h"

#include <map>

#include "engine/run/online/SqlNames.h"

namespace fendrake {
namespace {

using platform::QueryRow;
using platform::QueryRows;
using platform::T;

// Only "1", with blanks around it ignored, counts as true; an empty text reads as false.
bool Flag(const Text& value) { return platform::TrimBlanks(value) == U"1"; }

// A count the catalogue reports; anything but digits reads as 0.
long long Number(const Text& value) {
  long long n = 0;
  for (char32_t c : value) {
    // The size test comes before the multiplication, so n can grow to at most 10,000,000,009 and
    // one more digit returns 0 instead of overflowing. A blank is not a digit either, which is why
    // the caller trims first.
    if (c < U'0' || c > U'9' || n > 1'000'000'000) return 0;
    n = n * 10 + (c - U'0');
  }
  return n;
}

// Each pair of texts must return the same column names, since ObjectOf reads fields by name
// without knowing the dialect. "order by 2, 1" sorts by owner and then name, so the objects come
// in a stable order.
const char* ObjectsQuery(CatalogueKind kind, bool mode2005) {
  switch (kind) {
    case CatalogueKind::Table:
      return mode2005 ? "select o.name, schema_name(o.schema_id) as owner, 0 as encrypted from sys.objects o "
                        "where o.type = 'U' and o.is_ms_shipped = 0 order by 2, 1"
                      : "select o.name, u.name as owner, 0 as encrypted from dbo.sysobjects o join dbo.sysusers u "
                        "on u.uid = o.uid where o.xtype = 'U' and objectproperty(o.id, 'IsMSShipped') = 0 order by 2, 1";
    case CatalogueKind::View:
      return mode2005 ? "select o.name, schema_name(o.schema_id) as owner, objectproperty(o.object_id, 'IsEncrypted') "
                        "as encrypted from sys.objects o where o.type = 'V' and o.is_ms_shipped = 0 order by 2, 1"
                      : "select o.name, u.name as owner, objectproperty(o.id, 'IsEncrypted') as encrypted from "
                        "dbo.sysobjects o join dbo.sysusers u on u.uid = o.uid where o.xtype = 'V' and "
                        "objectproperty(o.id, 'IsMSShipped') = 0 order by 2, 1";
    case CatalogueKind::Procedure:
      return mode2005 ? "select o.name, schema_name(o.schema_id) as owner, objectproperty(o.object_id, 'IsEncrypted') "
                        "as encrypted from sys.objects o where o.type = 'P' and o.is_ms_shipped = 0 order by 2, 1"
                      : "select o.name, u.name as owner, objectproperty(o.id, 'IsEncrypted') as encrypted from "
                        "dbo.sysobjects o join dbo.sysusers u on u.uid = o.uid where o.xtype = 'P' and "
                        "objectproperty(o.id, 'IsMSShipped') = 0 order by 2, 1";
    // The functype numbers are made up here and decoded in ObjectOf: 3 for inline (IF), 2 for
    // multi-statement (TF) and 1 for scalar. Change both places together.
    case CatalogueKind::Function:
      return mode2005 ? "select o.name, schema_name(o.schema_id) as owner, objectproperty(o.object_id, 'IsEncrypted') "
                        "as encrypted, case o.type when 'IF' then 3 when 'TF' then 2 else 1 end as functype from "
                        "sys.objects o where o.type in ('FN', 'IF', 'TF') and o.is_ms_shipped = 0 order by 2, 1"
                      : "select o.name, u.name as owner, objectproperty(o.id, 'IsEncrypted') as encrypted, case "
                        "o.xtype when 'IF' then 3 when 'TF' then 2 else 1 end as functype from dbo.sysobjects o join "
                        "dbo.sysusers u on u.uid = o.uid where o.xtype in ('FN', 'IF', 'TF') and "
                        "objectproperty(o.id, 'IsMSShipped') = 0 order by 2, 1";
    // The shipped-object test is on the parent p, not on the trigger itself, and the sort puts the
    // triggers of one parent next to each other: parent owner, parent name, then the trigger's own
    // owner and name.
    case CatalogueKind::Trigger:
      return mode2005
                 ? "select o.name, schema_name(o.schema_id) as owner, objectproperty(o.object_id, 'IsEncrypted') as "
                   "encrypted, p.name as parent_name, schema_name(p.schema_id) as parent_owner, "
                   "objectproperty(o.object_id, 'ExecIsAfterTrigger') as is_after, objectproperty(o.object_id, "
                   "'ExecIsInsteadOfTrigger') as is_instead, objectproperty(o.object_id, 'ExecIsInsertTrigger') as "
                   "on_insert, objectproperty(o.object_id, 'ExecIsUpdateTrigger') as on_update, "
                   "objectproperty(o.object_id, 'ExecIsDeleteTrigger') as on_delete from sys.objects o join "
                   "sys.objects p on p.object_id = o.parent_object_id where o.type = 'TR' and p.is_ms_shipped = 0 "
                   "order by 5, 4, 2, 1"
                 : "select o.name, u.name as owner, objectproperty(o.id, 'IsEncrypted') as encrypted, p.name as "
                   "parent_name, pu.name as parent_owner, objectproperty(o.id, 'ExecIsAfterTrigger') as is_after, "
                   "objectproperty(o.id, 'ExecIsInsteadOfTrigger') as is_instead, objectproperty(o.id, "
                   "'ExecIsInsertTrigger') as on_insert, objectproperty(o.id, 'ExecIsUpdateTrigger') as on_update, "
                   "objectproperty(o.id, 'ExecIsDeleteTrigger') as on_delete from dbo.sysobjects o join "
                   "dbo.sysusers u on u.uid = o.uid join dbo.sysobjects p on p.id = o.parent_obj join dbo.sysusers "
                   "pu on pu.uid = p.uid where o.xtype = 'TR' and objectproperty(p.id, 'IsMSShipped') = 0 order by "
                   "5, 4, 2, 1";
    // The length is in bytes in both dialects; ObjectOf turns it into the type's own count. In the
    // 2000 form, xusertype above 256 leaves out the built-in types, the last of which, sysname,
    // has 256.
    case CatalogueKind::Type:
      return mode2005 ? "select t.name, schema_name(t.schema_id) as owner, type_name(t.system_type_id) as base_type, "
                        "t.max_length as length, t.is_nullable as nullable from sys.types t where t.is_user_defined = "
                        "1 order by 2, 1"
                      : "select t.name, u.name as owner, type_name(t.xtype) as base_type, t.length, t.allownulls as "
                        "nullable from dbo.systypes t join dbo.sysusers u on u.uid = t.uid where t.xusertype > 256 "
                        "order by 2, 1";
    // Both forms leave out public and the fixed roles, which exist in every database and need no
    // create statement. The 2000 form does it by range: public has gid 0 and the fixed roles start
    // at 16384.
    case CatalogueKind::Role:
      return mode2005 ? "select name, '' as owner from sys.database_principals where type = 'R' and is_fixed_role = 0 "
                        "and name <> 'public' order by 1"
                      : "select name, '' as owner from dbo.sysusers where issqlrole = 1 and gid between 1 and 16383 "
                        "order by 1";
    // Principals 1 to 4 are the built-in dbo, guest, INFORMATION_SCHEMA and sys. The 2000 form
    // skips dbo and guest by uid and relies on hasdbaccess for the rest.
    case CatalogueKind::User:
      return mode2005 ? "select name, '' as owner from sys.database_principals where type in ('S', 'U', 'G') and "
                        "principal_id > 4 order by 1"
                      : "select name, '' as owner from dbo.sysusers where (issqluser = 1 or isntname = 1) and uid > 2 "
                        "and hasdbaccess = 1 order by 1";
    case CatalogueKind::Login:
      return mode2005 ? "select name, '' as owner from sys.server_principals where type in ('S', 'U', 'G') order by 1"
                      : "select name, '' as owner from master.dbo.syslogins order by 1";
  }
  return "";
}

// Fills the common fields from any row and the others only for the kind whose query selects them;
// fields of other kinds keep their defaults.
CatalogueObject ObjectOf(CatalogueKind kind, const QueryRow& row) {
  CatalogueObject object;
  object.Name = row.Field(U"name");
  object.Owner = row.Field(U"owner");
  // Type, role, user and login queries select no encrypted column, so the field is read only when
  // the row has it.
  if (row.Has(U"encrypted")) object.Encrypted = Flag(row.Field(U"encrypted"));
  if (kind == CatalogueKind::Function) {
    const Text type = platform::TrimBlanks(row.Field(U"functype"));
    // Anything other than 3 or 2 falls to Scalar, matching the else branch of the query's case
    // expression.
    object.Function = type == U"3" ? FunctionKind::Inline : type == U"2" ? FunctionKind::MultiStatement
                                                                          : FunctionKind::Scalar;
  } else if (kind == CatalogueKind::Trigger) {
    object.ParentName = row.Field(U"parent_name");
    object.ParentOwner = row.Field(U"parent_owner");
    object.AfterTrigger = Flag(row.Field(U"is_after"));
    object.InsteadOfTrigger = Flag(row.Field(U"is_instead"));
    object.OnInsert = Flag(row.Field(U"on_insert"));
    object.OnUpdate = Flag(row.Field(U"on_update"));
    object.OnDelete = Flag(row.Field(U"on_delete"));
  } else if (kind == CatalogueKind::Type) {
    object.BaseType = row.Field(U"base_type");
    const Text length = platform::TrimBlanks(row.Field(U"length"));
    const Text lower = platform::LowerAscii(object.BaseType);
    // Only these types get a length in brackets; an int stays "int". A reported length of 20 makes
    // "varchar(20)" here but "nvarchar(10)" in the branch below.
    if (lower == U"char" || lower == U"varchar" || lower == U"binary" || lower == U"varbinary") {
      object.BaseType += U"(" + length + U")";
    } else if (lower == U"nchar" || lower == U"nvarchar") {
      // The catalogue counts bytes; the type counts characters.
      object.BaseType += U"(" + platform::ToText(Number(length) / 2) + U")";
    }
    object.Nullable = Flag(row.Field(U"nullable"));
  }
  return object;
}

// sp_columns reports an identity column's type as "int identity".
CatalogueColumn ColumnOf(const QueryRow& row) {
  CatalogueColumn column;
  column.Name = row.Field(U"COLUMN_NAME");
  column.Type = row.Field(U"TYPE_NAME");
  constexpr platform::TextView kIdentity = U" identity";
  // The size must be strictly greater, so a type name is always left after the cut. "int identity"
  // has 12 characters and the suffix 9, which leaves "int" and sets Identity.
  if (column.Type.size() > kIdentity.size() &&
      platform::EqualsNoCase(platform::TextView(column.Type).substr(column.Type.size() - kIdentity.size()), kIdentity)) {
    column.Type.resize(column.Type.size() - kIdentity.size());
    column.Identity = true;
  }
  column.Precision = row.Field(U"PRECISION");
  // For character types sp_columns gives PRECISION in characters and LENGTH in bytes: an
  // nvarchar(50) column reports 50 and 100. Taking the precision gives the number that belongs in
  // the declaration.
  column.Length = column.Precision;
  column.Scale = row.Field(U"SCALE");
  // Only an explicit 0 makes the column NOT NULL; an empty or unknown value leaves it nullable.
  column.Nullable = platform::TrimBlanks(row.Field(U"NULLABLE")) != U"0";
  column.Default = row.Has(U"COLUMN_DEF") ? row.Field(U"COLUMN_DEF") : Text();
  return column;
}

// Placeholders are filled by position, so every query given this pair must have its name
// placeholder before its owner placeholder.
platform::QueryParameters NameAndOwner(const CatalogueObject& object) { return {object.Name, object.Owner}; }

}  // namespace

// Only stores the runner and the database name; nothing is sent to the server until a method runs.
SqlServerCatalogue::SqlServerCatalogue(QueryRunner runner, Text database)
    : runner_(std::move(runner)), database_(std::move(database)) {}

// The values travel beside the SQL text as parameters, so names from the catalogue need no quoting
// here.
QueryRows SqlServerCatalogue::Run(const char* sql, const platform::QueryParameters& parameters) {
  return runner_(T(sql), parameters);
}

// The look-up names master in full and so works from whichever database is current. A "use"
// statement takes no parameter for its database, hence the bracketed name there. When the database
// is not found, the connection stays where it was.
bool SqlServerCatalogue::HasDatabase() {
  if (Run("select name from master.dbo.sysdatabases where name = ?", {database_}).empty()) return false;
  // The connection starts in the login's default database.
  runner_(U"use " + Bracketed(database_), {});
  return true;
}

// Gives an empty text when no row comes back; ServerModeOf would log that and answer 2000 mode.
Text SqlServerCatalogue::Version() {
  const QueryRows rows = Run("select ver=@@version");
  return rows.empty() ? Text() : rows.front().Field(U"ver");
}

std::vector<CatalogueObject> SqlServerCatalogue::Objects(CatalogueKind kind) {
  std::vector<CatalogueObject> objects;
  for (const auto& row : Run(ObjectsQuery(kind, mode2005_))) objects.push_back(ObjectOf(kind, row));
  return objects;
}

Text SqlServerCatalogue::ModuleText(const CatalogueObject& object) {
  // The 2000 catalogue keeps a long definition in rows of 4,000 characters.
  const QueryRows rows =
      Run(mode2005_ ? "select m.definition as text from sys.sql_modules m join sys.objects o on o.object_id = "
                      "m.object_id where o.name = ? and schema_name(o.schema_id) = ?"
                    : "select c.text from dbo.syscomments c join dbo.sysobjects o on o.id = c.id join dbo.sysusers u "
                      "on u.uid = o.uid where o.name = ? and u.name = ? order by c.colid",
          NameAndOwner(object));
  // The pieces are joined with nothing between them, because a definition can be split in the
  // middle of a word. The order by colid in the 2000 query keeps them in sequence; the 2005 query
  // returns the definition in one row. No row gives an empty text.
  Text text;
  for (const auto& row : rows) text += row.Field(U"text");
  return text;
}

std::vector<CatalogueColumn> SqlServerCatalogue::Columns(const CatalogueObject& object) {
  std::vector<CatalogueColumn> columns;
  for (const auto& row : Run("exec sp_columns @table_name = ?, @table_owner = ?", NameAndOwner(object))) {
    columns.push_back(ColumnOf(row));
  }
  return columns;
}

std::vector<CatalogueParameter> SqlServerCatalogue::Parameters(const CatalogueObject& object) {
  std::vector<CatalogueParameter> parameters;
  for (const auto& row :
       Run("exec sp_sproc_columns @procedure_name = ?, @procedure_owner = ?", NameAndOwner(object))) {
    // 1 input, 2 input and output; 3 result column, 5 return value.
    const Text use = platform::TrimBlanks(row.Field(U"COLUMN_TYPE"));
    if (use != U"1" && use != U"2") continue;
    // T-SQL OUTPUT parameters are reported as input and output, so code 2 is what sets the last
    // member.
    parameters.push_back({row.Field(U"COLUMN_NAME"), row.Field(U"TYPE_NAME"), row.Field(U"PRECISION"), use == U"2"});
  }
  return parameters;
}

// Describes what a function returns. A scalar function yields its return value as one entry
// without a name; the other kinds return a table, so their result columns are read like a table's.
// It depends on object.Function, which ObjectOf sets from functype.
std::vector<CatalogueParameter> SqlServerCatalogue::Outputs(const CatalogueObject& object) {
  std::vector<CatalogueParameter> outputs;
  if (object.Function == FunctionKind::Scalar) {
    for (const auto& row :
         Run("exec sp_sproc_columns @procedure_name = ?, @procedure_owner = ?", NameAndOwner(object))) {
      if (platform::TrimBlanks(row.Field(U"COLUMN_TYPE")) == U"5") {
        outputs.push_back({Text(), row.Field(U"TYPE_NAME"), row.Field(U"PRECISION"), true});
      }
    }
    return outputs;
  }
  for (const auto& column : Columns(object)) outputs.push_back({column.Name, column.Type, column.Length, true});
  return outputs;
}

std::vector<CatalogueKey> SqlServerCatalogue::Keys(const CatalogueObject& object) {
  std::vector<CatalogueKey> keys;
  for (const auto& row : Run("exec sp_pkeys @table_name = ?, @table_owner = ?", NameAndOwner(object))) {
    // sp_pkeys returns one row per key column: the first row creates the key and every row, the
    // first included, adds its column. A table without a primary key therefore gives no entry.
    if (keys.empty()) keys.push_back({row.Field(U"PK_NAME"), true, true, false, {}});
    keys.front().Columns.push_back(row.Field(U"COLUMN_NAME"));
  }
  // The primary key's clustering and the unique keys come from the index
  // list: a unique index named like a key constraint.
  for (auto& index : Indexes(object)) {
    // sp_pkeys does not tell whether the key is clustered. SQL Server gives the index behind a
    // primary key the constraint's name, so the match by name finds it; the empty test must come
    // first, as front() needs an element.
    if (!keys.empty() && index.Name == keys.front().Name) keys.front().Clustered = index.Clustered;
  }
  return keys;
}

// Groups the rows of sp_statistics, one per index column, into one entry per index, in the order
// the names first appear. Indexes that back a key are included, which Keys depends on, so a caller
// wanting only plain indexes has to filter them out.
std::vector<CatalogueKey> SqlServerCatalogue::Indexes(const CatalogueObject& object) {
  std::vector<CatalogueKey> indexes;
  std::map<Text, size_t> byName;
  for (const auto& row : Run("exec sp_statistics @table_name = ?, @table_owner = ?", NameAndOwner(object))) {
    const Text name = row.Field(U"INDEX_NAME");
    if (name.empty()) continue;  // the table's own statistics row
    // The map holds positions rather than pointers, because push_back may move the elements.
    // indexes.size() is read before the push and so is the place the new entry will take; for a
    // name already seen, emplace changes nothing and returns the old position.
    auto [it, added] = byName.emplace(name, indexes.size());
    if (added) {
      CatalogueKey index;
      index.Name = name;
      index.Unique = platform::TrimBlanks(row.Field(U"NON_UNIQUE")) == U"0";
      index.Clustered = platform::TrimBlanks(row.Field(U"TYPE")) == U"1";
      indexes.push_back(std::move(index));
    }
    indexes[it->second].Columns.push_back(row.Field(U"COLUMN_NAME"));
  }
  return indexes;
}

// object_id takes owner and name as a single text, so this passes the qualified, bracketed name as
// one parameter instead of the usual pair.
std::vector<CatalogueCheck> SqlServerCatalogue::Checks(const CatalogueObject& object) {
  std::vector<CatalogueCheck> checks;
  const QueryRows rows =
      Run(mode2005_ ? "select name, definition from sys.check_constraints where parent_object_id = object_id(?) "
                      "order by name"
                    : "select o.name, c.text as definition from dbo.sysobjects o join dbo.syscomments c on c.id = "
                      "o.id where o.xtype = 'C' and o.parent_obj = object_id(?) order by o.name, c.colid",
          {Qualified(object.Owner, object.Name)});
  for (const auto& row : rows) {
    // In the 2000 catalogue a long check spans several rows. Only the last entry is compared,
    // which works because the query sorts by name and then colid; without that order a definition
    // would be split or scrambled.
    if (!checks.empty() && checks.back().Name == row.Field(U"name")) {
      checks.back().Definition += row.Field(U"definition");
    } else {
      checks.push_back({row.Field(U"name"), row.Field(U"definition")});
    }
  }
  return checks;
}

// sp_fkeys returns one row per column pair. Both column lists grow together, so Columns[i] always
// refers to ReferencedColumns[i]; a key over two columns ends with two entries in each. Grouping
// through the map holds even when rows of different keys alternate.
std::vector<CatalogueForeignKey> SqlServerCatalogue::ForeignKeys(const CatalogueObject& object) {
  std::vector<CatalogueForeignKey> keys;
  std::map<Text, size_t> byName;
  for (const auto& row : Run("exec sp_fkeys @fktable_name = ?, @fktable_owner = ?", NameAndOwner(object))) {
    auto [it, added] = byName.emplace(row.Field(U"FK_NAME"), keys.size());
    if (added) {
      keys.push_back({row.Field(U"FK_NAME"), {}, row.Field(U"PKTABLE_OWNER"), row.Field(U"PKTABLE_NAME"), {}});
    }
    keys[it->second].Columns.push_back(row.Field(U"FKCOLUMN_NAME"));
    keys[it->second].ReferencedColumns.push_back(row.Field(U"PKCOLUMN_NAME"));
  }
  return keys;
}

std::vector<CataloguePermission> SqlServerCatalogue::Permissions(const CatalogueObject& object) {
  std::vector<CataloguePermission> permissions;
  for (const auto& row : Run("exec sp_helprotect @name = ?", {Qualified(object.Owner, object.Name)})) {
    // The type and action are trimmed and uppercased, so "Grant" padded with blanks becomes
    // "GRANT". The grantee is a name and keeps its spelling.
    permissions.push_back({platform::UpperAscii(platform::TrimBlanks(row.Field(U"ProtectType"))),
                           platform::UpperAscii(platform::TrimBlanks(row.Field(U"Action"))), row.Field(U"Grantee")});
  }
  return permissions;
}

// Lists the objects this one refers to: sysdepends holds the referring object in id and the other
// in depid. The dialect comes from the argument, not from mode2005_. "distinct" is needed because
// sysdepends can hold a row for each column used.
std::vector<CatalogueDependency> SqlServerCatalogue::Dependencies(const CatalogueObject& object, bool mode2005) {
  std::vector<CatalogueDependency> dependencies;
  const QueryRows rows =
      Run(mode2005 ? "select distinct o2.xtype as objtype, o2.name as objname, s.name as schmea_name from "
                     "sys.sysdepends d join sys.sysobjects o on o.id = d.id join sys.sysobjects o2 on o2.id = "
                     "d.depid join sys.schemas s on s.schema_id = o2.uid join sys.schemas os on os.schema_id = "
                     "o.uid where o.name = ? and os.name = ?"
                   : "select distinct o2.xtype as objtype, o2.name as objname, u.name as schmea_name from "
                     "dbo.sysdepends d join dbo.sysobjects o on o.id = d.id join dbo.sysobjects o2 on o2.id = "
                     "d.depid join dbo.sysusers u on u.uid = o2.uid join dbo.sysusers ou on ou.uid = o.uid where "
                     "o.name = ? and ou.name = ?",
          NameAndOwner(object));
  for (const auto& row : rows) {
    // The alias schmea_name is spelled this way in both queries too; the three places must change
    // together.
    dependencies.push_back({row.Field(U"objtype"), row.Field(U"objname"), row.Field(U"schmea_name")});
  }
  return dependencies;
}

std::vector<CatalogueProperty> SqlServerCatalogue::ExtendedProperties(const Text& owner, const Text& level1Type,
                                                                      const Text& name, const Text& partType,
                                                                      const Text& partName) {
  std::vector<CatalogueProperty> properties;
  // The order follows the function's arguments after 'USER': owner, level 1 type and name, level 2
  // type and name. An empty part is sent as NULL, since an empty text would be looked up as a
  // literal name. Without a part type the properties are the object's own.
  const platform::QueryParameters parameters = {
      owner, level1Type, name, partType.empty() ? std::nullopt : std::optional<Text>(partType),
      partName.empty() ? std::nullopt : std::optional<Text>(partName)};
  // The leading NULL asks for properties of any name. The stored value is a sql_variant, and the
  // conversion gives it as text of at most 4,000 characters.
  for (const auto& row : Run("select objtype, objname, name, convert(nvarchar(4000), value) as value from "
                             "::fn_listextendedproperty(NULL, 'USER', ?, ?, ?, ?, ?)",
                             parameters)) {
    properties.push_back({row.Field(U"name"), row.Field(U"value"), row.Field(U"objtype"), row.Field(U"objname")});
  }
  return properties;
}

// These texts read sys.extended_properties, which SQL Server 2000 does not have, so they suit 2005
// mode only; ExtendedProperties uses a function that both know. In class 1, minor_id 0 means the
// object itself and any other value one of its columns, while parent_obj separates free-standing
// objects from those belonging to another.
const char* SqlServerCatalogue::PropertyQueryText(PropertyQuery query) {
  switch (query) {
    case PropertyQuery::Types:
      return "select  st.name as type_name, ep.name as prop_name, ep.value from sys.extended_properties as ep join "
             "sys.systypes st on (ep.major_id = st.usertype )  where ep.class = 6";
    case PropertyQuery::Objects:
      return "select s.name as schema_name, so.name as obj_name, so.xtype, ep.name as prop_name, ep.value from "
             "sys.extended_properties as ep join sys.sysobjects so on (ep.major_id = so.id ) join sys.schemas s on ( "
             "so.uid = s.schema_id ) where ep.class = 1 and so.parent_obj = 0 and ep.minor_id = 0";
    case PropertyQuery::DependentObjects:
      return "select s.name as dep_schema, so.name as dep_name, so.xtype as dep_type, s2.name as base_schema, "
             "so2.name as base_name, so2.xtype as base_type, ep.name as prop_name, ep.value from "
             "sys.extended_properties as ep join sys.sysobjects so on (ep.major_id = so.id ) join sys.schemas s on ( "
             "so.uid = s.schema_id ) join sys.sysobjects so2 on (so2.id = so.parent_obj) join sys.schemas s2 on ( "
             "so2.uid = s2.schema_id ) where ep.class = 1 and so.parent_obj <> 0 ";
    case PropertyQuery::Columns:
      return "select sc.name as col_name, s.name as schema_name, so.name as obj_name, so.xtype, ep.name as "
             "prop_name, ep.value from sys.extended_properties as ep join sys.sysobjects so on (ep.major_id = so.id "
             ") join sys.schemas s on ( so.uid = s.schema_id ) join sys.syscolumns sc on (sc.id = ep.major_id and "
             "sc.colorder = ep.minor_id )where ep.class = 1 and so.parent_obj = 0 and ep.minor_id <> 0 ";
    case PropertyQuery::Parameters:
      return "select sc.name as param_name, s.name as schema_name, so.name as obj_name, so.xtype, ep.name as "
             "prop_name, ep.value from sys.extended_properties as ep join sys.sysobjects so on (ep.major_id = so.id "
             ") join sys.schemas s on ( so.uid = s.schema_id ) join sys.syscolumns sc on (sc.id = ep.major_id and "
             "sc.colorder = ep.minor_id )where ep.class = 2 and so.parent_obj = 0 and ep.minor_id <> 0 ";
    case PropertyQuery::Indexes:
      // The condition after "--" is an SQL comment, so this query does not filter on parent_obj,
      // and anything appended to the same line would be ignored as well.
      return "select si.name as index_name, s.name as schema_name, so.name as obj_name, so.xtype, ep.name as "
             "prop_name, ep.value from sys.extended_properties as ep join sys.sysobjects so on (ep.major_id = so.id "
             ") join sys.schemas s on ( so.uid = s.schema_id ) join sys.sysindexes si on (si.id = ep.major_id and "
             "si.indid=ep.minor_id) where ep.class = 7 --and so.parent_obj = 0  ";
  }
  return "";
}

// The rows go back as they are, and the column aliases differ from query to query, so the caller
// has to read them by the names used in the matching text.
QueryRows SqlServerCatalogue::PropertyRows(PropertyQuery query) { return Run(PropertyQueryText(query)); }

std::vector<CatalogueMember> SqlServerCatalogue::RoleMembers() {
  std::vector<CatalogueMember> members;
  // Without a role name the procedure covers all database roles. Each row is one pair of role and
  // member, so a user in two roles appears twice and a role without members not at all.
  for (const auto& row : Run("exec sp_helprolemember")) {
    members.push_back({row.Field(U"DbRole"), row.Field(U"MemberName")});
  }
  return members;
}

}  // namespace fendrake
