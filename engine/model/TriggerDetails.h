/*
 * Defines the collection that holds triggers, with the policy that sets its names and how members
 * are copied. AddTrigger goes through the collection's AddCopy.
 */
#pragma once
// The run's triggers. Looked up by the name alone: no "dbo." retry.
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/TriggerDetail.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

struct TriggerDetailsPolicy : KeyedDefaults<TriggerDetail> {
  static constexpr std::string_view kClassName = "TriggerDetails";
  static constexpr std::string_view kCopyOperation = "AddTrigger";
  static constexpr std::string_view kElementName = "Trigger";
  // Sends copying through TriggerDetail::CopyOf, so a stored trigger starts without the
  // permissions of the one passed in.
  static MemberPtr Copy(TriggerDetail& from) { return TriggerDetail::CopyOf(from); }
};

class TriggerDetails : public KeyedCollection<TriggerDetail, TriggerDetailsPolicy> {
 public:
  TriggerDetailPtr AddTrigger(const TriggerDetailPtr& input) { return AddCopy(input); }
};

using TriggerDetailsPtr = std::shared_ptr<TriggerDetails>;

}  // namespace fendrake
