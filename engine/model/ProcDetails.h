#pragma once
// Procedures or generic batches: the collection stamps its own type code
// (1 or 10) on every member it creates, so one class serves both lists.
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/ProcDetail.h"

namespace fendrake {

struct ProcDetailsPolicy : KeyedDefaults<ProcDetail> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "ProcDetails";
  static constexpr std::string_view kCopyOperation = "AddProc";
  static MemberPtr Copy(ProcDetail& from) { return ProcDetail::CopyOf(from); }
  // A member's key is most often its name (a list that ignores case): the
  // name is then held once and CollectionKey stays empty; only a key of
  // another form (hexadecimal) is held apart. The store reads the key from
  // the member, so nothing changes a stored member's Name but Rename.
  static const Text& StoredKey(const ProcDetail& member) {
    return member.CollectionKey.empty() ? member.Name : member.CollectionKey;
  }
  struct MemberKey {
    TextView operator()(const MemberPtr& member) const { return StoredKey(*member); }
  };
  static Text CopyKey(const ProcDetail& copy, bool) { return StoredKey(copy); }
  static void OnRename(ProcDetail& member, const Text& normalisedName) {
    member.Name = normalisedName;
    DropKeyHeldAsName(member);
  }
  static void DropKeyHeldAsName(ProcDetail& member) {
    if (member.CollectionKey == member.Name) Text().swap(member.CollectionKey);
  }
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
