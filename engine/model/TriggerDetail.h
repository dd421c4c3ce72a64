#pragma once
// One trigger: the table or view it belongs to, when it fires, on which
// changes, and what its body does. It keeps no result sets: what its
// SELECTs read is merged into DataSources (INSERTED and DELETED left out
// of DataSources and DataModifications).
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/CodeObject.h"
#include "engine/model/ObjectTypes.h"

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

class TriggerDetail : public CodeObject {
 public:
  TriggerDetail() : CodeObject(kTypeTrigger, ExecsList::HandedOver) {}

  bool Delete = false;
  bool Insert = false;
  bool Update = false;
  Text TableName;  // the table or view it belongs to
  int32_t TriggerType = kTriggerNotFound;

  // The temporary tables and table variables of the body.
  TableDetailsPtr& TableDetails() { return TempTableDetails(); }

  HRefForm LinkForm() const override { return HRefForm::Plain; }

  // Applies the trigger's help tags (##EXCL, ##BD, ##EX, ##SA, ##II, ##EP).
  void AddHelp(TextView helpText);

  // The copy that AddTrigger stores: the plain fields and shared lists it
  // carries; permissions, related objects and the XML source stay empty.
  // The page key is kept: pages linked to the trigger before an online
  // merge still find it.
  static std::shared_ptr<TriggerDetail> CopyOf(TriggerDetail& from);

 protected:
  std::string_view ClassName() const override { return "TriggerDetail"; }
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;
};

using TriggerDetailPtr = std::shared_ptr<TriggerDetail>;

}  // namespace fendrake
