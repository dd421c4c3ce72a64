// Names and SQL text on their way into a page: escaped once.
#include "engine/support/HTMLText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/support/Placeholders.h"
#include "engine/support/SectionSQLCode.h"

namespace {

using platform::T;
using platform::Text;

TEST(HTMLTextTest, NamesAreUnmaskedThenEscaped) {
  struct Case {
    Text name;
    const char* html;
  };
  const Case cases[] = {
      {T("dbo.Orders"), "dbo.Orders"},
      {T("a<b>&\"c\" 'd'"), "a&lt;b&gt;&amp;&quot;c&quot; &#39;d&#39;"},
      {T("&lt;"), "&amp;lt;"},  // an entity in a name is text, not markup
      {T("x") + Text(1, fendrake::kCode5) + T("y"), "x&#39;y"},
      // A value only the run computes is marked for the analysis; the mark
      // stands for no character.
      {T("PK_ ") + Text(1, fendrake::kCode23) + T("CAST(NEWID() AS char(36))"), "PK_ CAST(NEWID() AS char(36))"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ToUtf8(fendrake::HTMLName(c.name)), c.html);
}

TEST(HTMLTextTest, SQLTextKeepsBlanksAndLineBreaksVisible) {
  EXPECT_EQ(platform::ToUtf8(fendrake::SQLTextAsHTML(T("a  <b>\nc"))), "a&nbsp; &lt;b&gt; <br/>c");
  // The placeholders of generated markup cannot open a tag from SQL text.
  const Text forged = Text(1, fendrake::kCode210) + T("script") + Text(1, fendrake::kCode211);
  EXPECT_EQ(platform::ToUtf8(fendrake::SQLTextAsHTML(forged)).find_first_of("<>"), std::string::npos);
}

// One escaper, the characters by set: what each caller escaped before.
TEST(HTMLTextTest, EscapeTurnsTheCharactersOfItsSetIntoReferences) {
  struct Case {
    fendrake::HTMLEscapes set;
    const char* html;
  };
  const Text text = T("a&b<c>d\"e'f &lt; \u00e9") + Text(1, U'\0') + T("\x01\t\r\n\x7F.");
  const Case cases[] = {
      {fendrake::kEscapeAll, "a&amp;b&lt;c&gt;d&quot;e&#39;f &amp;lt; \u00e9"},
      {fendrake::kEscapeMarkup, "a&amp;b&lt;c&gt;d\"e'f &amp;lt; \u00e9"},
      {fendrake::kEscapeEntryText, "a&amp;b&lt;c>d&quot;e&#39;f &amp;lt; \u00e9"},
      {fendrake::kEscapeQuotes, "a&b<c>d&quot;e&#39;f &lt; \u00e9"},
      {fendrake::HTMLEscapes{}, "a&b<c>d\"e'f &lt; \u00e9"},
  };
  // Control characters stay, but in a name for the help project, where
  // each becomes a blank (a NUL would cut the compiled index).
  const std::string controls = std::string(1, '\0') + "\x01\t\r\n\x7F.";
  for (const auto& c : cases) EXPECT_EQ(platform::ToUtf8(fendrake::EscapeHTML(text, c.set)), c.html + controls);
  EXPECT_EQ(platform::ToUtf8(fendrake::EscapeHTML(text, fendrake::kEscapeHelpName)),
            "a&amp;b&lt;c&gt;d&quot;e&#39;f &amp;lt; \u00e9      .");
  EXPECT_EQ(platform::ToUtf8(fendrake::EscapeHTML(text, fendrake::kEscapeHelpEntryText)),
            "a&amp;b&lt;c>d&quot;e&#39;f &amp;lt; \u00e9      .");
  EXPECT_EQ(fendrake::EscapeHTML(text), fendrake::EscapeHTML(text, fendrake::kEscapeAll));
}

// The placeholders of the colour tags become tags after the escape, so a
// "<" of the source stays text and a colour tag stays a tag.
TEST(HTMLTextTest, SourceIsEscapedBeforeItsColourTagsOpen) {
  Text source = Text(1, fendrake::kCode210) + T("font color='blue'") + Text(1, fendrake::kCode211) + T("a<b\r\n") +
                Text(1, fendrake::kCode210) + T("/font") + Text(1, fendrake::kCode211) + Text(1, fendrake::kCode212);
  fendrake::SectionSQLCode(source, false);
  EXPECT_EQ(platform::ToUtf8(source), "<font color='blue'>a&lt;b <br/></font> ");
}

Text Joined(const std::vector<platform::TextView>& pieces) {
  Text joined;
  for (platform::TextView piece : pieces) joined += piece;
  return joined;
}

Text Streamed(const std::vector<platform::TextView>& pieces) {
  Text out;
  size_t longest = 0;
  fendrake::UnmaskPieces(pieces, [&](platform::TextView stretch) {
    longest = std::max(longest, stretch.size());
    out += stretch;
  });
  EXPECT_LE(longest, size_t{1} << 13);  // bounded, whatever the size of a piece
  return out;
}

// A page streamed in pieces is unmasked as the joined page is: "--" masks
// pair left to right across piece and stretch boundaries, and a mask left
// unpaired stays.
TEST(HTMLTextTest, PiecesAreUnmaskedAsTheJoinedPage) {
  const Text dash(1, fendrake::kCode8);
  const Text quote(1, fendrake::kCode5);
  const size_t stretch = size_t{1} << 13;
  struct Case {
    size_t before;  // filler ahead of the masks
    size_t dashes;  // "-" masks in a row
    size_t cut;     // where the masks' run is cut into two pieces
  };
  const Case cases[] = {{0, 2, 1},           {10, 3, 2},          {stretch - 1, 2, 0}, {stretch - 1, 3, 1},
                        {stretch - 2, 3, 3}, {stretch - 1, 1, 0}, {2 * stretch - 1, 5, 2},
                        {stretch, 4, 4}};
  for (const Case& c : cases) {
    Text masks;
    for (size_t i = 0; i < c.dashes; ++i) masks += dash;
    const Text head = Text(c.before, U'x') + masks.substr(0, c.cut);
    const Text tail = masks.substr(c.cut) + quote + T("y") + Text(stretch + 7, U'z');
    const std::vector<platform::TextView> pieces{head, platform::TextView(), tail, quote};
    Text expected = Joined(pieces);
    fendrake::UnmaskInPlace(expected);
    EXPECT_EQ(Streamed(pieces), expected) << c.before << " " << c.dashes << " " << c.cut;
  }
  EXPECT_EQ(Streamed({}), Text());
  // Pieces without masks between masked ones, one of them longer than a
  // stretch: a dash mask before such a piece stays unpaired.
  // The pieces are views: every text they show is named here, so it lives
  // through the loop.
  const Text clean(stretch + 3, U'c');
  const Text masked = T("q") + dash;
  const Text threeDashes = dash + dash + dash;
  const Text ab = T("ab");
  const Text hyphen = T("-");
  const Text empty;
  std::vector<std::vector<platform::TextView>> cleanBetween{{masked, clean, threeDashes, ab, dash},
                                                            {clean, masked, hyphen, dash, quote, clean},
                                                            {dash, dash, clean, dash, empty, dash}};
  // Short pieces, with and without masks, gathered over a stretch's end:
  // a dash pair cut by the end, then one left unpaired before a long piece.
  std::vector<platform::TextView> shortOnes((stretch - 1) / 2, ab);
  shortOnes.insert(shortOnes.end(), {dash, dash, hyphen, masked, ab, dash, clean, dash, dash, ab});
  cleanBetween.push_back(shortOnes);
  for (const std::vector<platform::TextView>& pieces : cleanBetween) {
    Text expected = Joined(pieces);
    fendrake::UnmaskInPlace(expected);
    EXPECT_EQ(Streamed(pieces), expected);
  }
}

TEST(HTMLTextTest, NamesAreUnmaskedThenEscapedOnce) {
  // A masked quote becomes a real one and is then escaped, once.
  const Text masked = T("O") + Text(1, fendrake::kCode5) + T("Brien <b>&amp;");
  EXPECT_EQ(fendrake::HTMLName(masked), T("O&#39;Brien &lt;b&gt;&amp;amp;"));
  // Appended to a text, with or without masks, the same.
  for (const Text& name : {masked, T("a<b> c&d \x7f\u00e9"), T("")}) {
    Text appended = T("x");
    fendrake::AppendHTMLName(appended, name);
    EXPECT_EQ(appended, T("x") + fendrake::HTMLName(name));
  }
  EXPECT_EQ(fendrake::EscapeHTML(T("a\"b'c")), T("a&quot;b&#39;c"));
  EXPECT_EQ(fendrake::UnmaskedText(Text(1, fendrake::kCode19) + T("x]")), T("[x]"));
}

// A name's masks undone, its letters back and its run-time marks gone; a
// name without any (characters of every range below and above the
// placeholders) is the same text.
TEST(HTMLTextTest, UnmaskedTextUndoesEveryKindOfMask) {
  const Text plain(200, U'p');
  const struct {
    Text Masked;
    Text Expected;
  } cases[] = {
      {Text(), Text()},
      {U"plain é ퟿ 耀怀 😀", U"plain é ퟿ 耀怀 😀"},
      {Text(1, fendrake::kCode19) + U"x]", U"[x]"},
      {U"a" + Text(1, fendrake::kCode23) + U"b", U"ab"},
      {plain + fendrake::kCode5 + U"s" + fendrake::kCode184, plain + U"'ss"},
      {U"O" + Text(1, fendrake::kCode5) + U"Brien", U"O'Brien"},
  };
  for (const auto& c : cases) EXPECT_EQ(fendrake::UnmaskedText(c.Masked), c.Expected) << c.Masked.size();
}

TEST(HTMLTextTest, DescriptionsStayAuthorHtml) {
  EXPECT_EQ(fendrake::DescriptionHTML(T("<b>one</b>\r\ntwo\nthree\r\n")), T("<b>one</b><br/>two\nthree<br/>"));
}

}  // namespace
