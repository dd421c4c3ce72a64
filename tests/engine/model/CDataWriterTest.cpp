// The sections written from a text's UTF-8 must be what the document holds
// for the decoded text, however the bytes are cut into pieces.
#include "engine/model/CDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XMLTestSupport.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/Placeholders.h"
#include "platform/TextDecoding.h"

namespace fendrake {
namespace {

using platform::T;

class CDataWriterTest : public testing::XMLTest {
 protected:
  // The content of a "Source" element that the document holds for the text.
  static std::string InDocument(const std::string& utf8) {
    const XmlNode parent = GetDocument(false).createElement(U"Objects");
    AddElement(parent, U"Source", platform::FromUtf8(utf8));
    const std::string element = testing::ChildrenAsTheDocumentHoldsThem(parent);
    const std::string open = "<Source>";
    const std::string close = "</Source>";
    return element.substr(open.size(), element.size() - open.size() - close.size());
  }
  static std::string Written(const std::vector<std::string_view>& pieces) {
    std::string bytes;
    const platform::XmlSink sink = [&](std::string_view piece) { bytes.append(piece); };
    CDataWriter writer(sink);
    for (const std::string_view piece : pieces) writer.Add(piece);
    writer.Finish();
    return bytes;
  }
  // The bytes cut between every two characters (a byte that begins no
  // sequence counts as one).
  static std::vector<std::string_view> Characters(std::string_view utf8) {
    std::vector<std::string_view> pieces;
    for (size_t at = 0; at < utf8.size();) {
      char32_t c = 0;
      const size_t length = std::max<size_t>(1, platform::DecodeUtf8Char(utf8, at, c));
      pieces.push_back(utf8.substr(at, length));
      at += length;
    }
    return pieces;
  }
};

std::string Utf8(const Text& text) { return platform::ToUtf8(text); }

TEST_F(CDataWriterTest, SectionsAreTheDocumentsForEveryCut) {
  const std::string masks = Utf8(Text{kCode5, kCode6, kCode7, kCode19, kCode8, kCode8, U'x', kCode8, U'y',
                                      kCode8, kCode8, kCode8, platform::Placeholder(12), kCode22, kCode181});
  const std::string dashBeforeEnd = Utf8(Text{U']', U']', kCode8, U'>', U']', U']', kCode8, kCode8, U'>'});
  const std::string longPlain = "<td>" + std::string(40 * 1024, 'a') + "]]>" + std::string(20 * 1024, 'b');
  const std::vector<std::string> texts = {
      "<b>x</b>",
      "<a]]>b]]]>c]]]]>>",
      "<p>ends ]]",
      "<p>" + masks,
      "<" + dashBeforeEnd,
      "<p>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 & \r\n\t\x7F",
      // Controls, U+FFFE and U+FFFF: characters XML cannot carry.
      "<\x01\x1F\xEF\xBF\xBE\xEF\xBF\xBF>",
      // Not UTF-8: a lone continuation byte, an overlong form, a surrogate,
      // bytes no sequence begins with, sequences cut short by a character
      // and by the end.
      "<\x80 \xC0\xAF \xED\xA0\x80 \xFE\xFF \xE2\x82x \xF0\x9F\x98",
      longPlain,
  };
  for (const std::string& text : texts) {
    const std::string expected = InDocument(text);
    EXPECT_EQ(Written({text}), expected) << text.substr(0, 40);
    EXPECT_EQ(Written(Characters(text)), expected) << text.substr(0, 40) << " a character at a time";
  }
}

TEST_F(CDataWriterTest, AnEmptyTextIsOneEmptySection) { EXPECT_EQ(Written({}), "<![CDATA[]]>"); }

}  // namespace
}  // namespace fendrake
