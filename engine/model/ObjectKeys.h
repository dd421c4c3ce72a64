#pragma once
// How the model turns names into collection keys and page names.
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// A name as the collections store it: "[", "]" and "'" removed, then blanks
// trimmed at both ends (tabs and line breaks stay).
Text NormaliseName(TextView name);
// Whether NormaliseName would give the name back unchanged.
bool IsNormalName(TextView name);

// A description keeps its brackets and apostrophes (they are prose, not
// quoting); only the surrounding blanks go.
Text NormaliseDescription(TextView description);

// The store key of an already normalised name: the name itself, or its
// hexadecimal form when names must be told apart by case (the store
// compares keys without regard to case).
Text KeyOfName(Text normalisedName, bool caseSensitive);

// The name the owner retry looks up: "dbo.x" -> "x", "x" -> "dbo.x". Works
// on the name exactly as the caller gave it.
Text OwnerRetryName(TextView name);

// Page key "<type>_<index><suffix>", e.g. 1_17 or 2_3_1_5.
Text PageKey(int32_t objectType, int32_t indexKey, TextView suffix = {});
// The suffix that ties a temporary table or CTE to its owner's page.
Text OwnerSuffix(TextView ownerPageKey);
// Page file name: the page key and ".html".
Text PageFileName(TextView pageKey);

enum class HRefForm {
  ClassLink,  // <a class='clsLink' href="file">name</a>
  Plain,      // <a href="file">name</a>
  None,       // the kind has no page link
};
// The anchor to a page; the raw name is escaped here, once, so callers put
// the result into a page as it is.
Text PageLink(HRefForm form, TextView fileName, TextView name);

}  // namespace fendrake
