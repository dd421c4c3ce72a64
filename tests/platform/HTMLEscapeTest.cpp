#include "platform/HTMLEscape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

using namespace platform;

// Each character, alone and among others, is kept or written as the
// reference its set gives it, for every set and for the characters on
// either side of the ones a set can replace (below 64, DEL, beyond ASCII).
TEST(HTMLEscapeTest, EachCharacterIsKeptOrWrittenAsItsReference) {
  const HTMLEscapes sets[] = {kEscapeAll,
                              kEscapeHelpName,
                              kEscapeQuotes,
                              HTMLEscapes{},
                              HTMLEscapes{false, false, false, false, false, true},
                              HTMLEscapes{true, false, false, false, false, false},
                              HTMLEscapes{false, false, true, false, true, false}};
  std::vector<char32_t> characters;
  for (char32_t c = 0; c < 0x110; ++c) characters.push_back(c);
  for (const char32_t c : {U'\uE000', U'\uFFFD', U'\U0010FFFF'}) characters.push_back(c);
  for (size_t s = 0; s < std::size(sets); ++s) {
    Text all;
    Text expectedAll;
    for (const char32_t c : characters) {
      const TextView reference = HTMLReference(c, sets[s]);
      const Text expected = reference.empty() ? Text(1, c) : Text(reference);
      EXPECT_EQ(EscapeHTML(U"x" + Text(1, c) + U"y", sets[s]), U"x" + expected + U"y")
          << s << " " << static_cast<uint32_t>(c);
      all += c;
      expectedAll += expected;
    }
    EXPECT_EQ(EscapeHTML(all, sets[s]), expectedAll) << s;
    Text appended = U"kept";
    AppendEscapedHTML(appended, all, sets[s]);
    EXPECT_EQ(appended, U"kept" + expectedAll) << s;
  }
  // The references themselves, as the sets give them.
  EXPECT_EQ(EscapeHTML(U"&<>\"'\x01\x7F", kEscapeHelpName), U"&amp;&lt;&gt;&quot;&#39;  ");
  EXPECT_EQ(EscapeHTML(U"&<>\"'\x01\x7F", kEscapeQuotes), U"&<>&quot;&#39;\x01\x7F");
}
