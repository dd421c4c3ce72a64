#pragma once
// The run's user defined functions.
#include <memory>
#include <string_view>

#include "engine/model/FunctionDetail.h"
#include "engine/model/KeyedCollection.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

struct FunctionDetailsPolicy : KeyedDefaults<FunctionDetail> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "FunctionDetails";
  static constexpr std::string_view kCopyOperation = "AddFunction";
  static constexpr std::string_view kElementName = "Function";
  // The parser names the function; Add only keys it.
  static void OnAdd(FunctionDetail&, const Text&) {}
  static MemberPtr Copy(FunctionDetail& from) { return FunctionDetail::CopyOf(from); }
};

class FunctionDetails : public KeyedCollection<FunctionDetail, FunctionDetailsPolicy> {
 public:
  // Also hands the collection's case sensitivity to the new function.
  FunctionDetailPtr Add(TextView keyName, TextView description);
  FunctionDetailPtr AddFunction(const FunctionDetailPtr& input) { return AddCopy(input); }
};

using FunctionDetailsPtr = std::shared_ptr<FunctionDetails>;

}  // namespace fendrake
