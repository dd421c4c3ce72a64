// The document's bytes reach the file with the letter masks undone as
// UnmaskLettersUtf8 undoes them in the whole, however they are cut.
#include "engine/run/help/XMLUnmaskingStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"

namespace fendrake {
namespace {

using platform::Text;

std::string Utf8(const Text& text) { return platform::ToUtf8(text); }

std::string Streamed(const std::vector<std::string_view>& pieces) {
  std::ostringstream out;
  XMLUnmaskingStream stream(out);
  for (const std::string_view piece : pieces) stream.Write(piece);
  stream.Finish();
  return out.str();
}

TEST(XMLUnmaskingStreamTest, MasksAreUndoneWhereverThePiecesAreCut) {
  const std::vector<std::string> documents = {
      "<a>plain</a>",
      Utf8(Text{U'<', kCode181, U'x', kCode200, kCode23, U'>'}),
      Utf8(Text{kCode182, kCode183, kCode23, kCode23, kCode199}),
      // Masks the stream leaves: a punctuation mask, and other characters
      // led by the same byte.
      Utf8(Text{kCode5, U'a', kCode19, 0xE400, 0xEFFF}),
      // A lead byte without its sequence, and one cut short by the end.
      "a\xEE" + Utf8(Text{kCode184}) + "b\xEE\x82",
      "\xEE\xEE" + Utf8(Text{kCode196}) + "\xEE",
  };
  for (const std::string& document : documents) {
    // A mask cut short by the end is left as it was, as the whole's is.
    std::string expected = document;
    UnmaskLettersUtf8(expected);
    EXPECT_EQ(Streamed({document}), expected);
    for (size_t cut = 0; cut <= document.size(); ++cut) {
      const std::string_view all(document);
      EXPECT_EQ(Streamed({all.substr(0, cut), all.substr(cut)}), expected) << "cut at " << cut;
    }
    std::vector<std::string_view> bytes;
    for (size_t at = 0; at < document.size(); ++at) bytes.push_back(std::string_view(document).substr(at, 1));
    EXPECT_EQ(Streamed(bytes), expected) << "a byte at a time";
  }
}

}  // namespace
}  // namespace fendrake
