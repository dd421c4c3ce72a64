#pragma once
// Whether a place of one text lies inside a string literal, answered from
// the positions of its quote characters, found once. Scans that test many
// places of a long batch (every match of a pattern) pay O(log n) per test
// instead of counting quotes from the start each time. The positions are
// found at the first question: several scans of one batch each keep an
// index, and most of them never ask. The text must outlive the index.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

class QuoteParityIndex {
 public:
  explicit QuoteParityIndex(TextView text) : text_(text) {}

  // The same answer as IsInString(text.substr(0, end)): the prefix holds an
  // odd number of "'" or, failing that, of double quotes.
  bool InString(size_t end) const;
  // The number of "'" characters among the first `end` characters.
  size_t SingleQuotesBefore(size_t end) const;
  size_t DoubleQuotesBefore(size_t end) const;

 private:
  void Build() const;

  TextView text_;
  mutable bool built_ = false;
  mutable std::vector<size_t> single_;
  mutable std::vector<size_t> double_;
};

}  // namespace fendrake
