#pragma once
// One view, or one common table expression inside another object's code:
// the same fields, told apart by ObjectType (4 view, 12 CTE; 0 until the
// creator sets it). A CTE's page key carries its owner's.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/CodeObject.h"
#include "engine/model/ObjectTypes.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

class ViewDetail : public CodeObject {
 public:
  // MATERIALIZED stood before VIEW.
  bool Materialized = false;
  // Filled by the run; a copy made by AddView shares them.
  LinkDetailsPtr& Indicies() { return EnsureCreated(indicies_); }
  LinkDetailsPtr& Triggers() { return EnsureCreated(triggers_); }
  // The temporary tables and table variables of the body.
  TableDetailsPtr& TableDetails() { return TempTableDetails(); }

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
  void CreateSharedLists() override;
  // A CTE has no definition of its own to override.
  bool WritesOverride() const override { return ObjectType == kTypeView; }
  void WriteTrailingAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  Text indexKeySuffix_;
  LinkDetailsPtr indicies_;
  LinkDetailsPtr triggers_;
};

using ViewDetailPtr = std::shared_ptr<ViewDetail>;

}  // namespace fendrake
