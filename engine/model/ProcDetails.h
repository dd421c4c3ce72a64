#pragma once
// Procedures or generic batches: the collection stamps its own type code
// (1 or 10) on every member it creates, so one class serves both lists.
#include <memory>
#include <string_view>

#include "engine/model/KeyedByName.h"
#include "engine/model/ProcDetail.h"

namespace fendrake {

struct ProcDetailsPolicy : KeyedByName<ProcDetail, &ProcDetail::Name> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "ProcDetails";
  static constexpr std::string_view kCopyOperation = "AddProc";
  static MemberPtr Copy(ProcDetail& from) { return ProcDetail::CopyOf(from); }
};

class ProcDetails : public KeyedCollection<ProcDetail, ProcDetailsPolicy> {
 public:
  ProcDetailPtr Add(TextView procName, TextView description);
  ProcDetailPtr AddProc(const ProcDetailPtr& input) { return AddCopy(input); }

  int32_t ObjectType() const { return objectType_; }
  void SetObjectType(int32_t code) { objectType_ = code; }

  // One "Procedure" element per member, "Batch" for generic batches.
  void AsXML(const platform::XmlNode& group) const;
  void MemberAsXML(const ProcDetail& member, const platform::XmlNode& group) const;

 private:
  int32_t objectType_ = 0;
};

using ProcDetailsPtr = std::shared_ptr<ProcDetails>;

}  // namespace fendrake
