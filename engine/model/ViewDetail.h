#pragma once
// One view, or one common table expression inside another object's code:
// the same fields, told apart by ObjectType (4 view, 12 CTE; 0 until the
// creator sets it). A CTE's page key carries its owner's.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/Permissions.h"
#include "engine/model/ResultSets.h"
#include "engine/model/TableDetails.h"
#include "fendrake/Attributes.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

class ViewDetails;
using ViewDetailsPtr = std::shared_ptr<ViewDetails>;

class ViewDetail : public DocumentedObject {
 public:
  bool Transactional = false;
  bool ChangesData = false;
  bool UsesCursors = false;
  bool Executes = false;
  bool UsesTempTables = false;
  bool DynamicContent = false;
  bool Encrypted = false;
  // MATERIALIZED stood before VIEW.
  bool Materialized = false;

  // Lists are created empty on first read; a copy made by AddView shares them.
  ResultSetsPtr& ResultSets() { return EnsureCreated(resultSets_); }
  // key = name run by the body, value = notes from ##EP tags
  AttributesPtr& Execs() { return EnsureCreated(execs_); }
  ErrorDetailsPtr& RaiseErrors() { return EnsureCreated(raiseErrors_); }
  LinkDetailsPtr& CalledProcedures() { return EnsureCreated(calledProcedures_); }
  LinkDetailsPtr& Indicies() { return EnsureCreated(indicies_); }
  LinkDetailsPtr& Triggers() { return EnsureCreated(triggers_); }
  LinkDetailsPtr& DataSourceIn() { return EnsureCreated(dataSourceIn_); }
  LinkDetailsPtr& DataSources() { return EnsureCreated(dataSources_); }
  LinkDetailsPtr& DataModifications() { return EnsureCreated(dataModifications_); }
  LinkDetailsPtr& DataModifiedBy() { return EnsureCreated(dataModifiedBy_); }
  PermissionsPtr& GrantPermissions() { return EnsureCreated(grantPermissions_); }
  PermissionsPtr& DenyPermissions() { return EnsureCreated(denyPermissions_); }
  LinkDetailsPtr& UsedByReports() { return EnsureCreated(usedByReports_); }
  LinkDetailsPtr& CalledFunctions() { return EnsureCreated(calledFunctions_); }
  // The temporary tables and table variables of the body.
  TableDetailsPtr& TableDetails() { return EnsureCreated(tableDetails_); }
  ViewDetailsPtr& CTEDetails();
  LinkDetailsPtr& ReferencedSynonyms() { return EnsureCreated(referencedSynonyms_); }
  LinkDetailsPtr& DefinedSynonyms() { return EnsureCreated(definedSynonyms_); }

  // "_" and the owner's page key for a CTE; empty for a view.
  Text IndexKeySuffix() const override { return indexKeySuffix_; }
  void SetIndexKeySuffix(TextView suffix) { indexKeySuffix_ = Text(suffix); }

  // Applies the view's help tags (##EXCL, ##BD, ##RS, ##EX, ##SA, ##II, ##EP).
  void AddHelp(TextView helpText);

  // The copy that AddView stores: the plain fields and shared lists it
  // carries; permissions, related objects and the XML source stay empty.
  static std::shared_ptr<ViewDetail> CopyOf(ViewDetail& from);

 protected:
  std::string_view ClassName() const override { return "ViewDetail"; }
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteTrailingAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  Text indexKeySuffix_;
  ResultSetsPtr resultSets_;
  AttributesPtr execs_;
  ErrorDetailsPtr raiseErrors_;
  LinkDetailsPtr calledProcedures_;
  LinkDetailsPtr indicies_;
  LinkDetailsPtr triggers_;
  LinkDetailsPtr dataSourceIn_;
  LinkDetailsPtr dataSources_;
  LinkDetailsPtr dataModifications_;
  LinkDetailsPtr dataModifiedBy_;
  PermissionsPtr grantPermissions_;
  PermissionsPtr denyPermissions_;
  LinkDetailsPtr usedByReports_;
  LinkDetailsPtr calledFunctions_;
  TableDetailsPtr tableDetails_;
  ViewDetailsPtr cteDetails_;
  LinkDetailsPtr referencedSynonyms_;
  LinkDetailsPtr definedSynonyms_;
};

using ViewDetailPtr = std::shared_ptr<ViewDetail>;

}  // namespace fendrake
