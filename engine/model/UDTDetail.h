#pragma once
// One user defined type (sp_addtype, CREATE TYPE ... FROM) or domain
// (CREATE DOMAIN, CREATE DATATYPE). The run fills the lists of the objects
// that use the type while it writes their pages.
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"

namespace fendrake {

class UDTDetail : public DocumentedObject {
 public:
  UDTDetail() : DocumentedObject(kTypeUDT) {}

  // The base data type as written, e.g. varchar(20).
  Text BaseTypeName;
  bool Nullable = false;
  // The owner given to sp_addtype.
  Text User;
  // A domain's default value and CHECK expression.
  Text Default;
  Text Constraint;

  LinkDetailsPtr& ReferencingTables() { return EnsureCreated(referencingTables_); }
  LinkDetailsPtr& ReferencingProcedures() { return EnsureCreated(referencingProcedures_); }
  LinkDetailsPtr& ReferencingViews() { return EnsureCreated(referencingViews_); }
  LinkDetailsPtr& ReferencingFunctions() { return EnsureCreated(referencingFunctions_); }

  // Applies the help tags addressed to the object by its name.
  void AddHelp(TextView helpText);

  // The copy of AddUDT: the four lists are shared; related objects and the
  // XML source start empty.
  static std::shared_ptr<UDTDetail> CopyOf(UDTDetail& from);

 protected:
  std::string_view ClassName() const override { return "UDTDetail"; }
  void WriteOwnAttributes(const XmlNode& element) const override;
  void WriteLists(const XmlNode& element) const override;

 private:
  LinkDetailsPtr referencingTables_;
  LinkDetailsPtr referencingProcedures_;
  LinkDetailsPtr referencingViews_;
  LinkDetailsPtr referencingFunctions_;
};

using UDTDetailPtr = std::shared_ptr<UDTDetail>;

}  // namespace fendrake
