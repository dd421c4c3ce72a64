/*
 * Copies a documented table and writes its attributes and lists to XML. The copy has its own plain
 * fields but points to the same lists as the original, so an entry added through one shows in the
 * other. The permission lists are not carried over, yet WriteLaterLists writes them, so a copy
 * needs them filled in separately.
 */
#include "engine/model/TableDetail.h"

#include "engine/model/modXMLHelper.h"

namespace fendrake {

// The original is taken as non-const because reading its lists may create them. Fields are
// assigned one by one, so a new field reaches stored tables only once it is added here.
std::shared_ptr<TableDetail> TableDetail::CopyOf(TableDetail& from) {
  // Lists are read through their accessors, which create them on the
  // original when missing, so both go on seeing the same list.
  auto copy = std::make_shared<TableDetail>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->Override = from.Override;
  copy->Source = from.Source;
  copy->SourceFilename = from.SourceFilename;
  copy->Name = from.Name;
  copy->columns_ = from.Columns();
  copy->constraints_ = from.Constraints();
  copy->indicies_ = from.Indicies();
  copy->triggers_ = from.Triggers();
  copy->referingTable_ = from.ReferingTable();
  copy->Locality = from.Locality;
  copy->DefaultNull = from.DefaultNull;
  copy->PageHeader = from.PageHeader;
  copy->Example = from.Example;
  copy->SeeAlso = from.SeeAlso;
  copy->IconIndex = from.IconIndex;
  copy->IndexKey = from.IndexKey;
  copy->dataSourceIn_ = from.DataSourceIn();
  copy->dataModifiedBy_ = from.DataModifiedBy();
  copy->definedSynonyms_ = from.DefinedSynonyms();
  copy->usedByReports_ = from.UsedByReports();
  copy->ExRef = from.ExRef;
  copy->EMSource = from.EMSource;
  copy->Exclude = from.Exclude;
  // Copied along with IndexKey, so a table kept inside another object still carries its owner's
  // part of the page key.
  copy->indexKeySuffix_ = from.indexKeySuffix_;
  return copy;
}

void TableDetail::WriteOwnAttributes(const platform::XmlNode& element) const {
  using platform::T;
  element.setAttribute(T("override"), XMLBoolean(Override));
  element.setAttribute(T("locality"), platform::ToText(Locality));
}

void TableDetail::WriteLists(const platform::XmlNode& element) const {
  // The members are passed directly: the accessors create missing lists and cannot be called from
  // a const method, so writing leaves an unread list null.
  WriteList(element, "Columns", columns_);
  WriteList(element, "Constraints", constraints_);
  WriteList(element, "ReferringTables", referingTable_);
  WriteList(element, "Indices", indicies_);
  WriteList(element, "Triggers", triggers_);
}

void TableDetail::WriteLaterLists(const platform::XmlNode& element) const {
  WriteList(element, "DataSourceIn", dataSourceIn_);
  WriteList(element, "ModifiedBy", dataModifiedBy_);
  WriteList(element, "DenyPermissions", denyPermissions_);
  WriteList(element, "GrantPermissions", grantPermissions_);
  WriteList(element, "DefinedSynonyms", definedSynonyms_);
  WriteList(element, "UsedInReports", usedByReports_);
}

}  // namespace fendrake
