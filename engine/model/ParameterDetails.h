#pragma once
// The parameters (or returned columns) of one object, in definition order.
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/ParameterDetail.h"
#include "fendrake/Attributes.h"

namespace fendrake {

struct ParameterDetailsPolicy : KeyedDefaults<ParameterDetail> {
  static constexpr bool kIndexed = false;
  static constexpr std::string_view kClassName = "ParameterDetails";
  static constexpr std::string_view kCopyOperation = "AddParameter";
  static constexpr std::string_view kElementName = "Parameter";
  // The parser names the parameter; Add only keys it.
  static void OnAdd(ParameterDetail&, const Text&) {}
  static void OnRename(ParameterDetail&, const Text&) {}
  static MemberPtr Copy(const ParameterDetail& from);
};

class ParameterDetails : public KeyedCollection<ParameterDetail, ParameterDetailsPolicy> {
 public:
  ParameterDetailPtr Add(TextView keyName, TextView description);
  ParameterDetailPtr AddParameter(const ParameterDetailPtr& input) { return AddCopy(input); }

  // Applies "##PD" entries (parameter name -> description). Without
  // override only parameters the definition has are described; with it an
  // unknown name becomes a new parameter.
  void AddHelp(const Attributes& helpEntries, bool override);
};

using ParameterDetailsPtr = std::shared_ptr<ParameterDetails>;

}  // namespace fendrake
