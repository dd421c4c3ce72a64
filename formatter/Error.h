#pragma once
// The list of errors an object raises.
#include <span>

#include "formatter/CaptionTable.h"

namespace vossary {

class Error {
 public:
  Error();
  void LoadCaptions(const CaptionList& section);

  Text Title(TextView paginationClass) const;
  Text Footer() const;
  // The message column takes what the optional columns leave, so the widths
  // always add up to 90 percent.
  Text Header(bool includeSeverity, bool includeState) const;
  void Row(TextView message, TextView href, TextView severity, TextView state,
           bool includeSeverity, bool includeState, Text& output) const;

  struct Captions {
    Text Message, ID, Severity, State, ErrorsRaised;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  Captions captions_;
};

}  // namespace vossary
