/*
 * Copies a constraint for its collection, writes it as XML and appends help text to its
 * description. A copy has its own plain fields but holds the same column list as its original, so
 * a later change to that list shows in both. The XML writer reads the stored list pointer directly
 * and therefore never creates a list.
 */
#include "engine/model/Constraint.h"

#include "engine/model/Constraints.h"
#include "engine/model/ObjectHelp.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

// The original is taken as non-const because reading Columns() on it may create its list. Each
// field is assigned by hand, so a new one must be added here as well.
ConstraintsPolicy::MemberPtr ConstraintsPolicy::Copy(Constraint& from) {
  auto copy = std::make_shared<Constraint>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->ConstraintName = from.ConstraintName;
  copy->ConstraintType = from.ConstraintType;
  copy->Value = from.Value;
  copy->ParentColumn = from.ParentColumn;
  copy->ReferencedTable = from.ReferencedTable;
  copy->Clustering = from.Clustering;
  // Created on the original first, so both go on seeing the same list.
  copy->Columns() = from.Columns();
  return copy;
}

namespace {
// The element that holds a constraint's value.
Text ValueElementName(int32_t constraintType) {
  // A default of 0 is written as Default and a check as Condition; every other type, such as a
  // unique constraint, falls through to Value.
  if (constraintType == kConstraintDefault) return T("Default");
  if (constraintType == kConstraintCheck) return T("Condition");
  return T("Value");
}
}  // namespace

void Constraint::AsXML(const platform::XmlNode& element) const {
  Guarded("ConstraintDetail", "AsXML", [&] {
    if (columns_ && columns_->Count() > 0) {
      const platform::XmlNode columns = AddElement(element, T("Columns"));
      for (const AttributeItemPtr& column : columns_->Items()) {
        const platform::XmlNode child = AddElement(columns, T("Column"));
        child.setAttribute(T("name"), column->Key);
        AddElement(child, T("Description"), Description);
      }
    }
    element.setAttribute(T("name"), ConstraintName);
    element.setAttribute(T("type"), platform::ToText(ConstraintType));
    // Written as the numeric code, not as a yes or no: 0 stands for clustered, 1 for nonclustered
    // and 2 for not set.
    element.setAttribute(T("clustered"), platform::ToText(Clustering));
    element.setAttribute(T("parent"), ParentColumn);
    if (!ReferencedTable.empty()) element.setAttribute(T("references"), ReferencedTable);
    if (!Value.empty()) AddElement(element, ValueElementName(ConstraintType), Value);
    AddElement(element, T("Description"), Description);
  });
}

void Constraint::AddHelp(TextView helpText, TextView tableName) {
  Guarded("ConstraintDetail", "AddHelp", [&] {
    const Text prefix = NamePrefixPattern(tableName) + NamePrefixPattern(ConstraintName);
    AppendHelpText(Description, ReadNamedHelp(helpText, T("##TBLCOND"), prefix));
  });
}

}  // namespace fendrake
