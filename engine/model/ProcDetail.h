#pragma once
// A stored procedure or a generic batch (a batch that defines no object of
// its own). Both carry the same fields; the type code stamped by the
// collection (1 or 10) tells them apart.
#include <memory>
#include <string_view>

#include "engine/model/CodeObject.h"
#include "engine/model/ObjectTypes.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class ProcDetail : public CodeObject {
 public:
  bool OutputParameter = false;
  // The parsers leave it at 1, temporary procedures included.
  int32_t Locality = kLocalityPermanent;

  // key = returned expression, value = its description
  AttributesPtr& ReturnValues() { return EnsureCreated(returnValues_); }
  // The procedure's temporary tables and table variables.
  TableDetailsPtr& TableDetails() { return TempTableDetails(); }

  // Applies the help tags of the definition's comment text: exclusion,
  // examples, see-also, description, parameters, return values, result
  // sets, icon and executed procedures.
  void AddHelp(TextView helpText);

  // The copy of AddProc: plain fields by value, lists shared; permissions,
  // related objects and the XML source start empty.
  static std::shared_ptr<ProcDetail> CopyOf(ProcDetail& from);

  // The return values too.
  void ReleaseEmptyLists() override;
  void ReleaseOwnPageLists() override;

 protected:
  std::string_view ClassName() const override { return "ProcDetail"; }
  void CreateSharedLists() override;
  bool WritesOverride() const override { return IsProcedure(); }
  bool WritesEncrypted() const override { return IsProcedure(); }
  // A generic batch has no output-parameter flag.
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteTrailingAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  bool IsProcedure() const { return ObjectType == kTypeProcedure; }
  void WriteReturnValues(const platform::XmlNode& element) const;

  AttributesPtr returnValues_;
};

using ProcDetailPtr = std::shared_ptr<ProcDetail>;

}  // namespace fendrake
