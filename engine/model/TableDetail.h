#pragma once
// One documented table: a permanent table, a temporary table or table
// variable created inside another object's code (its page key then carries
// the owner's), or the returned table of a table-valued function.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/Columns.h"
#include "engine/model/Constraints.h"
#include "engine/model/DocumentedObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/Permissions.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

class TableDetail : public DocumentedObject {
 public:
  TableDetail() : DocumentedObject(kTypeTable) {}

  int32_t Locality = kLocalityPermanent;
  // The generator's DefaultNull setting when the table was created; handed
  // to every column parsed for it.
  bool DefaultNull = false;

  // Lists are created empty on first read; a copy made by AddTable shares them.
  ColumnsPtr& Columns() { return EnsureCreated(columns_); }
  ConstraintsPtr& Constraints() { return EnsureCreated(constraints_); }
  LinkDetailsPtr& ReferingTable() { return EnsureCreated(referingTable_); }
  LinkDetailsPtr& Indicies() { return EnsureCreated(indicies_); }
  LinkDetailsPtr& Triggers() { return EnsureCreated(triggers_); }
  LinkDetailsPtr& DataSourceIn() { return EnsureCreated(dataSourceIn_); }
  LinkDetailsPtr& DataModifiedBy() { return EnsureCreated(dataModifiedBy_); }
  PermissionsPtr& GrantPermissions() { return EnsureCreated(grantPermissions_); }
  PermissionsPtr& DenyPermissions() { return EnsureCreated(denyPermissions_); }
  LinkDetailsPtr& UsedByReports() { return EnsureCreated(usedByReports_); }
  LinkDetailsPtr& DefinedSynonyms() { return EnsureCreated(definedSynonyms_); }

  // "_" and the owner's page key for a table kept inside another object.
  Text IndexKeySuffix() const override { return indexKeySuffix_; }
  void SetIndexKeySuffix(TextView suffix) { indexKeySuffix_ = Text(suffix); }
  HRefForm LinkForm() const override { return HRefForm::Plain; }

  // Applies the table's help tags (##EXCL, ##TBLD, ##EX, ##SA, ##II).
  void AddHelp(TextView helpText);

  // The copy that AddTable stores: the plain fields and shared lists it
  // carries; permissions, related objects and the XML source stay empty.
  static std::shared_ptr<TableDetail> CopyOf(TableDetail& from);

 protected:
  std::string_view ClassName() const override { return "TableDetail"; }
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  Text indexKeySuffix_;
  ColumnsPtr columns_;
  ConstraintsPtr constraints_;
  LinkDetailsPtr referingTable_;
  LinkDetailsPtr indicies_;
  LinkDetailsPtr triggers_;
  LinkDetailsPtr dataSourceIn_;
  LinkDetailsPtr dataModifiedBy_;
  PermissionsPtr grantPermissions_;
  PermissionsPtr denyPermissions_;
  LinkDetailsPtr usedByReports_;
  LinkDetailsPtr definedSynonyms_;
};

using TableDetailPtr = std::shared_ptr<TableDetail>;

}  // namespace fendrake
