#pragma once
// One group of the help table of contents. Its key is the path of group
// names from the top down, joined with "__".
#include <cstdint>
#include <memory>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;

// How a sorted group places the entries the layout gave it.
inline constexpr int32_t kLeadNone = 0;      // no special order
inline constexpr int32_t kLeadUnsorted = 1;  // fixed content first, as stored
inline constexpr int32_t kLeadSorted = 2;    // fixed content first, by key

// The separator of the group names in a section key.
inline constexpr char32_t kSectionSeparator[] = U"__";

struct TOCSection {
  Text Key;
  Text Value;  // the group's description
  Text CollectionKey;
  bool DataSorted = false;
  bool ShowLinks = true;
  int32_t LeadFixedContent = kLeadNone;
  bool SuppressDataInTOC = false;
  Text ChildDescription;  // given to sub-groups made by EnsureContinuity
  Text FolderName;
  Text DataName;
  Text DisplayText;  // caption; the writers show the key when empty
};

using TOCSectionPtr = std::shared_ptr<TOCSection>;

}  // namespace fendrake
