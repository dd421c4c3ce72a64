#pragma once
// A stored procedure or a generic batch (a batch that defines no object of
// its own). Both carry the same fields; the type code stamped by the
// collection (1 or 10) tells them apart.
#include <memory>
#include <string_view>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/ParameterDetails.h"
#include "engine/model/Permissions.h"
#include "engine/model/ResultSets.h"
#include "engine/model/TableDetails.h"
#include "engine/model/ViewDetails.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class ProcDetail : public DocumentedObject {
 public:
  bool Transactional = false;
  bool ChangesData = false;
  bool UsesCursors = false;
  bool Executes = false;
  bool UsesTempTables = false;
  bool OutputParameter = false;
  bool DynamicContent = false;
  bool Encrypted = false;
  // The parsers leave it at 1, temporary procedures included.
  int32_t Locality = kLocalityPermanent;

  // Lists are created empty on first read; a copy made by AddProc shares them.
  ResultSetsPtr& ResultSets() { return EnsureCreated(resultSets_); }
  // key = executed procedure, value = its description
  AttributesPtr& Execs() { return EnsureCreated(execs_); }
  // key = returned expression, value = its description
  AttributesPtr& ReturnValues() { return EnsureCreated(returnValues_); }
  ErrorDetailsPtr& RaiseErrors() { return EnsureCreated(raiseErrors_); }
  ParameterDetailsPtr& ParameterDetails() { return EnsureCreated(parameterDetails_); }
  PermissionsPtr& GrantPermissions() { return EnsureCreated(grantPermissions_); }
  PermissionsPtr& DenyPermissions() { return EnsureCreated(denyPermissions_); }
  TableDetailsPtr& TableDetails() { return EnsureCreated(tableDetails_); }
  ViewDetailsPtr& CTEDetails() { return EnsureCreated(cteDetails_); }

  LinkDetailsPtr& CalledProcedures() { return EnsureCreated(calledProcedures_); }
  LinkDetailsPtr& CallingProcedures() { return EnsureCreated(callingProcedures_); }
  LinkDetailsPtr& CallingTriggers() { return EnsureCreated(callingTriggers_); }
  LinkDetailsPtr& CallingGenerics() { return EnsureCreated(callingGenerics_); }
  LinkDetailsPtr& DataSources() { return EnsureCreated(dataSources_); }
  LinkDetailsPtr& DataModifications() { return EnsureCreated(dataModifications_); }
  LinkDetailsPtr& CalledFunctions() { return EnsureCreated(calledFunctions_); }
  LinkDetailsPtr& CallingFunctions() { return EnsureCreated(callingFunctions_); }
  LinkDetailsPtr& CallingViews() { return EnsureCreated(callingViews_); }
  LinkDetailsPtr& DataSourceIn() { return EnsureCreated(dataSourceIn_); }
  LinkDetailsPtr& DataModifiedBy() { return EnsureCreated(dataModifiedBy_); }
  LinkDetailsPtr& UsedByReports() { return EnsureCreated(usedByReports_); }
  LinkDetailsPtr& ReferencedSynonyms() { return EnsureCreated(referencedSynonyms_); }
  LinkDetailsPtr& DefinedSynonyms() { return EnsureCreated(definedSynonyms_); }

  // Applies the help tags of the definition's comment text: exclusion,
  // examples, see-also, description, parameters, return values, result
  // sets, icon and executed procedures.
  void AddHelp(TextView helpText);

  // The copy of AddProc: plain fields by value, lists shared; permissions,
  // related objects and the XML source start empty.
  static std::shared_ptr<ProcDetail> CopyOf(ProcDetail& from);

 protected:
  std::string_view ClassName() const override { return "ProcDetail"; }
  // A generic batch has no override, output-parameter or encryption flag.
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteTrailingAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  bool IsProcedure() const { return ObjectType == kTypeProcedure; }
  void WriteReturnValues(const platform::XmlNode& element) const;

  ResultSetsPtr resultSets_;
  AttributesPtr execs_;
  AttributesPtr returnValues_;
  ErrorDetailsPtr raiseErrors_;
  ParameterDetailsPtr parameterDetails_;
  PermissionsPtr grantPermissions_;
  PermissionsPtr denyPermissions_;
  TableDetailsPtr tableDetails_;
  ViewDetailsPtr cteDetails_;
  LinkDetailsPtr calledProcedures_;
  LinkDetailsPtr callingProcedures_;
  LinkDetailsPtr callingTriggers_;
  LinkDetailsPtr callingGenerics_;
  LinkDetailsPtr dataSources_;
  LinkDetailsPtr dataModifications_;
  LinkDetailsPtr calledFunctions_;
  LinkDetailsPtr callingFunctions_;
  LinkDetailsPtr callingViews_;
  LinkDetailsPtr dataSourceIn_;
  LinkDetailsPtr dataModifiedBy_;
  LinkDetailsPtr usedByReports_;
  LinkDetailsPtr referencedSynonyms_;
  LinkDetailsPtr definedSynonyms_;
};

using ProcDetailPtr = std::shared_ptr<ProcDetail>;

}  // namespace fendrake
