// The quote-parity index answers every prefix as IsInString does.
#include <gtest/gtest.h>

#include <random>

#include "engine/support/PositionTests.h"
#include "engine/support/QuoteParityIndex.h"

namespace fendrake {
namespace {

using platform::Text;

TEST(QuoteParityIndexTest, AgreesWithIsInStringOnEveryPrefix) {
  std::mt19937 random(7);
  const Text alphabet = U"ab '\"()[] -";
  const Text plain = U"ab ()[] -";
  for (int round = 0; round < 200; ++round) {
    // Half the texts hold quotes seldom, so that long stretches hold none.
    const bool sparse = round % 2 == 1;
    Text text;
    const size_t length = random() % (sparse ? 300 : 60);
    for (size_t i = 0; i < length; ++i) {
      text += sparse && random() % 24 != 0 ? plain[random() % plain.size()] : alphabet[random() % alphabet.size()];
    }
    const QuoteParityIndex index(text);
    for (size_t end = 0; end <= text.size() + 2; ++end) {
      ASSERT_EQ(index.InString(end), IsInString(TextView(text).substr(0, end))) << platform::ToUtf8(text) << " " << end;
    }
  }
}

TEST(QuoteParityIndexTest, CountsQuotesBeforeAPlace) {
  const Text text = U"x = 'it''s' + \"q\"";
  const QuoteParityIndex index(text);
  EXPECT_EQ(index.SingleQuotesBefore(0), 0u);
  EXPECT_EQ(index.SingleQuotesBefore(5), 1u);
  EXPECT_EQ(index.SingleQuotesBefore(text.size()), 4u);
  EXPECT_EQ(index.DoubleQuotesBefore(text.size()), 2u);
  EXPECT_TRUE(index.InString(6));
  EXPECT_FALSE(index.InString(11));
}

}  // namespace
}  // namespace fendrake
