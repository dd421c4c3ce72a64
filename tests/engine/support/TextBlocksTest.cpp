/*
 * Checks how a block of markup and script is cut into typed sections, coloured, joined again and
 * taken apart into comments, code and HTML. Most colouring tests send a block through
 * ProcessVeltraneTag and compare the finished HTML, while Types and Sections look at the cut
 * itself. Shown turns the HTML back into the source text, which proves that colouring neither
 * loses nor adds a character. The order of calls on a collection matters: languages and tokens are
 * set first, then the text is sectioned or split, and only then is it coloured, extracted or
 * joined.
 */
#include "engine/support/TextBlocks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineLogCapture.h"
#include "engine/support/HelpBlocks.h"
#include "engine/support/HelpComments.h"
#include "engine/support/Masking.h"
#include "engine/support/ScriptCommentsAndStrings.h"
#include "engine/support/TextBlockMarkers.h"
#include "platform/EngineError.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToUtf8;

// The blank at the end belongs to the wrapper and not to the block, so Html must strip it together
// with the tags.
constexpr const char* kTableStart = "<table border=\"0\" summary=''><tr><td class='clsSource'> ";
constexpr const char* kTableEnd = "</td></tr></table>";

// These are compared letter for letter, including the upper-case FONT and the quotes. A script
// keyword is also bold, so it closes with kKeywordEnd, whose tags come in the reverse order of
// kKeyword; closing it with kEnd would not match.
const std::string kBlue = "<FONT color='blue'>";
const std::string kMaroon = "<FONT color='maroon'>";
const std::string kRed = "<FONT color='red'>";
const std::string kGreen = "<FONT color='green'>";
const std::string kGrey = "<FONT color='lightgrey'>";
const std::string kMagenta = "<FONT color='magenta'>";
const std::string kYellow = "<FONT color='black' style='background-color:yellow;'>";
const std::string kEnd = "</FONT>";
const std::string kKeyword = "<FONT color='blue'><b>";
const std::string kKeywordEnd = "</b></FONT>";

// The block as ProcessVeltraneTag shows it, without the source table.
std::string Html(const std::string& block) {
  Text help = T("<veltrane:xml>" + block + "</veltrane:xml>");
  ProcessVeltraneTag(help, T("XML"));
  std::string html = ToUtf8(help);
  const std::string start = kTableStart;
  // The problem is returned as text rather than thrown, so the comparison in the calling test
  // fails and prints the HTML that lacked the wrapper.
  if (html.rfind(start, 0) != 0 || !html.ends_with(kTableEnd)) return "not in the source table: " + html;
  return html.substr(start.size(), html.size() - start.size() - std::string(kTableEnd).size());
}

// Gives the section types in order. As the cases below show, 0 is plain text, 1 markup, 2 a markup
// comment, 3 server script, 6 client script, 7 a directive, 8 the tags around a script and 9 a
// style sheet.
std::vector<int32_t> Types(const std::string& block) {
  TextBlocks blocks;
  blocks.SectionByType(T(block), false, kOtherLanguage, false);
  std::vector<int32_t> types;
  for (const TextBlockPtr& section : blocks) types.push_back(section->BlockType);
  return types;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty string is found at every
// position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

// What a reader sees of the HTML: the generated tags gone, the escapes
// read back.
std::string Shown(std::string html) {
  // Line breaks are read back before the tags are dropped, or they would vanish with the other
  // generated tags. The blank in front belongs to the written break.
  ReplaceAll(html, " <br/>", "\n");
  std::string text;
  bool inTag = false;
  // Skipping from "<" to ">" works because the block's own angle brackets are still escaped at
  // this point; a bare one can only come from a generated tag. The ">" itself is dropped because
  // the flag is cleared after the character is tested.
  for (char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  ReplaceAll(text, "&nbsp;", " ");
  ReplaceAll(text, "&lt;", "<");
  ReplaceAll(text, "&gt;", ">");
  // The ampersand comes last: source text "&lt;" is written as "&amp;lt;", and undoing "&amp;"
  // first would turn it into "<".
  ReplaceAll(text, "&amp;", "&");
  return text;
}

class TextBlocksTest : public testing::EngineLogCapture {};

TEST_F(TextBlocksTest, MarkupBlocksThroughTheHelpMarkup) {
  struct Case {
    const char* what;
    std::string block;
    std::vector<int32_t> types;
    std::string html;  // the whole block, or a part of it when partial
    bool partial = false;
  };
  // The types show where the cuts fall. "<script>x // <%= y %> z</script>" gives 8, 6, 3, 6, 8:
  // opening tag, script, server script, script, closing tag. The second script section is still
  // inside the line comment, so " z" is green.
  const Case cases[] = {
      {"plain text is one plain section, unchanged", "just text, 1 < 2", {0}, "just text, 1 &lt; 2"},
      {"a run of markup", "<b>bold</b>", {1},
       kBlue + "&lt;" + kEnd + kMaroon + "b" + kEnd + kBlue + "&gt;" + kEnd + "bold" + kBlue + "&lt;/" + kEnd +
           kMaroon + "b" + kEnd + kBlue + "&gt;" + kEnd},
      {"an element never closed stays plain", "<p>one<br>two", {0}, "&lt;p&gt;one&lt;br&gt;two"},
      {"an HTML comment", "<!-- note -->", {2},
       kBlue + "&lt;!" + kEnd + kGrey + "-- note --" + kEnd + kBlue + "&gt;" + kEnd},
      {"attribute name red, value blue", "<a href='x.html'>x</a>", {1},
       kRed + "href" + kEnd + kBlue + "='x.html'" + kEnd, true},
      {"a server directive", "<%@ Language=VBScript %>", {7},
       kYellow + "&lt;%@ Language=VBScript %&gt;" + kEnd},
      {"server script is VBScript", "<% x = 1 %>", {3},
       kYellow + "&lt;%" + kEnd + " x = 1 " + kYellow + "%&gt;" + kEnd},
      {"a member named like a keyword is no keyword", "<script>obj.delete(); delete x;</script>", {8, 6, 8},
       "obj.delete(); " + kKeyword + "delete" + kKeywordEnd + " x;", true},
      {"VBScript keywords in any case", "<script language=\"vbscript\">DIM x</script>", {8, 6, 8},
       kKeyword + "DIM" + kKeywordEnd + " x", true},
      {"JScript keywords in their own case", "<script>VAR x; var y</script>", {8, 6, 8},
       "VAR x; " + kKeyword + "var" + kKeywordEnd + " y", true},
      {"a line comment goes on after server script", "<script>x // <%= y %> z</script>", {8, 6, 3, 6, 8},
       kGreen + " z" + kEnd, true},
      {"CDATA", "<x><![CDATA[a<b & c]]></x>", {1},
       kBlue + "&lt;![" + kEnd + kMagenta + "CDATA[" + kEnd + "a&lt;b &amp; c" + kBlue + "]]&gt;" + kEnd, true},
      {"a style sheet", "<style>p { color: red; }</style>", {1, 9, 1},
       kMaroon + "p" + kEnd + " {" + kRed + " color" + kEnd + ": " + kBlue + "red" + kEnd + "; }", true},
      {"a hyphen in a style value", "<style>p { font-family: a-b, c; }</style>", {1, 9, 1},
       kBlue + "a-b, c" + kEnd, true},
      {"an unclosed script tag keeps all text", "x <script src=a", {0, 0}, "x &lt;script src=a"},
      {"an unclosed style tag keeps all text", "x <style type=a", {0, 0}, "x &lt;style type=a"},
      {"the rest of an unclosed script tag after server script", "<script <%= u %> src=a", {8, 3, 0},
       " src=a", true},
      {"Latin-1 characters stay text", "<b>\u00AB \u00AA \u00C0 \u00DF \u201A \u00BB</b>", {1},
       "&gt;" + kEnd + "\u00AB \u00AA \u00C0 \u00DF \u201A \u00BB" + kBlue + "&lt;/", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Types(c.block), c.types) << c.what;
    const std::string html = Html(c.block);
    if (c.partial) {
      EXPECT_NE(html.find(c.html), std::string::npos) << c.what << "\n" << html;
    } else {
      EXPECT_EQ(html, c.html) << c.what;
    }
    // Checked for partial cases too, so a fragment that matches cannot hide text lost elsewhere in
    // the block.
    EXPECT_EQ(Shown(html), c.block) << c.what;
  }
  // Each language in the cases is a known one, so colouring them must log nothing.
  EXPECT_TRUE(LogText().empty()) << LogText();
}

// The block is cut into "<a href='", "<%=u%>" and "'>x</a>". The quote opened in section 0 is
// closed in section 2, so the third section must know that it begins inside a value.
TEST_F(TextBlocksTest, AValueCutByServerScriptGoesOnAfterIt) {
  const std::string block = "<a href='<%=u%>'>x</a>";
  TextBlocks blocks;
  blocks.SectionByType(T(block), false, kOtherLanguage, false);
  ASSERT_EQ(blocks.Count(), 3);
  const TextBlockPtr before = blocks.Item(T("0"));
  // Blanks around a key are ignored, so " 2 " finds the section held under "2".
  const TextBlockPtr after = blocks.Item(T(" 2 "));
  EXPECT_EQ(after->OpeningBlock, before);
  EXPECT_EQ(blocks.Item(T("1"))->ScriptLanguage, kVBScript);
  blocks.ColorCode();
  // Colouring leaves the quote still open at the end of the section here, and the section that
  // follows on through OpeningBlock takes it up. The third section closes the quote, so it has
  // nothing to hand on.
  EXPECT_EQ(before->Continuation, T("'"));
  EXPECT_TRUE(after->Continuation.empty());
  // Searching backwards from position 0 tests whether the text starts with the tag. At this stage
  // the tag is still spelled with marker characters, so the expected value is built with
  // GeneratedTag and not from kBlue.
  EXPECT_EQ(ToUtf8(after->Text).rfind(ToUtf8(GeneratedTag(T("FONT color='blue'"))) + "'", 0), 0u)
      << ToUtf8(after->Text);
  const std::string html = Html(block);
  EXPECT_NE(html.find(kRed + "href" + kEnd + kBlue + "='" + kEnd), std::string::npos) << html;
  EXPECT_NE(html.find(kBlue + "'" + kEnd + kBlue + "&gt;" + kEnd + "x"), std::string::npos) << html;
}

TEST_F(TextBlocksTest, ScriptCommentsAndStrings) {
  struct Case {
    const char* what;
    std::string block;
    std::string html;
  };
  const Case cases[] = {
      {"a block comment, keywords inside it plain", "<script>a /* if 'q' */ b</script>",
       "a " + kGreen + "/* if 'q' */" + kEnd + " b"},
      {"a double-quoted string", "<script>s = \"a // b\";</script>", "s = " + kRed + "\"a // b\"" + kEnd + ";"},
      {"a comment marker inside a single-quoted string", "<script>s = '/* x'; y</script>",
       "s = " + kRed + "'/* x'" + kEnd + "; y"},
      {"an escaped quote does not end the string", "<script>s = 'it\\'s'; t</script>",
       "s = " + kRed + "'it\\'s'" + kEnd + "; t"},
      {"a line comment ends at its line", "<script>a // c\r\nif</script>",
       "a " + kGreen + "// c" + kEnd + " <br/>" + kKeyword + "if" + kKeywordEnd},
      {"a VBScript comment", "<script language=vbscript>x ' it's \"q\"\r\nDim</script>",
       "x " + kGreen + "' it's \"q\"" + kEnd + " <br/>" + kKeyword + "Dim" + kKeywordEnd},
      {"VBScript rem", "<script language=vbscript>REM note</script>", kGreen + "REM note" + kEnd},
      {"VBScript On Error as one keyword", "<script language=vbscript>On  Error Resume</script>",
       kKeyword + "On&nbsp; Error" + kKeywordEnd + " " + kKeyword + "Resume" + kKeywordEnd},
      {"an unclosed string runs to the end", "<script>s = \"open</script>", "s = " + kRed + "\"open" + kEnd},
  };
  for (const Case& c : cases) {
    const std::string html = Html(c.block);
    EXPECT_NE(html.find(c.html), std::string::npos) << c.what << "\n" << html;
    // A CR LF becomes a single " <br/>", which Shown reads back as a line feed alone, so the
    // carriage returns are removed from the expected text as well.
    EXPECT_EQ(Shown(html), [&] {
      std::string shown = c.block;
      ReplaceAll(shown, "\r", "");
      return shown;
    }()) << c.what;
  }
}

TEST_F(TextBlocksTest, ContextCarriedBetweenSectionsOfOneSide) {
  // A block comment left open before server script goes on after it; the
  // server script between them has its own side.
  const std::string html = Html("<script>a /* b <% x = \"s\" %> c */ d</script>");
  EXPECT_NE(html.find(kGreen + "/* b " + kEnd), std::string::npos) << html;
  EXPECT_NE(html.find(kRed + "\"s\"" + kEnd), std::string::npos) << html;
  EXPECT_NE(html.find(kGreen + " c */" + kEnd + " d"), std::string::npos) << html;

  const ColouredText open = ColorCodeComments(T("x /* y"), false, T(""));
  EXPECT_EQ(open.Continuation, T("/*"));
  // A section that begins inside a line comment stays in it up to and including the first line
  // feed, so the colour ends after "\n" and "w" is plain. Without a line feed, as in the next
  // call, "//" is handed on again.
  const ColouredText line = ColorCodeComments(T(" z\nw"), false, T("//"));
  EXPECT_TRUE(line.Continuation.empty());
  EXPECT_EQ(line.Text, Text(1, kCommentColourStart) + T(" z\n") + kCommentColourEnd + T("w"));
  EXPECT_EQ(ColorCodeComments(T(" z"), false, T("//")).Continuation, T("//"));
  // With the flag set, as for VBScript, a single quote left open hands nothing on, while an open
  // double quote does.
  EXPECT_EQ(ColorCodeComments(T("a 'b"), true, T("")).Continuation, T(""));
  EXPECT_EQ(ColorCodeComments(T("a \"b"), true, T("")).Continuation, T("\""));
}

// The question is whether the end of the text lies in a comment begun on its last line: "x\ny //
// z" does, but in "a // b\nc" the line feed has already ended the comment.
TEST_F(TextBlocksTest, TheBlocksOwnSingleLineCommentTest) {
  struct Case {
    const char* text;
    bool in;
  } cases[] = {
      {"a // b", true}, {"a // b\nc", false}, {"x\ny // z", true}, {"none here", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInSingleLineComment(T(c.text), T("//")), c.in) << c.text;
  // Only the last line counts; the SQL scanners look from the first line feed on.
  EXPECT_FALSE(IsInSingleLineComment(T("-- a\nb"), T("--")));
}

// A script in a language that is not known gets the number 2, and the two messages come from
// different steps: sectioning reports the name "python", colouring reports the number. The script
// text must come through without any tag.
TEST_F(TextBlocksTest, UnknownLanguagesAreLoggedAndLeftUncoloured) {
  const std::string html = Html("<script language=\"python\">if x</script>");
  EXPECT_NE(html.find("&gt;" + kEnd + "if x" + kBlue), std::string::npos) << html;
  const std::string log = LogText();
  EXPECT_NE(log.find("TextBlocks::SectionByType:: - Unknown script language [python]."), std::string::npos) << log;
  EXPECT_NE(log.find("TextBlock::ColorCode:: Unknown color code scheme [2] for client script"), std::string::npos)
      << log;

  ClearLog();
  // The section is filled by hand because server script cut from a text gets the collection's
  // language, VBScript by default, and would not reach this message.
  TextBlock server;
  server.Text = T("<% x %>");
  server.BlockType = kServerScriptBlock;
  server.ScriptLanguage = kOtherLanguage;
  server.ColorCode(T(""));
  EXPECT_EQ(server.Text, T("<% x %>"));
  EXPECT_NE(LogText().find("Unknown color code scheme [2] for server script"), std::string::npos) << LogText();
}

TEST_F(TextBlocksTest, TheCollection) {
  TextBlocks blocks;
  EXPECT_EQ(blocks.Count(), 0);
  blocks.Add(T("a"));
  blocks.Add(T("b"));
  EXPECT_EQ(blocks.Count(), 2);
  EXPECT_TRUE(blocks.Exists(T(" 1 ")));
  EXPECT_FALSE(blocks.Exists(T("2")));
  // A key that is not held yields an empty section rather than null, and asking for it does not
  // add one, as the unchanged count shows.
  const TextBlockPtr missing = blocks.Item(T("7"));
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->Text.empty());
  EXPECT_EQ(blocks.Count(), 2);

  // After a removal the next key is taken: the new section replaces it.
  blocks.Remove(T("0"));
  // Removing a key that has already gone is accepted and changes nothing.
  blocks.Remove(T("0"));
  // The new key is the number of sections held. With "0" removed only "b" under "1" is left, so
  // the count of 1 makes "1" the next key and "c" takes the place of "b".
  blocks.Add(T("c"));
  EXPECT_EQ(blocks.Count(), 1);
  EXPECT_EQ(blocks.Item(T("1"))->Text, T("c"));
  std::string joined;
  for (const TextBlockPtr& block : blocks) joined += ToUtf8(block->Text);
  EXPECT_EQ(joined, "c");

  blocks.RemoveAll();
  EXPECT_EQ(blocks.Count(), 0);
  EXPECT_TRUE(blocks.JoinFromTokens().empty());

  // Sectioning appends to what is held.
  blocks.Add(T("c"));
  // The held "c" is followed by a plain section for the blank and one for the markup, three in
  // all. The join puts nothing between sections, so the blank in the result is the one from the
  // text.
  blocks.SectionByType(T(" <b>x</b>"), false, kOtherLanguage, false);
  EXPECT_EQ(blocks.Count(), 3);
  EXPECT_EQ(ToUtf8(blocks.JoinFromTokens()), "c <b>x</b>");
}

TEST_F(TextBlocksTest, ServerOnlyAndStartInScript) {
  TextBlocks serverOnly;
  // The last argument limits the cut to server script: the b tags stay inside the plain sections,
  // where the full cut would look for markup.
  serverOnly.SectionByType(T("<b> <% x %></b>"), false, kOtherLanguage, true);
  std::vector<int32_t> types;
  for (const TextBlockPtr& block : serverOnly) types.push_back(block->BlockType);
  EXPECT_EQ(types, (std::vector<int32_t>{0, 3, 0}));

  TextBlocks script;
  // Starting in script makes the text before and after the server script client script of the
  // given language, although no script tag stands around it.
  script.SectionByType(T("var a; <% x %> b"), true, kJScript, false);
  types.clear();
  for (const TextBlockPtr& block : script) types.push_back(block->BlockType);
  EXPECT_EQ(types, (std::vector<int32_t>{6, 3, 6}));
  EXPECT_EQ(script.Item(T("0"))->ScriptLanguage, kJScript);
}

TEST_F(TextBlocksTest, HelpTextAsTheRunReadsIt) {
  // Comment masking has hidden the quotes and dashes of the help text; the
  // block still shows its comment, strings and attribute values.
  const Text body = T(
      "<veltrane:xml>\r\n<!-- note -->\r\n<a title=\"t\" href='x'>y</a>\r\n"
      "<script>s = 'q'; // c\r\n</script>\r\n</veltrane:xml>");
  // The two markers are added outside the masked body, so the patterns given to GetBlockComment
  // can find them as they are.
  const Text help = T("/* ##BD_BEGIN ") + MaskDashesAndQuotes(body) + T(" ##BD_END */");
  const std::string html = ToUtf8(GetBlockComment(T("##BD_BEGIN\\s+"), T("(--)?\\s*##BD_END\\b"), help));
  EXPECT_NE(html.find(kGrey + "-- note --" + kEnd), std::string::npos) << html;
  EXPECT_NE(html.find(kRed + "title" + kEnd + kBlue + "=\"t\"" + kEnd), std::string::npos) << html;
  EXPECT_NE(html.find(kRed + "href" + kEnd + kBlue + "='x'" + kEnd), std::string::npos) << html;
  EXPECT_NE(html.find(kRed + "'q'" + kEnd), std::string::npos) << html;
  EXPECT_NE(html.find(kGreen + "// c" + kEnd), std::string::npos) << html;
}

TEST_F(TextBlocksTest, MarkerCharactersInTheTextOpenNothing) {
  Text block = T("<b>a");
  // Six marker characters enter the block as if the source had contained them. Each must come out
  // as the replacement character U+FFFD, because one kept as it is would later be written as a tag
  // or a colour.
  for (char32_t c : {kGeneratedTagOpen, kGeneratedTagClose, kValueColourStart, kNameColourEnd,
                     kCommentColourStart, platform::Placeholder(210)}) {
    block += c;
  }
  block += T("</b>");
  Text help = T("<veltrane:xml>") + block + T("</veltrane:xml>");
  ProcessVeltraneTag(help, T("XML"));
  const std::string html = ToUtf8(help);
  EXPECT_NE(html.find("a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"), std::string::npos) << html;
  EXPECT_EQ(html.find("<<"), std::string::npos) << html;

  // The masks of keyword letters share their numbers with colour codes
  // but not their characters: they stay letters.
  Text masked = T("<veltrane:xml><b>") + kCode192 + T("o ") + kCode195 + T("nd</b></veltrane:xml>");
  ProcessVeltraneTag(masked, T("XML"));
  // The letters are put back only after colouring: the first mask stands for "g" and the second
  // for "E", giving "go End". Had colouring taken them for markers, they would already be replaced
  // or turned into tags.
  UnmaskLetters(masked);
  EXPECT_NE(ToUtf8(masked).find("&gt;</FONT>go End<FONT color='blue'>&lt;/</FONT>"), std::string::npos)
      << ToUtf8(masked);
}

// Unfinished, crossed and repeated delimiters may be sectioned in whatever way, but each block
// must read back unchanged. The cases hold no carriage return, since Shown could not bring one
// back.
TEST_F(TextBlocksTest, HostileBlocksKeepEveryCharacter) {
  const std::string cases[] = {
      "<", "<%", "%>", "<script", "<style", "<!--", "-->", "<![CDATA[", "]]>", "<a href=", "<a href='",
      "<a href=\"x", "<% <% %> %>", "<script <% %> <% %>", "<style <% x %>>p{a:b}</style>",
      "<script>/* open", "<script>'open", "<div <!-- c --> a=b>t</div>", "</b></b>?>", "<?xml a=1 ?><x/>",
      "<a b c d e f g h>x</a>", "<<<<>>>>", "<a href=<%=u%>>t</a>", "<p>one<br/>two</p>",
      "<script>a='\\\\'; b=\"\\\"\"</script>", "<x a='1' b=\"2\" c=3 d e='>'>",
  };
  for (const std::string& block : cases) {
    EXPECT_EQ(Shown(Html(block)), block) << block;
  }
}

TEST_F(TextBlocksTest, TextAfterANestedSelfClosingTagIsNoAttribute) {
  // "<br/>" ends the first run of markup; "two" then starts the next run
  // as plain words, not as an attribute name.
  const std::string html = Html("<p>one<br/>two</p>");
  EXPECT_NE(html.find(kEnd + "two" + kBlue + "&lt;/"), std::string::npos) << html;
}

// The token is the delimiter at which the section begins. The type defaults to plain, so the
// expected lists below name it only for server script.
struct Section {
  std::string text;
  std::string token;
  int32_t type = kPlainBlock;
  bool operator==(const Section&) const = default;
};

// Found by argument-dependent lookup when a comparison fails; without it the test library would
// print the raw bytes of a section.
std::ostream& operator<<(std::ostream& out, const Section& section) {
  return out << "[" << section.text << "|" << section.token << "|" << section.type << "]";
}

std::vector<Section> Sections(const TextBlocks& blocks) {
  std::vector<Section> sections;
  for (const TextBlockPtr& block : blocks) {
    sections.push_back({ToUtf8(block->Text), ToUtf8(block->Token), block->BlockType});
  }
  return sections;
}

// In "a <% b %> c" the first section has no token, the stretch carries "<%", and the text after it
// carries "%>". The token is kept as the text spells it, so "<SCRIPT>" stays in upper case.
// Stretches side by side get no empty section between them.
TEST_F(TextBlocksTest, SplitByTokensCutsAtTheStartAndEndTokens) {
  const char* noStretch = "SplitByTokens: We have no more sections to work with. No sections contain ASP.";
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    bool searchASP;
    std::string text;
    std::vector<Section> sections;
    // The message is expected where a token occurs but no start is followed by an end. Text
    // without a token is not worth a message, and an unclosed start after a complete stretch is
    // cut off as a section of its own.
    bool logged = false;
  };
  const Case cases[] = {
      {"a stretch between text", "<%", "%>", false, "a <% b %> c", {{"a ", ""}, {"<% b %>", "<%"}, {" c", "%>"}}},
      {"with SearchASP the stretches are server script", "<%", "%>", true, "a <% b %> c",
       {{"a ", ""}, {"<% b %>", "<%", kServerScriptBlock}, {" c", "%>"}}},
      {"no token: one section, nothing logged", "<%", "%>", true, "plain", {{"plain", ""}}},
      {"a start never closed: one section", "<%", "%>", true, "a <% b", {{"a <% b", ""}}, true},
      {"an end without a start: one section", "<%", "%>", false, "a %> b", {{"a %> b", ""}}, true},
      {"a start inside a stretch is text", "<%", "%>", false, "<% a <% b %> c", {{"<% a <% b %>", "<%"}, {" c", "%>"}}},
      {"stretches side by side", "<%", "%>", false, "<%a%><%b%>", {{"<%a%>", "<%"}, {"<%b%>", "<%"}}},
      {"an unclosed start after a stretch", "<%", "%>", false, "<%a%> x <% y",
       {{"<%a%>", "<%"}, {" x ", "%>"}, {"<% y", "<%"}}},
      {"tokens without regard to case", "<script>", "</script>", false, "x<SCRIPT>y</Script>z",
       {{"x", ""}, {"<SCRIPT>y</Script>", "<SCRIPT>"}, {"z", "</Script>"}}},
      {"one token for both ends pairs up", "'", "'", false, "a 'b' c 'd'",
       {{"a ", ""}, {"'b'", "'"}, {" c ", "'"}, {"'d'", "'"}}},
      {"tokens are patterns", "<%=?", "%>", false, "<%= x %><% y %>", {{"<%= x %>", "<%="}, {"<% y %>", "<%"}}},
      {"markers and masks are text", "<%", "%>", false, "\u00AB<%\uE0AA%>\uE1DE",
       {{"\u00AB", ""}, {"<%\uE0AA%>", "<%"}, {"\uE1DE", "%>"}}},
  };
  for (const Case& c : cases) {
    ClearLog();
    TextBlocks blocks;
    // Splitting replaces what the collection held, unlike SectionByType, which appends; this
    // section must not appear in the result.
    blocks.Add(T("held before"));
    blocks.AddStartToken(T(c.start));
    blocks.AddEndToken(T(c.end));
    blocks.SetSearchASP(c.searchASP);
    blocks.SplitByTokens(T(c.text));
    EXPECT_EQ(Sections(blocks), c.sections) << c.what;
    EXPECT_EQ(ToUtf8(blocks.JoinFromTokens()), c.text) << c.what;
    EXPECT_EQ(LogText().find(noStretch) != std::string::npos, c.logged) << c.what << "\n" << LogText();
    for (const TextBlockPtr& block : blocks) {
      if (block->BlockType == kServerScriptBlock) {
        EXPECT_EQ(block->ScriptLanguage, kVBScript) << c.what;
      }
    }
  }
}

// The three ways of not splitting differ: an empty text leaves the sections alone, a missing end
// token still empties them, and a token that is not a valid pattern throws.
TEST_F(TextBlocksTest, SplitByTokensNeedsATextAndBothTokens) {
  TextBlocks blocks;
  blocks.Add(T("kept"));
  blocks.AddStartToken(T("<%"));
  blocks.AddEndToken(T("%>"));
  blocks.SplitByTokens(T(""));
  EXPECT_EQ(Sections(blocks), (std::vector<Section>{{"kept", ""}})) << "an empty text changes nothing";

  TextBlocks startOnly;
  startOnly.Add(T("dropped"));
  startOnly.AddStartToken(T("<%"));
  startOnly.SplitByTokens(T("a <% b %>"));
  EXPECT_EQ(startOnly.Count(), 0) << "without an end token the sections are only emptied";

  // A token that is no pattern fails the operation under its own name.
  TextBlocks broken;
  broken.AddStartToken(T("("));
  broken.AddEndToken(T("%>"));
  try {
    broken.SplitByTokens(T("a ( b %>"));
    // Without this line a call that did not throw would let the test pass.
    ADD_FAILURE() << "no error";
  } catch (const platform::EngineError& error) {
    EXPECT_NE(ToUtf8(error.Description()).find("TextBlocks::SplitByTokens::"), std::string::npos)
        << ToUtf8(error.Description());
  }

  // Many stretches are cut in one pass, every character kept.
  std::string many;
  // Each round adds the plain "t" and the stretch "<%s%>", so 20000 rounds make 40000 sections,
  // with no text left after the last one.
  for (int i = 0; i < 20000; ++i) many += "t<%s%>";
  TextBlocks large;
  large.AddStartToken(T("<%"));
  large.AddEndToken(T("%>"));
  large.SplitByTokens(T(many));
  EXPECT_EQ(large.Count(), 40000);
  EXPECT_EQ(ToUtf8(large.JoinFromTokens()), many);
}

// A block's comments and code, whole or joined section by section.
struct ExtractionCase {
  const char* what;
  std::string block;
  std::string comments;
  std::string code;
};

TEST_F(TextBlocksTest, ExtractCommentsSeparatesCommentsFromCode) {
  const ExtractionCase cases[] = {
      {"a markup comment", "<!-- c --><b>x</b>", "<!-- c -->", "<b>x</b>"},
      {"a line comment leaves blanks", "<script>a // c\r\nb</script>", "// c", "<script>a     \r\nb</script>"},
      {"a block comment leaves its line breaks", "<script>a /* x\r\ny */ b</script>", "/* x\r\ny */",
       "<script>a \r\n b</script>"},
      {"VBScript comments and rem", "<script language=vbscript>x ' it's\r\nrem note\r\ny = \"'q\"</script>",
       "' it's rem note", "<script language=vbscript>x       \r\n        \r\ny = \"'q\"</script>"},
      {"server script is VBScript, its comment ends before %>", "<% x = 1 ' note %>", "' note ",
       "<% x = 1        %>"},
      {"a comment goes on after server script", "<script>a /* b <% x %> c */ d</script>", "/* b  c */",
       "<script>a <% x %> d</script>"},
      {"markup after a comment left open counts as comment", "<script>/* open</script><b>x</b>",
       "/* open</script><b>x</b>", "<script>"},
      {"comment markers inside strings are code", "<script>s = '/* x'; // c</script>", "// c",
       "<script>s = '/* x';     </script>"},
      {"an escaped quote keeps the string open", "<script>s = 'it\\'s // no'; t</script>", "",
       "<script>s = 'it\\'s // no'; t</script>"},
      {"no markup at all", "just text", "", "just text"},
  };
  for (const ExtractionCase& c : cases) {
    TextBlocks blocks;
    blocks.SectionByType(T(c.block), false, kOtherLanguage, false);
    const TextBlocks::ExtractedTexts texts = blocks.ExtractComments();
    EXPECT_EQ(ToUtf8(texts.Comments), c.comments) << c.what;
    EXPECT_EQ(ToUtf8(texts.Code), c.code) << c.what;
    // Worked out once: what the sections become later does not change it.
    blocks.RemoveAll();
    EXPECT_EQ(ToUtf8(blocks.ExtractComments().Code), c.code) << c.what;
  }
}

// Plain text, markup and server script are kept; markup comments, directives, style rules and
// script elements with their tags are dropped. Blanks around a dropped section remain, which is
// why two stand before "<% s %>" in the first case.
TEST_F(TextBlocksTest, ExtractHTMLKeepsPlainMarkupAndServerScript) {
  struct Case {
    const char* what;
    std::string block;
    std::string html;
  };
  const Case cases[] = {
      {"every kind of section", "a <b>x</b> <!-- c --> <% s %> <script>j</script>", "a <b>x</b>  <% s %> "},
      {"style sheets and directives are left out", "<%@ Language=VBScript %><style>p{a:b}</style>",
       "<style></style>"},
      {"an unclosed tag is plain text", "<p>one<br>two", "<p>one<br>two"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    TextBlocks blocks;
    blocks.SectionByType(T(c.block), false, kOtherLanguage, false);
    EXPECT_EQ(ToUtf8(blocks.ExtractHTML()), c.html) << c.what;
    blocks.RemoveAll();
    EXPECT_EQ(ToUtf8(blocks.ExtractHTML()), c.html) << c.what << ": worked out once";
  }
}

// Every section adds its blank, even when its part is empty. "<!-- c --><b>x</b>" gives a blank,
// the comment and the blank of the empty second part on one side, and two blanks before "<b>x</b>"
// on the other.
TEST_F(TextBlocksTest, JoinsOfCommentsAndExtractedTextPutABlankBeforeEachSection) {
  const ExtractionCase cases[] = {
      {"comment then markup", "<!-- c --><b>x</b>", " <!-- c --> ", "  <b>x</b>"},
      {"a script's three sections", "<script>a // c</script>", "  // c ", " <script> a      </script>"},
      {"nothing extracted yet", "", "", ""},
  };
  for (const ExtractionCase& c : cases) {
    TextBlocks blocks;
    blocks.SectionByType(T(c.block), false, kOtherLanguage, false);
    // The joins read what ExtractComments stored in the sections. The empty block is joined
    // without that step and has no section, so not even a blank comes out.
    if (!c.block.empty()) blocks.ExtractComments();
    EXPECT_EQ(ToUtf8(blocks.JoinCommentsFromTokens()), c.comments) << c.what;
    EXPECT_EQ(ToUtf8(blocks.JoinExtractedTextFromTokens()), c.code) << c.what;
  }
}

TEST_F(TextBlocksTest, SectioningNotesWhatTheTextContains) {
  struct Case {
    const char* what;
    std::string block;
    bool serverOnly;
    // The expected flags are given by position, in this order, after serverOnly. A runat of
    // "server" in any case counts the element as server script, while another runat value sets
    // neither script flag.
    bool comments, serverScript, clientScript, html;
  };
  const Case cases[] = {
      {"plain text", "plain", false, false, false, false, false},
      {"a markup comment", "<!-- c -->", false, true, false, false, false},
      {"server script", "<% x %>", false, false, true, false, false},
      {"a script element", "<script>x</script>", false, false, false, true, false},
      {"a script element run at the server", "<script runat=SERVER>x</script>", false, false, true, false, false},
      {"a script element run elsewhere", "<script runat=client>x</script>", false, false, false, false, false},
      {"markup", "<b>x</b>", false, false, false, false, true},
      {"server-only sectioning looks for no markup", "<b><!-- c --></b>", true, true, false, false, false},
      {"all of them", "<b>x</b><!-- c --><% s %><script>j</script>", false, true, true, true, true},
      {"an unclosed script tag", "<script src=a", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    TextBlocks blocks;
    // Before any text is sectioned, none of the flags may be set.
    EXPECT_FALSE(blocks.ContainsComments() || blocks.ContainsServerScript() || blocks.ContainsClientScript() ||
                 blocks.ContainsHTML());
    blocks.SectionByType(T(c.block), false, kOtherLanguage, c.serverOnly);
    EXPECT_EQ(blocks.ContainsComments(), c.comments) << c.what;
    EXPECT_EQ(blocks.ContainsServerScript(), c.serverScript) << c.what;
    EXPECT_EQ(blocks.ContainsClientScript(), c.clientScript) << c.what;
    EXPECT_EQ(blocks.ContainsHTML(), c.html) << c.what;
  }
}

TEST_F(TextBlocksTest, TheLanguageSettersChooseTheScriptColouring) {
  struct Case {
    const char* what;
    int32_t server;
    int32_t client;
    std::string block;
    // Here 1 is VBScript, 3 is JScript and 0 a section that is not script, such as the tags. In
    // the last case the first element takes the VBScript setting and the second overrides it with
    // its own language attribute, giving 0, 1, 0, 0, 3, 0.
    std::vector<int32_t> languages;  // of the sections, in order
  };
  const Case cases[] = {
      {"the defaults", kVBScript, kJScript, "<% a %><script>b</script>", {1, 0, 3, 0}},
      {"server script in JScript", kJScript, kJScript, "<% var a %>", {3}},
      {"script elements in VBScript unless they say", kVBScript, kVBScript,
       "<script>Dim b</script><script language=jscript>c</script>", {0, 1, 0, 0, 3, 0}},
  };
  for (const Case& c : cases) {
    TextBlocks blocks;
    // The language is written into the sections while they are cut, so the setters have to come
    // before SectionByType.
    blocks.SetServerScriptLanguage(c.server);
    blocks.SetClientScriptLanguage(c.client);
    EXPECT_EQ(blocks.ServerScriptLanguage(), c.server);
    EXPECT_EQ(blocks.ClientScriptLanguage(), c.client);
    blocks.SectionByType(T(c.block), false, kOtherLanguage, false);
    std::vector<int32_t> languages;
    for (const TextBlockPtr& block : blocks) languages.push_back(block->ScriptLanguage);
    EXPECT_EQ(languages, c.languages) << c.what;
  }
  TextBlocks vbClient;
  vbClient.SetClientScriptLanguage(kVBScript);
  vbClient.SectionByType(T("<script>Dim x</script>"), false, kOtherLanguage, false);
  vbClient.ColorCode();
  EXPECT_NE(ToUtf8(vbClient.JoinFromTokens()).find("Dim"), std::string::npos);
  // Colouring puts marker characters around the keyword within the section's own text, so a text
  // still equal to "Dim x" would mean that no keyword was recognised.
  EXPECT_NE(vbClient.Item(T("1"))->Text, T("Dim x")) << "Dim is coloured as a VBScript keyword";
}

}  // namespace
}  // namespace fendrake
