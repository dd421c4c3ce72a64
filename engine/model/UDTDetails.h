#pragma once
// The user defined types and domains of a run. The engine context holds
// one shared collection that the column and parameter writers look types
// up in.
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/UDTDetail.h"

namespace fendrake {

struct UDTDetailsPolicy : KeyedDefaults<UDTDetail> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "UDTDetails";
  static constexpr std::string_view kCopyOperation = "AddUDT";
  static constexpr std::string_view kElementName = "UDT";
  // The parser names the type.
  static void OnAdd(UDTDetail&, const Text&) {}
  static MemberPtr Copy(UDTDetail& from) { return UDTDetail::CopyOf(from); }
};

class UDTDetails : public KeyedCollection<UDTDetail, UDTDetailsPolicy> {
 public:
  UDTDetailPtr AddUDT(const UDTDetailPtr& input) { return AddCopy(input); }
};

using UDTDetailsPtr = std::shared_ptr<UDTDetails>;

}  // namespace fendrake
