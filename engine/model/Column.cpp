/*
 * Copies a column for its collection, writes it as XML and appends help text to its description.
 * Copying belongs to the collection's policy, while the other two work on the column itself and
 * name their class and operation to Guarded.
 */
#include "engine/model/Column.h"

#include "engine/model/Columns.h"
#include "engine/model/SharedUDTLookup.h"
#include "engine/model/ObjectHelp.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

// Fields are carried over one by one into a fresh column, so a field added to Column has to be
// added here too or copies silently keep its default.
ColumnsPolicy::MemberPtr ColumnsPolicy::Copy(const Column& from) {
  auto copy = std::make_shared<Column>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->ColumnName = from.ColumnName;
  copy->Nullable = from.Nullable;
  copy->Identity = from.Identity;
  copy->IdentitySeed = from.IdentitySeed;
  copy->IdentityStep = from.IdentityStep;
  copy->DataType = from.DataType;
  copy->Value = from.Value;
  copy->DefaultNull = from.DefaultNull;
  return copy;
}

void Column::AsXML(const platform::XmlNode& element) const {
  Guarded("ColumnDetail", "AsXML", [&] {
    element.setAttribute(T("name"), ColumnName);
    element.setAttribute(T("type"), DataType);
    const Text typeKey = SharedUDTPageKey(DataType);
    // The attribute appears only when the lookup yields a key for the type.
    if (!typeKey.empty()) element.setAttribute(T("UDTIndex"), typeKey);
    element.setAttribute(T("NULL"), XMLBoolean(Nullable));
    element.setAttribute(T("identity"), XMLBoolean(Identity));
    // Seed and step mean nothing without Identity, so the child element is left out then.
    if (Identity) {
      const platform::XmlNode identity = AddElement(element, T("Identity"));
      identity.setAttribute(T("seed"), platform::ToText(IdentitySeed));
      identity.setAttribute(T("step"), platform::ToText(IdentityStep));
    }
    if (!Value.empty()) AddElement(element, T("Default"), Value);
    AddElement(element, T("Description"), Description);
  });
}

void Column::AddHelp(TextView helpText, TextView tableName) {
  Guarded("ColumnDetail", "AddHelp", [&] {
    const Text prefix = NamePrefixPattern(tableName) + NamePrefixPattern(ColumnName);
    AppendHelpText(Description, ReadNamedHelp(helpText, T("##TBLCD"), prefix));
  });
}

}  // namespace fendrake
