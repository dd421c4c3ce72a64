#include "engine/run/help/HTMLContentsPage.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PageText.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SectionPageName.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "platform/RegExp.h"
#include "platform/XmlDocument.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char32_t kLineBreak[] = U"\r\n";

// Opening and closing of the banner shared with the index page.
Text PageHead(const RunContext& run) {
  return T("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><HEAD>"
           "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>"
           "<link REL='stylesheet' TYPE='text/css' HREF='") +
         EscapeHtml(run.StyleSheet) +
         T("'><SCRIPT type='text/javascript' SRC='doc.js' language='javascript1.1'>"
           "</SCRIPT></HEAD><BODY><div id='divBanner'><TABLE CLASS='tocBanner' CELLSPACING='0' cellpadding='0'>"
           "<tr><td colspan='5' height='3px'></td></tr>");
}

Text Caption(const Text& text) { return EscapeHtml(text); }

Text Header(RunContext& run) {
  auto& general = run.Engine->Formatter();
  const Text overview = Caption(general.TypeName().Overview());
  return PageHead(run) +
         T("<TR><td align='right' width='5px'>&nbsp;</td><TD id='tocContents' class='tdActiveTab' title='") +
         Caption(general.ToCContentsTitle()) + T("'>") + Caption(general.ToCContents()) +
         T("</TD><td align='left' width='20px'>&nbsp;</td>") +
         T("<TD id='tocIndex' class='tdInActiveTab' onClick='location.href=\"CartalHTMLIndex.html\";' title='") +
         Caption(general.ToCIndexTitle()) + T("'>") + Caption(general.ToCIndex()) +
         T("</TD><td align='left' width='100%'>&nbsp;</td></TR></TABLE></div><DIV id='divToCContent'>"
           "<img  src='tocdoc.gif' class='tocImage' style='position:relative; left:0px; ' "
           "onclick=' openLink (\"o1\");' title='") +
         overview + T("' alt='") + overview +
         T("'><a id='o1' href='default.html' title='") + overview +
         T("' target='right' style='position:relative; left:4px;' class='clsSectionLink'>") +
         platform::ReplaceAll(overview, U" ", U"&nbsp;") + T("</a><br/>");
}

const Text kFooter = T("<div id='divToCFooter'/></BODY></HTML>");

// The characters a leaf link adds beyond its names (LeafLink).
constexpr size_t kLeafLinkRoom = 400;

// Where what stands in text from at on, without regard to ASCII case.
size_t FindNoCase(TextView text, TextView what, size_t at) {
  const auto equal = [](char32_t x, char32_t y) { return platform::AsciiLower(x) == platform::AsciiLower(y); };
  const auto hit = std::search(text.begin() + static_cast<ptrdiff_t>(std::min(at, text.size())), text.end(),
                               what.begin(), what.end(), equal);
  return hit == text.end() ? Text::npos : static_cast<size_t>(hit - text.begin());
}

struct SitemapTarget {
  Text Target;
  Text Title;
};

bool IsXmlBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

// A character an XML attribute keeps as it is: not markup, not a quote, no
// line break or tab (the parser would turn those into blanks), no control.
bool IsPlainValueChar(char32_t c) {
  return c >= 0x20 && c != U'<' && c != U'&' && c != U'"' && (c < 0xD800 || (c > 0xDFFF && c < 0xFFFE)) &&
         c <= 0x10FFFF;
}

// One character reference or predefined entity at text[at] ("&"): its
// character, and at moved past it. False when it is not one of those or
// names a character XML does not allow.
bool ReadReference(TextView text, size_t& at, Text& out) {
  const size_t end = text.find(U';', at);
  if (end == TextView::npos || end - at > 12) return false;
  const TextView name = text.substr(at + 1, end - at - 1);
  static const std::pair<TextView, char32_t> kNamed[] = {
      {U"amp", U'&'}, {U"lt", U'<'}, {U"gt", U'>'}, {U"quot", U'"'}, {U"apos", U'\''}};
  for (const auto& [entity, c] : kNamed) {
    if (name == entity) {
      out += c;
      at = end + 1;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != U'#') return false;
  const bool hex = name[1] == U'x';
  const TextView digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  char32_t value = 0;
  for (char32_t d : digits) {
    const int digit = d >= U'0' && d <= U'9'                  ? static_cast<int>(d - U'0')
                      : hex && d >= U'a' && d <= U'f'         ? static_cast<int>(d - U'a' + 10)
                      : hex && d >= U'A' && d <= U'F'         ? static_cast<int>(d - U'A' + 10)
                                                              : -1;
    if (digit < 0) return false;
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    if (value > 0x10FFFF) return false;
  }
  if (!(value == 0x9 || value == 0xA || value == 0xD || IsPlainValueChar(value) || value == U'<' ||
        value == U'&' || value == U'"')) {
    return false;
  }
  out += value;
  at = end + 1;
  return true;
}

// A double-quoted attribute value from text[at] (after its quote) up to its
// closing quote, references decoded; at moved past the closing quote.
bool ReadQuotedValue(TextView text, size_t& at, Text& out) {
  while (at < text.size()) {
    const char32_t c = text[at];
    if (c == U'"') {
      ++at;
      return true;
    }
    if (c == U'&') {
      if (!ReadReference(text, at, out)) return false;
      continue;
    }
    if (!IsPlainValueChar(c)) return false;
    out += c;
    ++at;
  }
  return false;
}

bool ReadLiteral(TextView text, size_t& at, TextView literal) {
  if (text.substr(at, literal.size()) != literal) return false;
  at += literal.size();
  return true;
}

// The parameters as the contents writers spell them: only blanks and
// '<param name="..." value="...">' tags. Reading them directly spares an
// XML document per contents entry; false (nothing read) for any other
// shape, which the XML reading then decides.
bool ReadWrittenParameters(TextView parameters, SitemapTarget& link) {
  bool haveTarget = false;
  bool haveTitle = false;
  size_t at = 0;
  for (;;) {
    while (at < parameters.size() && IsXmlBlank(parameters[at])) ++at;
    if (at == parameters.size()) return true;
    Text name;
    Text value;
    if (!ReadLiteral(parameters, at, U"<param name=\"") || !ReadQuotedValue(parameters, at, name) ||
        !ReadLiteral(parameters, at, U" value=\"") || !ReadQuotedValue(parameters, at, value)) {
      return false;
    }
    if (!ReadLiteral(parameters, at, U">") && !ReadLiteral(parameters, at, U"/>") &&
        !ReadLiteral(parameters, at, U" />")) {
      return false;
    }
    if (name == U"Local" && !haveTarget) {
      link.Target = std::move(value);
      haveTarget = true;
    } else if (name == U"Name" && !haveTitle) {
      link.Title = std::move(value);
      haveTitle = true;
    }
  }
}

// The Name and Local parameters of one sitemap object. Each "<param ...>"
// tag is closed as XML; quoted values may hold ">" and entities. Nothing
// when the parameters do not read as XML.
std::optional<SitemapTarget> ReadParameters(TextView parameters) {
  SitemapTarget written;
  if (ReadWrittenParameters(parameters, written)) return written;
  static const platform::RegExp paramTag(
      U"<(param(?:\\s+[^\\s=>/]+\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>\"']+))*)\\s*/?>", true, true);
  const Text xml = T("<a>") + paramTag.Replace(parameters, U"<$1/>") + T("</a>");
  platform::XmlDocument document;
  if (!document.LoadXML(xml)) return std::nullopt;
  auto value = [&](const char* name) {
    const auto node = document.selectSingleNode(T("//param[@name='") + T(name) + T("']/@value"));
    return node ? node.text() : Text();
  };
  return SitemapTarget{value("Local"), value("Name")};
}

Text LeafLink(size_t n, const SitemapTarget& link) {
  const Text id = T("a") + platform::ToText(static_cast<long long>(n));
  const Text title = EscapeHtml(link.Title);
  return T("<img  src='tocdoc.gif' class='tocImage' style='position:relative; left:xxxpx; ' onclick=' openLink (\"") +
         id + T("\");' title='") + title + T("' alt='") + title + T("'><a id='") + id + T("' href='") +
         EscapeHtml(PageHref(link.Target)) +
         T("' style='position:relative; left:yyypx; padding-right:xxxpx;' title='") + title +
         T("' target='right' class='clsSectionLink'>") + platform::ReplaceAll(title, U" ", U"&nbsp;") +
         T("</a><br/>");
}

// The flat page: header, one link per sitemap object with a target, the
// markup between the objects kept, footer.
Text FlatPage(RunContext& run, const Text& toc) {
  static const platform::RegExp objectTag(U"<object\\s+type\\s*=\\s*['\"]text/sitemap['\"]\\s*>", true, true);
  Text page = Header(run);
  const auto objects = objectTag.Execute(toc);
  // A link of the page is a few times the sitemap object it replaces; room
  // for the whole contents times a fixed factor would hold several times
  // the page for a large project.
  page.reserve(page.size() + toc.size() + objects.size() * kLeafLinkRoom);
  size_t previousEnd = 0;
  for (size_t n = 0; n < objects.size(); ++n) {
    const auto& object = objects[n];
    if (n == 0) {
      page += T("<UL>") + toc.substr(0, object.FirstIndex);
    } else if (object.FirstIndex > previousEnd) {
      page += toc.substr(previousEnd, object.FirstIndex - previousEnd - 1);
    }
    const size_t start = object.FirstIndex + object.Length;
    size_t close = FindNoCase(toc, U"</object>", start);
    if (close == Text::npos) close = toc.size();
    const auto link = ReadParameters(TextView(toc).substr(start, close - start));
    if (link && !link->Target.empty()) page += LeafLink(n, *link);
    previousEnd = std::min(toc.size(), close + 9);
  }
  if (!objects.empty()) page += toc.substr(previousEnd) + T("</UL>");
  return page + kFooter;
}

Text RemoveNoCase(TextView text, TextView what) {
  Text out;
  size_t at = 0;
  for (size_t hit; (hit = FindNoCase(text, what, at)) != Text::npos; at = hit + what.size()) {
    out.append(text.substr(at, hit - at));
  }
  out.append(text.substr(at));
  return out;
}

// Appends text with "xxx" and "yyy" replaced by the two numbers, in one
// pass (the two replacements cannot meet, so the order does not matter).
void AppendIndented(Text& out, TextView text, long long x, long long y) {
  const Text xText = platform::ToText(x);
  const Text yText = platform::ToText(y);
  size_t copied = 0;
  for (size_t i = 0; i + 3 <= text.size();) {
    const TextView three = text.substr(i, 3);
    if (three != U"xxx" && three != U"yyy") {
      ++i;
      continue;
    }
    out.append(text.substr(copied, i - copied));
    out += three[0] == U'x' ? xText : yText;
    i += 3;
    copied = i;
  }
  out.append(text.substr(copied));
}

Text Indented(Text text, long long x, long long y) {
  Text out;
  out.reserve(text.size());
  AppendIndented(out, text, x, y);
  return out;
}

Text Number(long long value) { return platform::ToText(value); }

// A book: the heading before a list, a plus image that opens it, and the
// hidden block of its children (closed when the list closes).
Text BookOpening(Text heading, size_t id, long long depth) {
  if (heading.rfind(U"<img ", 0) == 0) {
    const size_t end = heading.find(U'>');
    heading = end == Text::npos ? Text() : heading.substr(end + 1);
  }
  heading = Indented(heading, 4, 4);
  const Text n = Number(static_cast<long long>(id));
  return T("<div id='span") + n + T("ex' style='padding-left:") + Number(std::max(0LL, depth - 1) * 15) +
         T("px; padding-right:") + Number(depth * 15 + 15) + T("px;'><img id='plus") + n +
         T("' src='plus.gif' class='tocImage' onclick=' expandCollapse ( \"span") + n + T("\", plus") + n +
         T(");' title='+' alt='+'>") + heading + T("</div><div id='span") + n + T("' style='display:none;'>") +
         kLineBreak;
}

// Links inside depth lists, shifted 15 pixels per level.
void AppendLeaves(Text& out, TextView links, long long depth) {
  if (depth < 1) {
    AppendIndented(out, links, 4, 4);
  } else {
    AppendIndented(out, links, depth * 15, depth * 15 + 4);
  }
}

// The "<ul>" and "</ul>" tags (any case) of a page in order; each kind is
// searched for once past the last one found, so the page is read once.
class ListTags {
 public:
  explicit ListTags(TextView page)
      : page_(page), open_(FindNoCase(page, U"<ul>", 0)), close_(FindNoCase(page, U"</ul>", 0)) {}
  // The next tag at or after from (npos at the end); its length in length.
  size_t Next(size_t from, size_t& length) {
    if (open_ != Text::npos && open_ < from) open_ = FindNoCase(page_, U"<ul>", from);
    if (close_ != Text::npos && close_ < from) close_ = FindNoCase(page_, U"</ul>", from);
    length = close_ < open_ ? 5 : 4;
    return std::min(open_, close_);
  }

 private:
  TextView page_;
  size_t open_;   // the next "<ul>" found, npos when there is none
  size_t close_;  // the same for "</ul>"
};

// Line breaks as blanks, in place (the text only shrinks).
void LineBreaksAsBlanks(Text& text) {
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
      text[kept++] = U' ';
      ++i;
    } else {
      text[kept++] = text[i];
    }
  }
  text.resize(kept);
}

// The flat page nested: a link followed by a list becomes a collapsible
// book holding that list; every list that closes closes its book, so the
// entries after a sub-book stay in their own book. The page is read in
// place and each stretch between list tags is written straight into the
// result, so a large contents page is held about twice, not many times.
Text NestedPage(Text page) {
  size_t length = 0;
  {
    ListTags count(page);
    const size_t first = count.Next(0, length);
    if (first == Text::npos || count.Next(first + length, length) == Text::npos) return page;
  }
  LineBreaksAsBlanks(page);
  ListTags tags(page);
  Text out;
  out.reserve(page.size() + page.size() / 4);
  size_t tagLength = 0;
  size_t tag = tags.Next(0, tagLength);
  out.append(TextView(page).substr(0, tag));
  std::vector<bool> books;  // per open list: whether it holds a book's block
  size_t from = tag;
  for (size_t i = 0; tag != Text::npos; ++i) {
    Text text = RemoveNoCase(TrimView(TextView(page).substr(from, tag - from)), U"<li>");
    TrimBlanksInPlace(text);
    const long long depth = static_cast<long long>(books.size());
    const bool closing = tagLength == 5;
    from = tag + tagLength;
    const size_t next = tags.Next(from, length);
    if (!closing) {
      if (!text.empty()) out += BookOpening(text, i, depth);
      books.push_back(!text.empty());
    } else {
      if (!text.empty()) AppendLeaves(out, text, depth);
      if (!books.empty()) {
        if (books.back()) out += T("</div>") + Text(kLineBreak);
        books.pop_back();
      }
    }
    if (next == Text::npos) break;
    tag = next;
    tagLength = length;
  }
  for (; !books.empty(); books.pop_back()) {
    if (books.back()) out += T("</div>") + Text(kLineBreak);
  }
  // What follows the last list: the footer.
  out += RemoveNoCase(RemoveNoCase(platform::TrimBlanks(TextView(page).substr(from)), U"<li>"), U"</ul>");
  return out;
}

}  // namespace

Text HTMLContentsPageText(HTMLGenerator& generator, const Text& strToC) {
  return NestedPage(FlatPage(generator.Context(), strToC));
}

void WriteHTMLToC(HTMLGenerator& generator, const Text& strToC) {
  Guarded("HTMLGenerator", "WriteHTMLToC", [&] {
    WriteOutputText(PagePath(generator, T("HTMLToC.html")), HTMLContentsPageText(generator, strToC));
  });
}

}  // namespace fendrake
