#pragma once
// One trigger: the table or view it belongs to, when it fires, on which
// changes, and what its body does. It keeps no result sets: what its
// SELECTs read is merged into DataSources.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/Permissions.h"
#include "engine/model/TableDetails.h"
#include "engine/model/ViewDetails.h"
#include "fendrake/Attributes.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

// `TriggerType`: when it fires.
inline constexpr int32_t kTriggerNotFound = 0;
inline constexpr int32_t kTriggerFor = 1;
inline constexpr int32_t kTriggerAfter = 2;
inline constexpr int32_t kTriggerInsteadOf = 3;
inline constexpr int32_t kTriggerBefore = 4;

class TriggerDetail : public DocumentedObject {
 public:
  TriggerDetail() : DocumentedObject(kTypeTrigger) {}

  bool Transactional = false;
  bool ChangesData = false;
  bool UsesCursors = false;
  bool Executes = false;
  bool UsesTempTables = false;
  bool Delete = false;
  bool Insert = false;
  bool Update = false;
  Text TableName;  // the table or view it belongs to
  int32_t TriggerType = kTriggerNotFound;
  bool DynamicContent = false;
  bool Encrypted = false;

  // Lists are created empty on first read; a copy made by AddTrigger shares them.
  ErrorDetailsPtr& RaiseErrors() { return EnsureCreated(raiseErrors_); }
  LinkDetailsPtr& CalledProcedures() { return EnsureCreated(calledProcedures_); }
  // key = name run by the body, value = notes from ##EP tags. Holds
  // nothing until the parser hands its list over.
  AttributesPtr& Execs() { return execs_; }
  // INSERTED and DELETED are left out of both.
  LinkDetailsPtr& DataSources() { return EnsureCreated(dataSources_); }
  LinkDetailsPtr& DataModifications() { return EnsureCreated(dataModifications_); }
  PermissionsPtr& GrantPermissions() { return EnsureCreated(grantPermissions_); }
  PermissionsPtr& DenyPermissions() { return EnsureCreated(denyPermissions_); }
  LinkDetailsPtr& CalledFunctions() { return EnsureCreated(calledFunctions_); }
  // The temporary tables and table variables of the body.
  TableDetailsPtr& TableDetails() { return EnsureCreated(tableDetails_); }
  ViewDetailsPtr& CTEDetails() { return EnsureCreated(cteDetails_); }
  LinkDetailsPtr& ReferencedSynonyms() { return EnsureCreated(referencedSynonyms_); }

  HRefForm LinkForm() const override { return HRefForm::Plain; }

  // Applies the trigger's help tags (##EXCL, ##BD, ##EX, ##SA, ##II, ##EP).
  void AddHelp(TextView helpText);

  // The copy that AddTrigger stores: the plain fields and shared lists it
  // carries; permissions, related objects and the XML source stay empty.
  static std::shared_ptr<TriggerDetail> CopyOf(TriggerDetail& from);

 protected:
  std::string_view ClassName() const override { return "TriggerDetail"; }
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteTrailingAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  ErrorDetailsPtr raiseErrors_;
  LinkDetailsPtr calledProcedures_;
  AttributesPtr execs_;
  LinkDetailsPtr dataSources_;
  LinkDetailsPtr dataModifications_;
  PermissionsPtr grantPermissions_;
  PermissionsPtr denyPermissions_;
  LinkDetailsPtr calledFunctions_;
  TableDetailsPtr tableDetails_;
  ViewDetailsPtr cteDetails_;
  LinkDetailsPtr referencedSynonyms_;
};

using TriggerDetailPtr = std::shared_ptr<TriggerDetail>;

}  // namespace fendrake
