#include "engine/run/help/HTMLContentsPage.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PageText.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SectionPageName.h"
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

struct SitemapTarget {
  Text Target;
  Text Title;
};

// The Name and Local parameters of one sitemap object. Each "<param ...>"
// tag is closed as XML; quoted values may hold ">" and entities. Nothing
// when the parameters do not read as XML.
std::optional<SitemapTarget> ReadParameters(TextView parameters) {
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
  const Text lowerToc = platform::LowerAscii(toc);
  size_t previousEnd = 0;
  for (size_t n = 0; n < objects.size(); ++n) {
    const auto& object = objects[n];
    if (n == 0) {
      page += T("<UL>") + toc.substr(0, object.FirstIndex);
    } else if (object.FirstIndex > previousEnd) {
      page += toc.substr(previousEnd, object.FirstIndex - previousEnd - 1);
    }
    const size_t start = object.FirstIndex + object.Length;
    size_t close = lowerToc.find(U"</object>", start);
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
  const Text lower = platform::LowerAscii(text);
  const Text lowerWhat = platform::LowerAscii(what);
  for (size_t hit; (hit = lower.find(lowerWhat, at)) != Text::npos; at = hit + what.size()) {
    out.append(text.substr(at, hit - at));
  }
  out.append(text.substr(at));
  return out;
}

Text Indented(Text text, long long x, long long y) {
  text = platform::ReplaceAll(text, U"xxx", platform::ToText(x));
  return platform::ReplaceAll(text, U"yyy", platform::ToText(y));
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
Text Leaves(const Text& links, long long depth) {
  return depth < 1 ? Indented(links, 4, 4) : Indented(links, depth * 15, depth * 15 + 4);
}

// The flat page nested: a link followed by a list becomes a collapsible
// book holding that list; every list that closes closes its book, so the
// entries after a sub-book stay in their own book.
Text NestedPage(const Text& flat) {
  const Text page = platform::ReplaceAll(flat, kLineBreak, U" ");
  static const platform::RegExp listTag(U"<ul>|</ul>", true, true);
  const auto tags = listTag.Execute(page);
  if (tags.size() < 2) return flat;
  Text out = page.substr(0, tags[0].FirstIndex);
  std::vector<bool> books;  // per open list: whether it holds a book's block
  for (size_t i = 0; i < tags.size(); ++i) {
    const size_t from = i == 0 ? tags[0].FirstIndex : tags[i - 1].FirstIndex + tags[i - 1].Length;
    const Text text = platform::TrimBlanks(RemoveNoCase(platform::TrimBlanks(page.substr(from, tags[i].FirstIndex - from)), U"<li>"));
    const long long depth = static_cast<long long>(books.size());
    const bool closing = tags[i].Value.size() > 1 && tags[i].Value[1] == U'/';
    if (!closing) {
      if (!text.empty()) out += BookOpening(text, i, depth);
      books.push_back(!text.empty());
      continue;
    }
    if (!text.empty()) out += Leaves(text, depth);
    if (books.empty()) continue;
    if (books.back()) out += T("</div>") + Text(kLineBreak);
    books.pop_back();
  }
  for (; !books.empty(); books.pop_back()) {
    if (books.back()) out += T("</div>") + Text(kLineBreak);
  }
  // What follows the last list: the footer.
  const auto& last = tags.back();
  out += RemoveNoCase(RemoveNoCase(platform::TrimBlanks(page.substr(last.FirstIndex + last.Length)), U"<li>"), U"</ul>");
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
