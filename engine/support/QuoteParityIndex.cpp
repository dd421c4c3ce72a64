#include "engine/support/QuoteParityIndex.h"

#include <algorithm>

namespace fendrake {
namespace {

// Batches are mostly text without quotes: a block of characters that holds
// none is passed over whole, in a loop the compiler runs on vectors.
constexpr size_t kQuoteBlock = 32;

bool BlockHoldsQuote(const char32_t* block) {
  bool any = false;
  for (size_t i = 0; i < kQuoteBlock; ++i) any |= (block[i] == U'\'') | (block[i] == U'"');
  return any;
}

size_t CountBelow(const std::vector<size_t>& positions, size_t end) {
  return static_cast<size_t>(std::lower_bound(positions.begin(), positions.end(), end) - positions.begin());
}

}  // namespace

void QuoteParityIndex::Build() const {
  built_ = true;
  const TextView text = text_;
  size_t i = 0;
  while (i < text.size()) {
    if (i + kQuoteBlock <= text.size() && !BlockHoldsQuote(text.data() + i)) {
      i += kQuoteBlock;
      continue;
    }
    const size_t end = std::min(text.size(), i + kQuoteBlock);
    for (; i < end; ++i) {
      if (text[i] == U'\'') single_.push_back(i);
      else if (text[i] == U'"') double_.push_back(i);
    }
  }
}

bool QuoteParityIndex::InString(size_t end) const {
  return SingleQuotesBefore(end) % 2 == 1 || DoubleQuotesBefore(end) % 2 == 1;
}

size_t QuoteParityIndex::SingleQuotesBefore(size_t end) const {
  if (!built_) Build();
  return CountBelow(single_, end);
}

size_t QuoteParityIndex::DoubleQuotesBefore(size_t end) const {
  if (!built_) Build();
  return CountBelow(double_, end);
}

}  // namespace fendrake
