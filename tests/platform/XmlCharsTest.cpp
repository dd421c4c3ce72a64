#include "platform/XmlChars.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

// A character XML cannot carry becomes U+FFFD (EF BF BD) wherever it
// stands in a long text; every other one is written as it is.
TEST(XmlCharsTest, OnlyCharactersXmlCannotCarryAreReplaced) {
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'\x01', "\xEF\xBF\xBD"},  {U'\x1F', "\xEF\xBF\xBD"},       {U'\t', "\t"},
      {U'\n', "\n"},              {U'\r', "\r"},                   {U' ', " "},
      {U'\u00E9', "\xC3\xA9"},    {0xD800, "\xEF\xBF\xBD"},        {0xDFFF, "\xEF\xBF\xBD"},
      {0xE003, "\xEE\x80\x83"},   {0xFFFD, "\xEF\xBF\xBD"},        {0xFFFE, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBD"},   {0x10000, "\xF0\x90\x80\x80"},   {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    for (const size_t at : {0, 15, 16, 255, 256, 511, 700}) {
      Text text(at, U'a');
      text += c.c;
      text += Text(at % 7, U'b');
      EXPECT_EQ(ToXmlUtf8(text), std::string(at, 'a') + c.bytes + std::string(at % 7, 'b'))
          << static_cast<unsigned>(c.c) << " at " << at;
    }
  }
}

// A run of plain bytes ends at the first byte that is beyond ASCII, a
// control character XML cannot carry, or the stop byte, wherever in a
// block of sixteen it stands; tab, LF, CR and DEL belong to the run.
TEST(XmlCharsTest, APlainRunEndsAtTheFirstByteNotCarriedAsItIs) {
  const struct {
    char c;
    bool ends;
  } cases[] = {
      {'\x01', true}, {'\x1F', true}, {'\x00', true}, {'\x80', true}, {'\xC3', true}, {'\xFF', true},
      {']', true},    {'\t', false},  {'\n', false},  {'\r', false},  {' ', false},   {'\x7F', false},
      {'[', false},   {'>', false},
  };
  for (const auto& c : cases) {
    for (const size_t at : {0, 1, 15, 16, 17, 31, 32, 100}) {
      const std::string bytes = std::string(at, 'a') + c.c + std::string(at % 5, 'b');
      EXPECT_EQ(PlainXmlBytes(bytes, ']'), c.ends ? at : bytes.size()) << static_cast<int>(c.c) << " at " << at;
    }
  }
  EXPECT_EQ(PlainXmlBytes("", ']'), 0U);
}
