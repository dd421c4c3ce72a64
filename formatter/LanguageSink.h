#pragma once
// What the generator feeds the sections of a language file into, one call per
// section with a non-empty body, in file order.
#include "formatter/CaptionList.h"

namespace vossary {

class LanguageSink {
 public:
  virtual ~LanguageSink() = default;
  // sectionName is compared without regard to letter case; a name the sink
  // does not know is ignored without a message.
  virtual void Load(const CaptionList& section, const platform::Text& sectionName) = 0;
};

}  // namespace vossary
