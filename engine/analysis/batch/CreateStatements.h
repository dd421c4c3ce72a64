#pragma once
// The objects that a batch's CREATE statements of one kind make, and where
// the last statement creating each begins. A DROP or an sp_rename refers to
// the object as it stands at its own place in the text: one that the batch
// creates after that place is another object of the same name.
#include <cstddef>
#include <unordered_map>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

class CreateStatements {
 public:
  // One pass over the code with the pattern of the kind's CREATE statement,
  // which ends where the created name begins. An index is named after its
  // table ("table.index", as the index parser keys it). No pattern: the
  // batch creates nothing of the kind.
  CreateStatements(TextView pattern, bool index, TextView code);

  // A statement at or after position (from 0) creates the object (named
  // with or without the owner "dbo.", in any quoting).
  bool CreatesAfter(TextView name, size_t position) const;

 private:
  std::unordered_map<Text, size_t> last_;
};

}  // namespace fendrake
