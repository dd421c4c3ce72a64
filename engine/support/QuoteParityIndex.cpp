#include "engine/support/QuoteParityIndex.h"

#include <algorithm>

namespace fendrake {
namespace {

size_t CountBelow(const std::vector<size_t>& positions, size_t end) {
  return static_cast<size_t>(std::lower_bound(positions.begin(), positions.end(), end) - positions.begin());
}

}  // namespace

QuoteParityIndex::QuoteParityIndex(TextView text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\'') single_.push_back(i);
    else if (text[i] == U'"') double_.push_back(i);
  }
}

bool QuoteParityIndex::InString(size_t end) const {
  return SingleQuotesBefore(end) % 2 == 1 || DoubleQuotesBefore(end) % 2 == 1;
}

size_t QuoteParityIndex::SingleQuotesBefore(size_t end) const { return CountBelow(single_, end); }

size_t QuoteParityIndex::DoubleQuotesBefore(size_t end) const { return CountBelow(double_, end); }

}  // namespace fendrake
