// The PDF writer over a small output folder: the XML document names three
// pages in two chapters and one page outside the folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "quarlen/Book.h"
#include "quarlen/BookPage.h"
#include "quarlen/BookText.h"
#include "quarlen/PdfRender.h"
#include "tests/FileSizeLimit.h"
#include "tests/FolderNames.h"
#include "tests/ScratchFolder.h"
#include "tests/SilentListener.h"

namespace quarlen {
namespace {

namespace fs = std::filesystem;

// The render script of this build, run by weasyprint's Python.
RenderTools BuiltRenderTools() {
  RenderTools tools;
  const std::string weasyprint = platform::FindOnPath("weasyprint");
  if (!weasyprint.empty()) tools.Python = ScriptInterpreter(weasyprint);
  tools.InstallationFolder = CARTALUNE_PROGRAM_DIR;
  tools.Script = tools.InstallationFolder / "quarlen_render.py";
  return tools;
}

class QuarlenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(CARTALUNE_FIXTURES_DIR) / "quarlen", folder_.Path(), fs::copy_options::recursive);
  }

  // Runs the program in the folder and gives back its exit code.
  int Run(const std::vector<std::string>& args, const RenderTools& tools = BuiltRenderTools()) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_.Path());
    const int code = RunQuarlen(args, messages_, tools);
    fs::current_path(before);
    return code;
  }

  // Names in the folder that the writer made for itself.
  std::vector<std::string> Leftovers() const { return NamesStartingWith(folder_.Path(), ".cartalune"); }

  ScratchFolder folder_{"quarlen"};
  std::ostringstream messages_;
};

TEST_F(QuarlenTest, TheBookFollowsTheContentsOncePerPageAndAddsWhatTheContentsMissed) {
  const BookPlan plan = PlanBook(folder_.Path(), "./book.xml", messages_);
  std::string order;
  for (const BookItem& item : plan.Items) {
    order += (item.Chapter ? "#" : "") + item.Title + "@" + std::to_string(item.Depth) + ";";
  }
  EXPECT_EQ(order, "#Procedures@0;byroyalty@1;reptq1@1;#Empty@0;#Missing@1;#Categorised objects@0;titleview@1;");
  EXPECT_EQ(plan.PageIds.at("reptq1.html"), "page-2");
  const std::string log = messages_.str();
  EXPECT_NE(log.find("Skipped [../x.html]: not a plain file name in the output folder."), std::string::npos) << log;
  EXPECT_NE(log.find("Skipped [gone.html]: the page was not found."), std::string::npos) << log;
  EXPECT_EQ(plan.Settings.Name, "Pubs & Résumé");
}

TEST_F(QuarlenTest, PagesKeepTheirTextWithLinksInsideTheBookOnly) {
  const BookPlan plan = PlanBook(folder_.Path(), "book.xml", messages_);
  const std::string book = RenderBook(plan, folder_.Path(), "letter", messages_);
  const struct {
    const char* text;
    bool present;
  } cases[] = {
      {"id=\"page-1-top\"", true},                    // anchors take the page's prefix
      {"<a href=\"#page-2-params\">reptq1</a>", true},  // a link to a page and its anchor
      {"<a href=\"#page-3\">titleview</a>", true},      // a link to a page added after the contents
      {"id=\"page-2-params\"", true},
      {"id=\"page-1-remarks\"", true},                 // named anchors become ids
      {"<a href=\"#page-1-top\">the top</a>", true},   // a link within the page
      {"see the manual and a lost page.", true},       // links out of the book are plain text
      {"https://example.com", false},
      {"clsTopMenu", false},                           // menus and scripts are dropped
      {"alert(1)", false},
      {"doc.js", false},
      {"onclick", false},
      {"src=\"plus.gif\"", true},                      // images of the folder only
      {"/etc/passwd", false},
      {"<link rel=\"stylesheet\" href=\"stylesheet.css\">", true},
      {"size: letter", true},
      {"content: \"© 2026 \\\"Pubs\\\"\"", true},        // the copyright footer
      {"Résumé", true},
  };
  for (const auto& c : cases) EXPECT_EQ(book.find(c.text) != std::string::npos, c.present) << c.text;
}

// The book is cut into parts only where a page break is forced anyway: at a
// chapter, or at a page that does not follow its chapter's heading; and
// into no part smaller than asked, unless the book is.
TEST_F(QuarlenTest, TheBookIsCutOnlyWhereItsPagesBreakAnyway) {
  const BookPlan plan = PlanBook(folder_.Path(), "book.xml", messages_);
  const std::vector<std::string> whole = {"<div class=\"quarlen-title\"",
                                          "<h1 class=\"quarlen-chapter\" id=\"chapter-1\"", "</body>"};
  const struct {
    BookCut cut;
    std::vector<std::string> starts;  // what the book holds at each bound
  } cases[] = {
      {{1, 1}, whole},
      {{1000, kMinPartBytes}, whole},
      {{1000, 1},
       {"<div class=\"quarlen-title\"", "<h1 class=\"quarlen-chapter\" id=\"chapter-1\"",
        "<section class=\"quarlen-page\" id=\"page-2\"", "<h1 class=\"quarlen-chapter\" id=\"chapter-2\"",
        "<h2 class=\"quarlen-chapter\" id=\"chapter-3\"", "<h1 class=\"quarlen-chapter\" id=\"chapter-4\"",
        "</body>"}},
  };
  for (const auto& c : cases) {
    BookBounds bounds;
    const std::string book = RenderBook(plan, folder_.Path(), "letter", messages_, &bounds, c.cut);
    EXPECT_EQ(book, RenderBook(plan, folder_.Path(), "letter", messages_));
    ASSERT_EQ(bounds.size(), c.starts.size()) << c.cut.Parts << "/" << c.cut.MinBytes;
    for (std::size_t n = 0; n < bounds.size(); ++n) {
      EXPECT_EQ(book.compare(bounds[n], c.starts[n].size(), c.starts[n]), 0)
          << c.cut.Parts << ": " << book.substr(bounds[n], 80);
    }
  }
}

TEST_F(QuarlenTest, ArgumentsAndDocumentsThatCannotMakeABookAreRefused) {
  EXPECT_EQ(Run({"book.xml", "book.pdf", "B5"}), 2);
  EXPECT_NE(messages_.str().find("The page size [B5] is not supported"), std::string::npos);
  EXPECT_EQ(Run({"book.xml", "book.pdf"}), 2);
  std::ofstream(folder_ / "dtd.xml") << "<!DOCTYPE Brevamark [<!ENTITY a 'x'>]><Brevamark/>";
  std::ofstream(folder_ / "broken.xml") << "<Brevamark><toc>";
  for (const char* xml : {"dtd.xml", "broken.xml", "absent.xml"}) {
    EXPECT_EQ(Run({xml, "book.pdf", "A4"}), 1) << xml;
  }
  EXPECT_FALSE(fs::exists(folder_ / "book.pdf"));
}

TEST(QuarlenTextTest, OnlyPlainNamesAreFilesOfTheFolder) {
  for (const char* name : {"a.html", "-x.html", "1_2.html", "R\xC3\xA9sum\xC3\xA9.html"}) {
    EXPECT_TRUE(IsPlainFileName(name)) << name;
    EXPECT_TRUE(IsFolderUrl(name)) << name;
  }
  for (const char* name : {"", ".", "..", "../x.html", "/etc/passwd", "a/b.html", "a\\b.html", "a\nb"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
    EXPECT_FALSE(IsFolderUrl(name)) << name;
  }
  // As a URL a name may not hide a scheme or a folder in %-escapes.
  for (const char* url : {"file:%2Ftmp%2Fpic.svg", "file:pic.svg", "http:x.png", "%2E%2E%2Fx.png", "a%2fb.png",
                          "..%5Cx.png", "%2E", "data:image/png;base64,AAAA", "pic.svg%00.png"}) {
    EXPECT_FALSE(IsFolderUrl(url)) << url;
  }
  EXPECT_TRUE(IsFolderUrl("plus.gif?v=2#top"));
  EXPECT_TRUE(IsFolderUrl("my%20picture.png"));
  EXPECT_EQ(CssString("a\"b\\c\nd"), "\"a\\\"b\\\\c\\A d\"");
}

// Runs of more than kLongestWholeRun characters without a blank are found
// (multi-byte characters count once). Up to kLongestSpannedRun characters
// such a run goes into a span of its own; a longer one gets a break point
// after every kLongRunPiece characters. Their text is kept as text, and
// shorter words and what surrounds a run stay as they are.
TEST(QuarlenTextTest, LongRunsAreFoundAndMadeToBreak) {
  const std::string twenty(kLongestWholeRun, 'x');
  const std::string nbsp = "\xC2\xA0";
  using Runs = std::vector<std::pair<size_t, size_t>>;
  const struct {
    std::string text;
    Runs runs;
  } cases[] = {
      {"", {}},
      {"SELECT a, b FROM t", {}},
      {twenty, {}},
      {twenty + "y", {{0, 21}}},
      {"a " + twenty + "yz\tb", {{2, 22}}},
      {twenty.substr(1) + nbsp + nbsp, {{0, 23}}},
      {twenty.substr(1) + nbsp, {}},
      {twenty + "1 " + twenty + "2\n" + twenty, {{0, 21}, {22, 21}}},
  };
  for (const auto& c : cases) EXPECT_EQ(LongRuns(c.text), c.runs) << c.text;

  const std::string zw(kBreakPoint);
  const std::string piece(kLongRunPiece, 'y');
  std::string longest;
  while (CharacterCount(longest) < kLongestSpannedRun) longest += piece.substr(1) + "\xC3\xA9";
  ASSERT_EQ(CharacterCount(longest), kLongestSpannedRun);  // multi-byte characters count once
  // Pieces of kLongRunPiece characters: "yyyyyyy\xC3\xA9", each 9 bytes.
  const auto broken = [&](size_t pieces, const std::string& tail) {
    std::string out;
    for (size_t n = 0; n < pieces; ++n) out += piece.substr(1) + "\xC3\xA9" + zw;
    return out + tail;
  };
  const struct {
    std::string text;
    std::string made;
  } breaks[] = {
      {longest, longest},
      {"a " + longest + "y b", "a " + broken(kLongestSpannedRun / kLongRunPiece, "y") + " b"},
      {longest + longest + " z", broken(2 * kLongestSpannedRun / kLongRunPiece - 1, piece.substr(1) + "\xC3\xA9 z")},
      // A combining mark stays with the character before it.
      {longest.substr(0, 9 * 7) + "yyyyyyy" + "e\xCC\x81" + piece,
       broken(7, "yyyyyyye\xCC\x81" + piece.substr(1) + zw + "y")},
  };
  for (const auto& c : breaks) EXPECT_EQ(WithBreakPoints(c.text), c.made) << c.text;

  const std::string body =
      BookPageBody("<p>short <i>" + twenty + "&lt;&gt;&amp; " + longest + "y</i> tail</p>", "page-1", {});
  EXPECT_NE(body.find("<p>short <i><span class=\"quarlen-run\">" + twenty + "&lt;&gt;&amp;</span> " +
                      broken(kLongestSpannedRun / kLongRunPiece, "y") + "</i> tail</p>"),
            std::string::npos)
      << body;
}

// Text of a PDF as pdftotext reads it, and the right edge of its words
// with the width of its pages.
struct PdfText {
  std::string text;
  double rightmostWord = 0;
  double pageWidth = 0;
};

double NumberAfter(const std::string& text, const std::string& name, size_t from) {
  const size_t at = text.find(name + "=\"", from);
  return at == std::string::npos ? 0 : std::stod(text.substr(at + name.size() + 2));
}

PdfText ReadPdf(const fs::path& pdf) {
  platform::ProcessOptions capture;
  capture.captureOutput = true;
  PdfText read;
  read.text = platform::RunProcess({"pdftotext", pdf.string(), "-"}, capture).output;
  const std::string boxes = platform::RunProcess({"pdftotext", "-bbox", pdf.string(), "-"}, capture).output;
  read.pageWidth = NumberAfter(boxes, "width", boxes.find("<page "));
  for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
    read.rightmostWord = std::max(read.rightmostWord, NumberAfter(boxes, "xMax", at));
  }
  return read;
}

// The text without blanks and the break points the book puts into long
// runs, which show nothing.
std::string WithoutBlanks(std::string text) {
  for (auto at = text.find(kBreakPoint); at != std::string::npos; at = text.find(kBreakPoint, at)) {
    text.erase(at, kBreakPoint.size());
  }
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') out += c;
  }
  return out;
}

// A long source line, a source line of many short coloured literals and a
// table with a long value, as the documentation pages write them, keep
// every character inside the page's margins.
TEST_F(QuarlenTest, LongLinesWrapAndWideTablesFitThePage) {
  if (platform::FindOnPath("weasyprint").empty() || platform::FindOnPath("pdftotext").empty()) {
    GTEST_SKIP() << "weasyprint or pdftotext is not installed";
  }
  fs::copy_file(fs::path(CARTALUNE_PROGRAM_DIR) / "stylesheet.css", folder_ / "stylesheet.css",
                fs::copy_options::overwrite_existing);
  std::string literal;
  for (int n = 0; literal.size() < 320; ++n) literal += "W" + std::to_string(1000 + n);
  std::string line = "INSERT INTO pub_info VALUES ('0736', '" + literal + "', 0x4749";
  line += std::string(400 - line.size() - 1, 'F') + ")";
  ASSERT_EQ(line.size(), 400u);
  std::string check = "(code <> '";
  for (int n = 0; n < 60; ++n) check += "C" + std::to_string(100 + n);
  check += "')";
  // A source line of short literals, each in its colour, some without a
  // blank after its comma.
  std::string coloured;
  for (int n = 0; n < 12; ++n) {
    coloured += std::string(n ? (n % 2 ? "," : ", ") : "") + "<font color='red'>'LCK_M_R" + std::to_string(n) + "'</font>";
  }
  std::ofstream(folder_ / "wide.html")
      << "<!DOCTYPE html><html><head><meta charset='utf-8'><link rel='stylesheet' href='stylesheet.css'></head>"
         "<body><h1 class='clsObjectName'>widecheck</h1><blockquote><table border='0' cellpadding='3' "
         "cellspacing='0' width='90%' summary='Constraints'><tr><td class='clsTableHeader'>Name</td>"
         "<td class='clsTableHeader'>Type</td><td class='clsTableHeader'>Columns</td>"
         "<td class='clsTableHeader'>Description</td></tr><tr><td class='clsTableBorderKey'>CK_code&nbsp;</td>"
         "<td nowrap class='clsTableBorderDataType'>CHECK&nbsp;</td><td class='clsTableBorderKey'>N/A&nbsp;</td>"
         "<td class='clsTableBorder'>Value: <i>"
      << EscapeHtml(check)
      << "</i><br/>&nbsp;</td></tr></table></blockquote><table border='0' summary=''><tr><td class='clsSource'>"
         "&nbsp;<br/>CREATE PROCEDURE fill AS <br/>&nbsp;&nbsp;&nbsp;"
      << EscapeHtml(line) << " <br/>&nbsp;&nbsp;&nbsp;WHERE wait_type IN (" << coloured << ") <br/></td></tr></table>"
      << "</body></html>";
  std::ofstream(folder_ / "wide.xml")
      << "<?xml version='1.0' encoding='utf-8'?><Brevamark><Settings><Name>wide</Name>"
         "<Stylesheet>stylesheet.css</Stylesheet></Settings><toc><content>"
         "<Entry name='widecheck' file='wide.html'/></content></toc></Brevamark>";
  ASSERT_EQ(Run({"wide.xml", "wide.pdf", "Letter"}), 0) << messages_.str();
  const PdfText pdf = ReadPdf(folder_ / "wide.pdf");
  const std::string text = WithoutBlanks(pdf.text);
  EXPECT_NE(text.find(WithoutBlanks(line)), std::string::npos) << pdf.text;
  EXPECT_NE(text.find(WithoutBlanks(check)), std::string::npos) << pdf.text;
  EXPECT_NE(text.find("'LCK_M_R10','LCK_M_R11')"), std::string::npos) << pdf.text;
  // Letter is 612 points wide; the book's right margin is 1.8 cm.
  ASSERT_GT(pdf.pageWidth, 600);
  EXPECT_LE(pdf.rightmostWord, pdf.pageWidth - 1.8 / 2.54 * 72 + 1);
}

std::string ToolText(const std::vector<std::string>& argv) {
  return platform::RunProcess(argv, {.captureOutput = true, .workingDirectory = {}}).output;
}

// What a reader sees of a PDF: its text, its named destinations with their
// pages, and each text's link target and the outline (fonts aside, whose
// subsets are named anew in every render).
std::string ReaderView(const fs::path& pdf) {
  std::string view = ToolText({"pdftotext", pdf.string(), "-"}) + ToolText({"pdfinfo", "-dests", pdf.string()});
  std::istringstream xml(ToolText({"pdftohtml", "-xml", "-i", "-stdout", pdf.string()}));
  const std::string stem = pdf.stem().string() + ".html#";
  for (std::string line; std::getline(xml, line);) {
    if (line.find("fontspec") != std::string::npos || line.find("<pdf2xml") != std::string::npos) continue;
    const auto font = line.find(" font=\"");
    if (font != std::string::npos) line.erase(font, line.find('"', font + 7) + 1 - font);
    for (auto at = line.find(stem); at != std::string::npos; at = line.find(stem)) line.replace(at, stem.size(), "#");
    view += line + "\n";
  }
  return view;
}

// The number the contents show after an entry.
std::string ContentsNumber(const std::string& text, const std::string& entry) {
  const auto at = text.find("\n" + entry + " ");
  if (at == std::string::npos) return {};
  const auto end = text.find('\n', at + 1);
  const auto digits = text.find_last_not_of("0123456789", end - 1);
  return text.substr(digits + 1, end - digits - 1);
}

// Laid out part by part, the book is the book laid out whole: the same
// pages with the same text, footers and contents' numbers, every link
// leading to the same place, the same destinations and outline.
TEST_F(QuarlenTest, ABookRenderedInPartsIsTheBookRenderedWhole) {
  for (const char* tool : {"weasyprint", "pdftotext", "pdfinfo", "pdftohtml"}) {
    if (platform::FindOnPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  }
  RenderTools whole = BuiltRenderTools();
  whole.Cut = {1, 1};
  RenderTools parts = BuiltRenderTools();
  parts.Cut = {1000, 1};
  // What the renderers made in the temporary folder goes with them.
  const fs::path temporary = folder_ / "tmp";
  fs::create_directory(temporary);
  const char* const outerTemporary = std::getenv("TMPDIR");
  const std::string restore = outerTemporary ? outerTemporary : "";
  ::setenv("TMPDIR", temporary.c_str(), 1);
  const int wholeCode = Run({"book.xml", "whole.pdf", "A4"}, whole);
  const int partsCode = Run({"book.xml", "parts.pdf", "A4"}, parts);
  if (outerTemporary) {
    ::setenv("TMPDIR", restore.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_EQ(wholeCode, 0) << messages_.str();
  ASSERT_EQ(partsCode, 0) << messages_.str();
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(temporary));
  const std::string view = ReaderView(folder_ / "parts.pdf");
  EXPECT_EQ(view, ReaderView(folder_ / "whole.pdf"));
  // The contents' numbers are the pages of the entries' destinations.
  const std::string text = ToolText({"pdftotext", (folder_ / "parts.pdf").string(), "-"});
  const std::string dests = ToolText({"pdfinfo", "-dests", (folder_ / "parts.pdf").string()});
  const struct {
    const char* entry;
    const char* anchor;
  } entries[] = {{"reptq1", "\"page-2\""}, {"Missing", "\"chapter-3\""}, {"titleview", "\"page-3\""}};
  for (const auto& e : entries) {
    const auto line = dests.rfind('\n', dests.find(e.anchor)) + 1;
    EXPECT_EQ(ContentsNumber(text, e.entry), std::to_string(std::stoi(dests.substr(line, 4)))) << e.entry << "\n" << text;
  }
  for (const char* link : {"<item page=\"3\">Procedures</item>", "<a href=\"#4\">reptq1</a>"}) {
    EXPECT_NE(view.find(link), std::string::npos) << link << "\n" << view;
  }
}

// What a description may name is kept out of the book where the page is
// read: images from elsewhere, SVG drawings of outside files, styles that
// name a URL, other image sources.
TEST(QuarlenPageTest, ElementsAndAttributesThatNameOutsideFilesAreDropped) {
  const std::string page =
      "<html><body><p>before</p>"
      "<img src=\"file:%2Ftmp%2Fpic.svg\"><img src=\"plus.gif\" srcset=\"/etc/a.png 2x\">"
      "<p style=\"background:url(http://127.0.0.1:8765/ping)\">d</p><p style=\"color: red\">kept</p>"
      "<p style=\"background: u\\72l(x)\">escaped</p>"
      "<svg><image href=\"file:///etc/x.svg\"></image><use xlink:href=\"/etc/y.svg#a\"></use>"
      "<image href=\"plus.gif\"></image></svg>"
      "<table background=\"http://example.com/b.png\"><tr><td>cell</td></tr></table>"
      "</body></html>";
  const std::string body = BookPageBody(page, "page-1", {});
  const struct {
    const char* text;
    bool present;
  } cases[] = {
      {"before", true},       {"file:", false},        {"src=\"plus.gif\"", true}, {"srcset", false},
      {"127.0.0.1", false},   {">d</p>", true},        {"color: red", true},       {"72l", false},
      {">escaped</p>", true}, {"/etc/", false},        {"href=\"plus.gif\"", true}, {"example.com", false},
      {"cell", true},
  };
  for (const auto& c : cases) EXPECT_EQ(body.find(c.text) != std::string::npos, c.present) << c.text << "\n" << body;
}

// A table of one row of one cell, as pages hold their source, is marked,
// with its row and cell, to be laid out as blocks; any other table, and a
// cell whose table spaces it or that has a width of its own, stays a table.
TEST(QuarlenPageTest, OnlyTablesOfOneCellAreLaidOutAsBlocks) {
  const struct {
    const char* table;
    bool marked;
  } cases[] = {
      {"<table border=\"0\" summary=\"\"><tr><td class=\"clsSource\">a <b>b</b></td></tr></table>", true},
      {"<table>\n<tbody> <!-- one --> <tr>\n<th>h</th>\n</tr></tbody>\n</table>", true},
      {"<table><tr><td>a</td><td>b</td></tr></table>", false},
      {"<table><tr><td>a</td></tr><tr><td>b</td></tr></table>", false},
      {"<table><caption>c</caption><tr><td>a</td></tr></table>", false},
      {"<table><tr><td>a</td></tr>text</table>", false},
      {"<table cellspacing=\"4\"><tr><td>a</td></tr></table>", false},
      {"<table><tr><td width=\"50%\">a</td></tr></table>", false},
      {"<table><tr></tr></table>", false},
  };
  const auto marks = [](const std::string& body) {
    std::vector<std::string> marked;
    for (auto at = body.find(" class=\""); at != std::string::npos; at = body.find(" class=\"", at + 1)) {
      const auto tag = body.rfind('<', at);
      const auto end = body.find('"', at + 8);
      const std::string classes = body.substr(at + 8, end - at - 8);
      const std::string name = body.substr(tag + 1, body.find(' ', tag) - tag - 1);
      if (classes.find(kBlockTableClass) != std::string::npos) marked.push_back(name + ":" + classes);
    }
    return marked;
  };
  for (const auto& c : cases) {
    const std::string body = BookPageBody(std::string("<html><body>") + c.table + "</body></html>", "page-1", {});
    const auto marked = marks(body);
    if (!c.marked) {
      EXPECT_EQ(marked, std::vector<std::string>{}) << c.table;
      continue;
    }
    const std::string cell = std::string(c.table).find("clsSource") != std::string::npos
                                 ? "td:clsSource quarlen-block"
                                 : "th:quarlen-block";
    EXPECT_EQ(marked, (std::vector<std::string>{"table:quarlen-block", "tr:quarlen-block", cell})) << body;
    EXPECT_NE(body.find(std::string(c.table).find("<b>") != std::string::npos ? "a <b>b</b>" : ">h<"),
              std::string::npos) << body;
  }
  // Inside a table of several cells, a cell's own table of one cell.
  const std::string nested = BookPageBody(
      "<html><body><table><tr><td>x</td><td><table><tr><td>y</td></tr></table></td></tr></table></body></html>",
      "page-1", {});
  EXPECT_EQ(marks(nested), (std::vector<std::string>{"table:quarlen-block", "tr:quarlen-block", "td:quarlen-block"}));
  EXPECT_EQ(nested.rfind("<table><tr>", 0), 0u) << nested;
}

TEST(QuarlenPageTest, FontColoursBecomeStylesTheRendererReads) {
  const struct {
    const char* font;
    const char* style;  // "" when the element gets none
  } cases[] = {
      {"<font color='blue'>SELECT</font>", "color: blue"},
      {"<font color=\"#00A0ff\">x</font>", "color: #00A0ff"},
      {"<font color='red' style='font-weight: bold'>x</font>", "color: red; font-weight: bold"},
      {"<font color='green' style='color: black'>x</font>", "color: green; color: black"},
      {"<font color='red; background: url(x.png)'>x</font>", ""},
      {"<font color='blue}body{display:none'>x</font>", ""},
      {"<font color='a#b'>x</font>", ""},
      {"<font color=''>x</font>", ""},
      {"<font class='clsLabelHeader'>x</font>", ""},
      {"<span color='blue'>x</span>", ""},
  };
  for (const auto& c : cases) {
    const std::string body = BookPageBody(std::string("<html><body><p>") + c.font + "</p></body></html>", "page-1", {});
    const auto at = body.find(" style=\"");
    const std::string style = at == std::string::npos ? "" : body.substr(at + 8, body.find('"', at + 8) - at - 8);
    EXPECT_EQ(style, c.style) << c.font << " -> " << body;
  }
}

TEST(QuarlenToolsTest, TheInterpreterIsTheOneTheRendererNames) {
  ScratchFolder folder("quarlen-tools");
  const struct {
    const char* script;
    std::vector<std::string> interpreter;
  } cases[] = {
      {"#!/usr/bin/python3\nimport x\n", {"/usr/bin/python3"}},
      {"#! /usr/bin/env python3 -I\r\n", {"/usr/bin/env", "python3", "-I"}},
      {"import x\n", {"python3"}},
      {"", {"python3"}},
  };
  for (const auto& c : cases) {
    std::ofstream(folder / "weasyprint", std::ios::trunc) << c.script;
    EXPECT_EQ(ScriptInterpreter(folder / "weasyprint"), c.interpreter) << c.script;
  }
  EXPECT_EQ(ScriptInterpreter(folder / "absent"), std::vector<std::string>{"python3"});
}

// A render that fails, or has no renderer, leaves the earlier PDF whole and
// nothing of its own.
TEST_F(QuarlenTest, AFailedRenderKeepsTheEarlierPDF) {
  std::ofstream(folder_ / "book.pdf") << "earlier";
  RenderTools failing = BuiltRenderTools();
  failing.Python = {"false"};
  RenderTools missing = BuiltRenderTools();
  missing.Python.clear();
  for (const RenderTools* tools : {&failing, &missing}) {
    EXPECT_EQ(Run({"book.xml", "book.pdf", "A4"}, *tools), 1);
    EXPECT_EQ(platform::ReadFileBytes(folder_ / "book.pdf"), "earlier");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
  EXPECT_NE(messages_.str().find("weasyprint is not installed."), std::string::npos) << messages_.str();
  EXPECT_NE(messages_.str().find("No PDF was written: weasyprint is not installed."), std::string::npos);
}

// A stand-in for weasyprint's Python: body runs in sh with the renderer's
// arguments, "$4" being the file to render into.
RenderTools StandInRenderer(const std::string& body) {
  RenderTools tools = BuiltRenderTools();
  tools.Python = {"/bin/sh", "-c", body};
  return tools;
}

// The last line of the messages, where the engine looks for the reason.
std::string LastLine(const std::string& messages) {
  std::string text = messages;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

// The PDF is rendered into a new file beside it whatever stands in its
// place, so a rerun over an earlier PDF replaces it; whatever keeps the
// PDF from being written is named on the last line, the earlier PDF stays
// and nothing is left of the new one.
TEST_F(QuarlenTest, APDFIsReplacedOnlyByACompleteOneAndAFailureSaysWhy) {
  constexpr char kGood[] = "printf '%%PDF new' > \"$4\"";
  const struct {
    const char* name;
    const char* earlier;  // nullptr: no PDF before
    bool folderInPlace;
    const char* renderer;
    int code;
    const char* pdf;  // what the PDF holds after; nullptr: none
    const char* last;
  } cases[] = {
      {"a first run", nullptr, false, kGood, 0, "%PDF new", "The PDF [./book.pdf] was written."},
      {"a rerun over an earlier PDF", "%PDF old", false, kGood, 0, "%PDF new", "The PDF [./book.pdf] was written."},
      {"a rerun that renders the same PDF", "%PDF new", false, kGood, 0, "%PDF new",
       "The PDF [./book.pdf] was written."},
      {"a rerun over an empty PDF", "", false, kGood, 0, "%PDF new", "The PDF [./book.pdf] was written."},
      {"a renderer that fails and says why", "%PDF old", false,
       "printf '%%PDF half' > \"$4\"; echo 'OSError: [Errno 28] No space left on device' >&2; exit 1", 1, "%PDF old",
       "No PDF was written: OSError: [Errno 28] No space left on device."},
      {"a renderer that cannot write the PDF", "%PDF old", false,
       "printf '%%PDF half' > \"$4\"; echo 'No space left on device'; exit 73", 1, "%PDF old",
       "No PDF was written: the PDF [./book.pdf] could not be written: No space left on device."},
      {"a renderer that fails silently", nullptr, false, "exit 3", 1, nullptr,
       "No PDF was written: weasyprint ended with error code 3."},
      {"a renderer ended after a warning", nullptr, false,
       "echo 'WARNING: Ignored an image' >&2; kill -9 $$", 1, nullptr,
       "No PDF was written: weasyprint ended with error code 137."},
      {"a renderer that leaves an empty file", nullptr, false, ": > \"$4\"", 1, nullptr,
       "No PDF was written: weasyprint wrote an empty PDF."},
      {"a folder in the PDF's place", nullptr, true, kGood, 1, nullptr, "No PDF was written: [./book.pdf] is a folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "book.pdf");
    if (c.earlier) std::ofstream(folder_ / "book.pdf") << c.earlier;
    if (c.folderInPlace) fs::create_directory(folder_ / "book.pdf");
    messages_.str("");
    EXPECT_EQ(Run({"./book.xml", "./book.pdf", "A4"}, StandInRenderer(c.renderer)), c.code);
    if (c.pdf) {
      EXPECT_EQ(platform::ReadFileBytes(folder_ / "book.pdf"), c.pdf);
    } else {
      EXPECT_EQ(fs::is_directory(folder_ / "book.pdf"), c.folderInPlace);
      EXPECT_FALSE(fs::is_regular_file(folder_ / "book.pdf"));
    }
    EXPECT_EQ(LastLine(messages_.str()), c.last) << messages_.str();
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// Under a file-size limit (a full disk, as far as the writer goes) the
// program says why it wrote no PDF, where the limit's signal killed it
// without a word, and the earlier PDF stays.
TEST_F(QuarlenTest, TheProgramUnderAFileSizeLimitSaysWhyItWroteNoPDF) {
  std::ofstream(folder_ / "book.pdf") << "%PDF old";
  platform::ProcessResult result;
  {
    const FileSizeLimit full(512);
    result = platform::RunProcess({(fs::path(CARTALUNE_PROGRAM_DIR) / "quarlen").string(), "./book.xml", "./book.pdf", "A4"},
                                  {.captureOutput = true, .workingDirectory = folder_.Path()});
  }
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_EQ(LastLine(result.output), "No PDF was written: the book [output.tmp] could not be written: File too large.");
  EXPECT_EQ(platform::ReadFileBytes(folder_ / "book.pdf"), "%PDF old");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Where the limit stops the render itself (a part's PDF, the joined PDF
// near its end), the program names the PDF and the system's reason, as for
// the book, where it passed on the renderer's crash text ("terminate called
// without an active exception") or the failed part; the earlier PDF stays
// and nothing of the render is left.
TEST_F(QuarlenTest, ARenderUnderAFileSizeLimitSaysThePDFCouldNotBeWritten) {
  if (platform::FindOnPath("weasyprint").empty()) GTEST_SKIP() << "weasyprint is not installed";
  const std::vector<std::string> command = {(fs::path(CARTALUNE_PROGRAM_DIR) / "quarlen").string(), "./book.xml",
                                            "./book.pdf", "A4"};
  const platform::ProcessOptions options{.captureOutput = true, .workingDirectory = folder_.Path()};
  const platform::ProcessResult first = platform::RunProcess(command, options);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto earlier = platform::ReadFileBytes(folder_ / "book.pdf");
  ASSERT_TRUE(earlier);
  // The book fits under each limit; the PDF, larger by its fonts, does not.
  const rlim_t book = fs::file_size(folder_ / "output.tmp");
  ASSERT_LT(book + 1024, earlier->size());
  for (const rlim_t limit : {book + 1, static_cast<rlim_t>(earlier->size() - 512)}) {
    SCOPED_TRACE(limit);
    platform::ProcessResult result;
    {
      const FileSizeLimit full(limit);
      result = platform::RunProcess(command, options);
    }
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(LastLine(result.output), "No PDF was written: the PDF [./book.pdf] could not be written: File too large.")
        << result.output;
    EXPECT_EQ(platform::ReadFileBytes(folder_ / "book.pdf"), earlier);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// The pages of the PDF as pdfinfo counts them.
std::string PdfPages(const fs::path& pdf) {
  const auto info = platform::RunProcess({"pdfinfo", pdf.string()}, {.captureOutput = true, .workingDirectory = {}});
  const std::size_t at = info.output.find("Pages:");
  if (at == std::string::npos) return "<none>";
  const std::size_t start = info.output.find_first_not_of(' ', at + 6);
  return info.output.substr(start, info.output.find('\n', start) - start);
}

TEST_F(QuarlenTest, WeasyprintRendersTheBookAtTheAskedSize) {
  if (platform::FindOnPath("weasyprint").empty() || platform::FindOnPath("pdftotext").empty()) {
    GTEST_SKIP() << "weasyprint or pdftotext is not installed";
  }
  ASSERT_EQ(Run({"./book.xml", "./book.pdf", "A4"}), 0) << messages_.str();
  EXPECT_TRUE(fs::exists(folder_ / "output.tmp"));
  platform::ProcessOptions capture;
  capture.captureOutput = true;
  const auto text = platform::RunProcess({"pdftotext", (folder_ / "book.pdf").string(), "-"}, capture);
  for (const char* word : {"Pubs & Résumé", "Contents", "byroyalty", "reptq1", "titleview", "Parameters"}) {
    EXPECT_NE(text.output.find(word), std::string::npos) << word;
  }
  const auto info = platform::RunProcess({"pdfinfo", (folder_ / "book.pdf").string()}, capture);
  EXPECT_NE(info.output.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.output;
  // The log counts the book's topics and the PDF's pages, each as it is.
  EXPECT_NE(messages_.str().find("The book holds 3 topics."), std::string::npos) << messages_.str();
  EXPECT_NE(messages_.str().find("The PDF holds " + PdfPages(folder_ / "book.pdf") + " pages."), std::string::npos)
      << messages_.str();
}

// Every rerun into the folder replaces the PDF of the one before, whether a
// page changed or not, rendered in parts (as the installed writer does) or
// whole.
TEST_F(QuarlenTest, ARerunIntoTheFolderReplacesTheEarlierPDF) {
  if (platform::FindOnPath("weasyprint").empty() || platform::FindOnPath("pdftotext").empty()) {
    GTEST_SKIP() << "weasyprint or pdftotext is not installed";
  }
  RenderTools inParts = BuiltRenderTools();
  inParts.Cut = {1000, 1};
  const struct {
    const char* name;
    const char* added;  // words added to a page before the run; nullptr: none
    const RenderTools tools;
  } runs[] = {{"first", nullptr, inParts},
              {"unchanged", nullptr, inParts},
              {"a page changed", "Rewritten since", inParts},
              {"whole, a page changed", "Changed again", BuiltRenderTools()}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    if (run.added) {
      std::string page = platform::ReadFileBytes(folder_ / "titleview.html").value_or("");
      page.insert(page.rfind("</body>"), std::string("<p>") + run.added + "</p>");
      ASSERT_TRUE(platform::WriteFileBytes(folder_ / "titleview.html", page));
    }
    messages_.str("");
    ASSERT_EQ(Run({"./book.xml", "./book.pdf", "Letter"}, run.tools), 0) << messages_.str();
    const auto text = platform::RunProcess({"pdftotext", (folder_ / "book.pdf").string(), "-"},
                                           {.captureOutput = true, .workingDirectory = {}});
    EXPECT_NE(text.output.find("titleview"), std::string::npos);
    if (run.added) {
      EXPECT_NE(text.output.find(run.added), std::string::npos) << text.output;
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace quarlen

namespace quarlen {
namespace {

std::string Svg(const std::string& text) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='40'><text x='5' y='30'>" + text +
         "</text></svg>";
}

// The renderer itself, on a book that names every kind of outside file:
// only the regular files of the output and installation folders are read;
// nothing is fetched from the network, no link leads out, no device or
// FIFO is opened (a FIFO would hang the render, /dev/zero fill memory).
TEST(QuarlenRenderTest, TheRendererReadsOnlyRegularFilesOfItsFolders) {
  const std::string weasyprint = platform::FindOnPath("weasyprint");
  if (weasyprint.empty() || platform::FindOnPath("pdftotext").empty()) {
    GTEST_SKIP() << "weasyprint or pdftotext is not installed";
  }
  ScratchFolder out("quarlen-render");
  ScratchFolder outside("quarlen-outside");
  std::ofstream(outside / "secret.svg") << Svg("OUTSIDESECRET");
  std::ofstream(out / "inside.svg") << Svg("INSIDEIMAGE");
  fs::create_symlink(outside / "secret.svg", out / "linked.svg");
  fs::create_symlink("/dev/zero", out / "zero.svg");
  ASSERT_EQ(::mkfifo((out / "fifo.svg").c_str(), 0600), 0);
  const SilentListener listener;
  const std::string ping = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/ping";
  const std::string outsideUrl = "file://" + (outside / "secret.svg").string();
  std::string escaped = (outside / "secret.svg").string();
  for (size_t at = 0; (at = escaped.find('/', at)) != std::string::npos;) escaped.replace(at, 1, "%2F");
  std::ofstream(out / "output.tmp")
      << "<!DOCTYPE html><html><head><meta charset='utf-8'><link rel='stylesheet' href='" << ping << "'>"
      << "<style>@import url('" << ping << "'); h1 { background: url('" << outsideUrl << "'); }</style></head><body>"
      << "<h1>Book</h1><img src='inside.svg'><img src='file:" << escaped << "'><img src='" << outsideUrl << "'>"
      << "<img src='linked.svg'><img src='zero.svg'><img src='fifo.svg'><img src='" << ping << "'>"
      << "<p style='background: url(" << ping << ")'>styled</p>"
      << "<svg width='300' height='40'><image href='" << outsideUrl << "' width='300' height='40'/></svg>"
      << "</body></html>";
  const RenderTools tools = BuiltRenderTools();
  std::vector<std::string> argv = tools.Python;
  for (const std::string& arg : {tools.Script.string(), (out / "output.tmp").string(), (out / "book.pdf").string(),
                                 std::string("1048576"), out.Path().string(), tools.InstallationFolder.string()}) {
    argv.push_back(arg);
  }
  platform::ProcessOptions options;
  options.captureOutput = true;
  options.timeLimit = std::chrono::seconds(120);  // a hang fails here rather than holding the suite
  options.environment = {"TMPDIR=" + out.Path().string()};  // weasyprint's own folder goes with the test's
  const auto render = platform::RunProcess(argv, options);
  ASSERT_FALSE(render.timedOut) << render.output;
  ASSERT_EQ(render.exitCode, 0) << render.output;
  EXPECT_FALSE(listener.Contacted());
  const auto text = platform::RunProcess({"pdftotext", (out / "book.pdf").string(), "-"}, {.captureOutput = true, .workingDirectory = {}});
  EXPECT_NE(text.output.find("INSIDEIMAGE"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("styled"), std::string::npos) << text.output;
  EXPECT_EQ(text.output.find("OUTSIDESECRET"), std::string::npos) << text.output;
  for (const char* refused : {"not a file of the output folder", "outside the output and installation folders",
                              "not a regular file"}) {
    EXPECT_NE(render.output.find(refused), std::string::npos) << refused << "\n" << render.output;
  }
}

// Whether the process runs (not ended, not a zombie waiting to be reaped).
bool Runs(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// A part's process ends with the renderer that started it, even when the
// renderer is killed outright and cannot end it: here the part has laid
// out its pages and waits for its first page's number on an input that
// stays open, where it would wait for ever.
TEST(QuarlenRenderTest, APartEndsWithTheRendererThatStartedIt) {
  const std::string weasyprint = platform::FindOnPath("weasyprint");
  if (weasyprint.empty()) GTEST_SKIP() << "weasyprint is not installed";
  ScratchFolder out("quarlen-part");
  const std::string book =
      "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body><p>part</p></body></html>";
  std::ofstream(out / "output.tmp") << book;
  ASSERT_EQ(::mkfifo((out / "input").c_str(), 0600), 0);
  // Opened for reading and writing, the FIFO does not wait for a reader.
  const int input = ::open((out / "input").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(input, 0);
  const RenderTools tools = BuiltRenderTools();
  std::string part;
  for (const std::string& word : tools.Python) part += "'" + word + "' ";
  const std::string size = std::to_string(book.size());
  part += "'" + tools.Script.string() + "' --part 0,0,0," + size + "," + size + "," + size + " '" +
          (out / "part.pdf").string() + "' $$ '" + (out / "output.tmp").string() + "' '" +
          (out / "book.pdf").string() + "' 1048576 '" + out.Path().string() + "'";
  // The renderer stand-in starts the part, waits until it has counted its
  // pages, and is killed.
  const std::string said = (out / "said").string();
  const auto renderer = platform::RunProcess(
      {"/bin/sh", "-c",
       part + " <'" + (out / "input").string() + "' >'" + said + "' 2>/dev/null & echo $!; while [ ! -s '" + said +
           "' ]; do sleep 0.1; done; kill -9 $$"},
      {.captureOutput = true,
       .workingDirectory = {},
       .timeLimit = std::chrono::seconds(120),
       .environment = {"TMPDIR=" + out.Path().string()}});
  ASSERT_FALSE(renderer.timedOut) << renderer.output;
  const int pid = std::stoi(renderer.output);
  // A hang fails here rather than holding the suite.
  for (int tick = 0; tick < 600 && Runs(pid); ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(Runs(pid));
  ::close(input);  // a part that runs on reads the end of its input and ends
  std::ifstream words(said);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(words), {}).find("\"pages\": 1"), std::string::npos);
}

}  // namespace
}  // namespace quarlen
