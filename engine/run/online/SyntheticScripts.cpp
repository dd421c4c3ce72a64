/*
 * Builds SQL text from nothing but catalogue answers: made-up definitions for encrypted modules
 * and sp_addextendedproperty statements. The four definition functions share one pattern: log the
 * encryption, build a header from columns, parameters or trigger events, then put the lines of
 * GetDependencyScript where the body belongs. Properties take two routes:
 * GetExtendedPropertyScript asks for one object at a time, while ExtendedPropertiesScript walks
 * database-wide queries and lets PropertyTarget finish each statement. No state is kept between
 * calls.
 */
#include "engine/run/online/SyntheticScripts.h"

#include <set>

#include "engine/run/online/SqlNames.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake {
namespace {

using platform::T;
using platform::TextView;

// The separator goes between parts only, so an empty list gives an empty text and a single part
// comes back unchanged.
Text Joined(const std::vector<Text>& parts, TextView separator) {
  Text out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// The types whose length is written in brackets after the name; int, varbinary and the rest go out
// as the bare name. Case and surrounding blanks do not matter, so " NVarChar " counts.
bool IsCharacterType(const Text& type) {
  const Text lower = platform::LowerAscii(platform::TrimBlanks(type));
  return lower == U"nvarchar" || lower == U"nchar" || lower == U"char" || lower == U"varchar";
}

void LogEncrypted(const char* kind, const CatalogueObject& object) {
  WriteLog(T(kind) + T(" [") + object.Owner + T("].[") + object.Name + T("]  is encrypted.  Limited data will be output."),
           0);
}

// "@a int, @b VarChar(50) output" from the parameters.
Text ParameterList(const std::vector<CatalogueParameter>& parameters, bool withOutput) {
  std::vector<Text> parts;
  for (const auto& parameter : parameters) {
    // A function's list leaves out nameless entries, which would otherwise put a bare type between
    // the commas.
    if (!withOutput && parameter.Name.empty()) continue;
    Text part = parameter.Name + U" " + parameter.Type;
    if (IsCharacterType(parameter.Type)) part += U"(" + parameter.Length + U")";
    if (withOutput && parameter.Output) part += U" output";
    parts.push_back(std::move(part));
  }
  // An empty list still gives "()", because a create function header needs its brackets even
  // without parameters.
  return parts.empty() ? Text(U"()") : U" (" + Joined(parts, U", ") + U" )";
}

// Ends right after the object's name, without a line break, so that a caller can append ",
// 'COLUMN', N'Id'" and so move the property from the object to one of its parts. level1Type is set
// between plain quotes without doubling, so it has to be a fixed word such as TABLE, not text from
// the database.
Text PropertyStatement(const CatalogueProperty& property, const Text& owner, const Text& level1Type,
                       const Text& name) {
  return U"exec sp_addextendedproperty " + NString(property.Name) + U", " + NString(property.Value) +
         U",  'USER', " + NString(owner) + U", '" + level1Type + U"', " + NString(name);
}

// The last statement gets its CR LF too, so two blocks can be put together directly, and an empty
// list adds no blank line.
Text PropertyBlock(const std::vector<Text>& statements) {
  return statements.empty() ? Text() : Joined(statements, kCrLf) + Text(kCrLf);
}

// The key columns of a multi-statement function's result, by column name.
std::vector<std::pair<Text, Text>> KeyColumns(DatabaseCatalogue& catalogue, const CatalogueObject& function) {
  std::vector<std::pair<Text, Text>> keys;
  try {
    // Keys is called before the first turn of the loop, so when it fails the list is still empty
    // and the function is scripted without a key.
    for (const auto& key : catalogue.Keys(function)) {
      if (!key.Primary) continue;
      // One pair per key column, each with the key's name: PK_f over A and B gives (A, PK_f) and
      // (B, PK_f).
      for (const auto& column : key.Columns) keys.emplace_back(column, key.Name);
    }
  } catch (const EngineError&) {
    WriteLog(T("Error processing keys on object:[") + function.Owner + T("].[") + function.Name + T("]"), 0);
  }
  return keys;
}

Text ResultColumns(DatabaseCatalogue& catalogue, const CatalogueObject& function) {
  const auto keys = KeyColumns(catalogue, function);
  std::vector<Text> parts;
  for (const auto& column : Skipped([&] { return catalogue.Columns(function); })) {
    Text part = Bracketed(column.Name) + U" " + column.Type;
    // A result column carries its character length in Precision, whereas a parameter carries it in
    // Length.
    if (IsCharacterType(column.Type)) part += U"(" + column.Precision + U")";
    if (!column.Nullable) part += U" not null ";
    // Column Id of type int, not nullable and in key PK_f, becomes "[Id] int not null  constraint
    // [PK_f] primary key ". The break keeps a column to one constraint clause when it is listed
    // more than once.
    for (const auto& [name, key] : keys) {
      if (name == column.Name) {
        part += U" constraint " + Bracketed(key) + U" primary key ";
        break;
      }
    }
    parts.push_back(std::move(part));
  }
  return Joined(parts, U", ");
}

// Writes all that follows the parameter list. Where the dependency lines go depends on the kind:
// between begin and end for a scalar or multi-statement function, after the bracketed select for
// an inline one.
Text FunctionBody(DatabaseCatalogue& catalogue, const CatalogueObject& function, const Text& body) {
  const auto outputs = Skipped([&] { return catalogue.Outputs(function); });
  switch (function.Function) {
    case FunctionKind::Scalar:
      // The first output entry is taken as the return type; the check keeps front() off an empty
      // list, and the type is then left blank.
      return U" returns " + (outputs.empty() ? Text() : outputs.front().Type) + U" with encryption begin " + body +
             U" end ";
    case FunctionKind::Inline: {
      std::vector<Text> columns;
      for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].Name.empty()) continue;
        // The number is the position among all outputs, counted from 1, not among the named ones:
        // if the first output has no name, the second is still written as "[b]=@p2".
        columns.push_back(Bracketed(outputs[i].Name) + U"=@p" + platform::ToText(static_cast<long long>(i + 1)));
      }
      return U" returns TABLE with encryption return ( select " + Joined(columns, U", ") + U" ) " + Text(kCrLf) + body;
    }
    case FunctionKind::MultiStatement:
      return U" returns @retVal TABLE ( " + ResultColumns(catalogue, function) + U" ) with encryption begin " + body +
             U" return end ";
  }
  // Reached only by a kind with no case above; the script then stops after the parameter list.
  return {};
}

}  // namespace

Text GetDependencyScript(DatabaseCatalogue& catalogue, const CatalogueObject& object, bool mode2005) {
  std::vector<Text> lines;
  for (const auto& dependency : Skipped([&] { return catalogue.Dependencies(object, mode2005); })) {
    const Text ref = Qualified(dependency.Owner, dependency.Name);
    // Type codes are compared trimmed and in lower case, so "U " and "u" are the same. A code with
    // no branch below adds no line.
    const Text type = platform::LowerAscii(platform::TrimBlanks(dependency.Type));
    if (type == U"p") {
      lines.push_back(U"exec " + ref);
    } else if (type == U"u" || type == U"s" || type == U"v") {
      lines.push_back(U"select @v='a' from " + ref);
    } else if (type == U"if" || type == U"tf") {
      // A function used as a data source keeps its brackets; without them the line would read like
      // the one for a table or view.
      lines.push_back(U"select @v='a' from " + ref + U"()");
    } else if (type == U"fn") {
      lines.push_back(U"select @v=" + ref + U"()");
    }
  }
  // No CR LF follows the last line; callers that go on with "go" add their own.
  return Joined(lines, kCrLf);
}

Text EncryptedViewScript(DatabaseCatalogue& catalogue, const CatalogueObject& view, bool mode2005) {
  LogEncrypted("View", view);
  std::vector<Text> columns;
  for (const auto& column : Skipped([&] { return catalogue.Columns(view); })) columns.push_back(Bracketed(column.Name));
  // With no columns known the list is dropped altogether, since "( )" is not a valid column list
  // for a view.
  const Text list = columns.empty() ? Text() : U" ( " + Joined(columns, U", ") + U")";
  return U"create view " + Qualified(view.Owner, view.Name) + U" " + list + U" with encryption as " +
         GetDependencyScript(catalogue, view, mode2005) + Text(kCrLf) + U"go" + Text(kCrLf);
}

Text EncryptedProcedureScript(DatabaseCatalogue& catalogue, const CatalogueObject& procedure, bool mode2005) {
  LogEncrypted("Procedure", procedure);
  const Text list = ParameterList(Skipped([&] { return catalogue.Parameters(procedure); }), true);
  return U"create proc " + Qualified(procedure.Owner, procedure.Name) + U" " + list + U" with encryption as  " +
         GetDependencyScript(catalogue, procedure, mode2005) + Text(kCrLf) + U"go" + Text(kCrLf);
}

Text EncryptedFunctionScript(DatabaseCatalogue& catalogue, const CatalogueObject& function, bool mode2005) {
  LogEncrypted("UDF", function);
  const Text list = ParameterList(Skipped([&] { return catalogue.Parameters(function); }), false);
  // Unlike the view and procedure texts, this one does not end with "go". Whoever appends
  // statements has to put a separator in first, or they run on into the function.
  return U"create function " + Qualified(function.Owner, function.Name) + U" " + list +
         FunctionBody(catalogue, function, GetDependencyScript(catalogue, function, mode2005));
}

Text GetEncryptedTriggerScript(DatabaseCatalogue& catalogue, const CatalogueObject& trigger, bool mode2005) {
  WriteLog(T("Trigger [") + trigger.Owner + T("].[") + trigger.Name + T("] on ") + trigger.ParentOwner + T(".") +
               trigger.ParentName + T(" is encrypted.  Limited data will be output."),
           0);
  std::vector<Text> events;
  if (trigger.OnInsert) events.push_back(U"insert");
  if (trigger.OnUpdate) events.push_back(U"update");
  if (trigger.OnDelete) events.push_back(U"delete");
  // AfterTrigger wins if both flags are set, and a trigger with neither flag gets " for ".
  const Text timing = trigger.AfterTrigger ? U" after " : trigger.InsteadOfTrigger ? U" instead of " : U" for ";
  // "set nocount on" stands in the body even when there are no dependencies. As with functions, no
  // "go" closes the text.
  return U" create trigger " + Qualified(trigger.Owner, trigger.Name) + U" on " +
         Qualified(trigger.ParentOwner, trigger.ParentName) + U" with encryption " + timing + Joined(events, U", ") +
         U" as set nocount on " + GetDependencyScript(catalogue, trigger, mode2005);
}

Text GetExtendedPropertyScript(DatabaseCatalogue& catalogue, const CatalogueObject& object, const Text& level1Type,
                               const CatalogueObject* trigger) {
  std::vector<Text> own;
  std::vector<Text> parts;
  // With a trigger given, object is its parent. The parent's own properties are then skipped,
  // because they belong in the parent's file and would be written twice.
  if (!trigger) {
    for (const auto& p : Skipped([&] { return catalogue.ExtendedProperties(object.Owner, level1Type, object.Name, {}, {}); })) {
      own.push_back(PropertyStatement(p, object.Owner, level1Type, object.Name));
    }
  }
  const std::vector<Text> partTypes = trigger ? std::vector<Text>{U"TRIGGER"}
                                              : std::vector<Text>{U"PARAMETER", U"COLUMN", U"CONSTRAINT"};
  for (const auto& partType : partTypes) {
    // Only a trigger is asked for by name. For the other part types the name is empty and the
    // PartName of each returned row says which part the property belongs to.
    const Text partName = trigger ? trigger->Name : Text();
    for (const auto& p : Skipped([&] {
           return catalogue.ExtendedProperties(object.Owner, level1Type, object.Name, partType, partName);
         })) {
      parts.push_back(PropertyStatement(p, object.Owner, level1Type, object.Name) + U", '" +
                      DoubledQuotes(p.PartType) + U"', " + NString(p.PartName));
    }
  }
  return PropertyBlock(own) + PropertyBlock(parts);
}

// Several codes share a word: P and X both give PROCEDURE, and the four function codes IF, RF, TF
// and FN give FUNCTION. Callers treat an empty result as a reason to leave the row out.
Text PropertyTypeOf(const Text& typeCode) {
  const Text code = platform::UpperAscii(platform::TrimBlanks(typeCode));
  if (code == U"P" || code == U"X") return U"PROCEDURE";
  if (code == U"IF" || code == U"RF" || code == U"TF" || code == U"FN") return U"FUNCTION";
  if (code == U"U" || code == U"S") return U"TABLE";
  if (code == U"TR") return U"TRIGGER";
  if (code == U"PK" || code == U"UQ" || code == U"F" || code == U"C" || code == U"D") return U"CONSTRAINT";
  if (code == U"V") return U"VIEW";
  return {};
}

namespace {

// The rest of one 2005 statement after its value; empty when a type code
// is unknown (the row is then logged and left out).
Text PropertyTarget(PropertyQuery query, const platform::QueryRow& row) {
  auto typed = [&](const char* column) { return PropertyTypeOf(row.Field(T(column))); };
  // Logs the row and returns the empty text, so a case can return its result directly and the
  // caller skips the row.
  auto unknown = [&](const char* column) {
    WriteLog(T("Extended property [") + row.Field(U"prop_name") + T("] has the unknown object type [") +
                 row.Field(T(column)) + T("]; it is left out."),
             0);
    return Text();
  };
  // Each target opens with the quote that closes the property value. This line runs for every
  // query, so the Has check covers rows that have no schema_name column.
  const Text schema = U"',  'SCHEMA', " + NString(row.Has(U"schema_name") ? row.Field(U"schema_name") : Text());
  switch (query) {
    case PropertyQuery::Types:
      return U"',  'TYPE', " + NString(row.Field(U"type_name"));
    case PropertyQuery::DependentObjects: {
      const Text base = typed("base_type");
      const Text dep = typed("dep_type");
      // Both ends need a known type, as the statement names the base object first and the
      // dependent one under it.
      if (base.empty()) return unknown("base_type");
      if (dep.empty()) return unknown("dep_type");
      return U"',  'SCHEMA', " + NString(row.Field(U"base_schema")) + U", '" + base + U"', " +
             NString(row.Field(U"base_name")) + U", N'" + dep + U"', " + NString(row.Field(U"dep_name"));
    }
    default:
      break;
  }
  const Text type = typed("xtype");
  if (type.empty()) return unknown("xtype");
  const Text head = schema + U", '" + type + U"', " + NString(row.Field(U"obj_name"));
  // The remaining queries share the head, which names the schema and the object. Columns,
  // parameters and indexes add one more level; a property of the object itself ends at the head.
  switch (query) {
    case PropertyQuery::Columns:
      return head + U", N'COLUMN', " + NString(row.Field(U"col_name"));
    case PropertyQuery::Parameters:
      return head + U", N'PARAMETER', " + NString(row.Field(U"param_name"));
    case PropertyQuery::Indexes:
      return head + U", 'INDEX', " + NString(row.Field(U"index_name"));
    default:
      return head;
  }
}

}  // namespace

Text ExtendedPropertiesScript(DatabaseCatalogue& catalogue) {
  std::vector<Text> statements;
  for (PropertyQuery query : {PropertyQuery::Types, PropertyQuery::Objects, PropertyQuery::DependentObjects,
                              PropertyQuery::Columns, PropertyQuery::Parameters, PropertyQuery::Indexes}) {
    for (const auto& row : Skipped([&] { return catalogue.PropertyRows(query); })) {
      const Text target = PropertyTarget(query, row);
      // Skipping here, before anything is added, keeps a statement with an open quote out of the
      // script.
      if (target.empty()) continue;
      // The value's own quote opens the target: "N'value" + "',  'TYPE'...".
      statements.push_back(U"exec sp_addextendedproperty " + NString(row.Field(U"prop_name")) + U", N'" +
                           DoubledQuotes(row.Field(U"value")) + target + Text(kCrLf) + U"go");
    }
  }
  return Joined(statements, kCrLf);
}

bool WriteExtendedProperties(DatabaseCatalogue& catalogue, const Text& path) {
  return platform::WriteTextFileUtf8(platform::MapPath(path), ExtendedPropertiesScript(catalogue));
}

}  // namespace fendrake
