#pragma once
// The two-column lists of linked objects (callers, callees, data sources ...).
#include "formatter/SharedCaptions.h"

namespace vossary {

class Link {
 public:
  explicit Link(SharedCaptionsPtr shared = nullptr);

  // Remembers the title as the summary of the next Header.
  Text Title(TextView title, TextView paginationClass);
  Text Footer() const;
  Text Header(TextView linkTitle, bool fullWidth) const;
  void Row(TextView href, TextView description, Text& output) const;

 private:
  SharedCaptionsPtr shared_;
  Text title_;
};

}  // namespace vossary
