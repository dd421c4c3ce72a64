#pragma once
// The IF ... ELSE statements of a batch and where their two arms lie, so
// that the dynamic SQL reader can tell assignments that are alternatives
// from assignments that follow each other. Only the words outside string
// literals, quoted names and comments count; CASE ... ELSE is no arm.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// One IF ... ELSE: the IF arm runs over [IfStart, ElseStart) (its condition
// included), the ELSE arm over [ElseStart, ElseEnd). Offsets count from 0.
struct ConditionalChoice {
  size_t IfStart = 0;
  size_t ElseStart = 0;
  size_t ElseEnd = 0;
  // The innermost IF ... ELSE that holds this one, npos when none does.
  size_t Parent = static_cast<size_t>(-1);
};

class ConditionalArms {
 public:
  // Reads the batch once; time and memory grow linearly with its length.
  explicit ConditionalArms(TextView batch);

  const std::vector<ConditionalChoice>& Choices() const { return choices_; }
  // The IF ... ELSE statements that hold the offset, innermost first; at
  // most kMaxDepth of them.
  std::vector<size_t> Enclosing(size_t offset) const;

  static constexpr size_t kMaxDepth = 32;

 private:
  std::vector<ConditionalChoice> choices_;  // by IfStart
};

}  // namespace fendrake
