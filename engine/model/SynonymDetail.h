#pragma once
// A synonym: a second name for another object (CREATE SYNONYM s FOR obj).
// The run's linking step fills in what the base object is and which
// objects use the synonym.
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/Permissions.h"

namespace fendrake {

class SynonymDetail : public DocumentedObject {
 public:
  SynonymDetail() : DocumentedObject(kTypeSynonym) {}

  // The object the synonym stands for, as written after FOR and cleaned.
  Text BaseObject;
  // Set by the linking step; the page key stays empty until then.
  int32_t BaseObjectType = 0;
  Text BaseObjectDescription;
  Text BaseObjectIndexKey;

  LinkDetailsPtr& ReferencingProcedures() { return EnsureCreated(referencingProcedures_); }
  LinkDetailsPtr& ReferencingViews() { return EnsureCreated(referencingViews_); }
  LinkDetailsPtr& ReferencingTriggers() { return EnsureCreated(referencingTriggers_); }
  LinkDetailsPtr& ReferencingFunctions() { return EnsureCreated(referencingFunctions_); }
  LinkDetailsPtr& ReferencingGenerics() { return EnsureCreated(referencingGenerics_); }
  LinkDetailsPtr& ReferencingCTEs() { return EnsureCreated(referencingCTEs_); }
  PermissionsPtr& GrantPermissions() { return EnsureCreated(grantPermissions_); }
  PermissionsPtr& DenyPermissions() { return EnsureCreated(denyPermissions_); }
  LinkDetailsPtr& DataSourceIn() { return EnsureCreated(dataSourceIn_); }
  LinkDetailsPtr& DataModifiedBy() { return EnsureCreated(dataModifiedBy_); }
  LinkDetailsPtr& UsedByReports() { return EnsureCreated(usedByReports_); }

  // A link to the base object's page once the run has linked it, else the
  // bare base name.
  Text BaseObjectHRef() const;

  // Applies the help tags addressed to the object by its name.
  void AddHelp(TextView helpText);

  // The synonym's element: its base object first, then the common
  // children and the lists of its users and permissions.
  void AsXML(const XmlNode& element) const;

  // The copy of AddSynonym: every list is shared; related objects and the
  // XML source start empty.
  static std::shared_ptr<SynonymDetail> CopyOf(SynonymDetail& from);

 private:
  LinkDetailsPtr referencingProcedures_;
  LinkDetailsPtr referencingViews_;
  LinkDetailsPtr referencingTriggers_;
  LinkDetailsPtr referencingFunctions_;
  LinkDetailsPtr referencingGenerics_;
  LinkDetailsPtr referencingCTEs_;
  PermissionsPtr grantPermissions_;
  PermissionsPtr denyPermissions_;
  LinkDetailsPtr dataSourceIn_;
  LinkDetailsPtr dataModifiedBy_;
  LinkDetailsPtr usedByReports_;
};

using SynonymDetailPtr = std::shared_ptr<SynonymDetail>;

}  // namespace fendrake
