/*
 * Defines the keyed collection of synonyms by a policy that gives KeyedCollection its names and
 * copy step, while the class adds only AddSynonym, a named way into AddCopy.
 */
#pragma once
// The documented synonyms.
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/SynonymDetail.h"

namespace fendrake {

struct SynonymDetailsPolicy : KeyedDefaults<SynonymDetail> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "SynonymDetails";
  static constexpr std::string_view kCopyOperation = "AddSynonym";
  static constexpr std::string_view kElementName = "Synonym";
  // The parser names the synonym.
  static void OnAdd(SynonymDetail&, const Text&) {}
  // The source is taken non-const because CopyOf creates its absent lists before sharing them.
  static MemberPtr Copy(SynonymDetail& from) { return SynonymDetail::CopyOf(from); }
};

class SynonymDetails : public KeyedCollection<SynonymDetail, SynonymDetailsPolicy> {
 public:
  SynonymDetailPtr AddSynonym(const SynonymDetailPtr& input) { return AddCopy(input); }
};

using SynonymDetailsPtr = std::shared_ptr<SynonymDetails>;

}  // namespace fendrake
