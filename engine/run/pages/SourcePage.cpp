#include "engine/run/pages/SourcePage.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/model/DocumentedObject.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/run/output/SourceHtmlMemo.h"
#include "engine/support/HTMLText.h"
#include "engine/run/output/RelatedTopics.h"
#include "engine/run/output/SharedSourceHome.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Masking.h"
#include "engine/support/SectionSQLCode.h"
#include "engine/support/SourceColouring.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

constexpr char32_t kLineBreak[] = U"\r\n";
constexpr char32_t kSourceGroup[] = U"Source code";

// A tab shows as the blanks that the run gives a tab of a source file.
size_t TabWidth(int32_t spaceCount) { return static_cast<size_t>(std::max(spaceCount, 1)); }

size_t ExpandedSize(platform::TextView text, size_t tabWidth) {
  return text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), U'\t')) * (tabWidth - 1);
}

void AppendTabsExpanded(Text& out, platform::TextView text, size_t tabWidth) {
  for (size_t tab = text.find(U'\t'); tab != platform::TextView::npos; tab = text.find(U'\t')) {
    out.append(text.substr(0, tab)).append(tabWidth, U' ');
    text.remove_prefix(tab + 1);
  }
  out.append(text);
}

Text WithTabsExpanded(platform::TextView text, size_t tabWidth) {
  Text out;
  out.reserve(ExpandedSize(text, tabWidth));
  AppendTabsExpanded(out, text, tabWidth);
  return out;
}

// The source the page shows: the object's own, or the one it shares.
platform::TextView ShownSource(const SourcePageRequest& request) {
  if (request.Source.empty() && request.SharedSource) return *request.SharedSource;
  return request.Source;
}

// The shown source for the memo to hold: a shared one as it is, the
// object's own as a copy (the object keeps changing its own).
std::shared_ptr<const Text> KeptSource(const SourcePageRequest& request) {
  if (request.Source.empty() && request.SharedSource) return request.SharedSource;
  return std::make_shared<const Text>(request.Source);
}

Text PlainSource(platform::TextView source, platform::TextView emSource) {
  return UnmaskText(source) + kLineBreak + UnmaskText(emSource);
}

// The HTML of a source and, when it colours called procedures and that
// could be told apart exactly, where their tags stand in it.
struct MadeHtml {
  std::string Utf8;
  bool Separated = false;
  SourceHtmlMemo::ByteSpans CalledTags;
};

// Colouring is a nicety: when it fails the page shows the plain source.
// The source is framed by line breaks as its tabs are expanded, in one copy
// that the colouring gives up once it has marked it; the coloured pieces go
// straight into the page's HTML, made as UTF-8.
// calls: the called procedures to colour; with separate, their tags are
// told apart where that can be done exactly.
MadeHtml SourceHtmlUtf8(HTMLGenerator& generator, const SourcePageRequest& request, const Attributes* calls,
                        bool separate) {
  const size_t tabWidth = TabWidth(generator.Context().SpaceCount);
  const Text emSource = WithTabsExpanded(request.EMSource, tabWidth);
  const platform::TextView shown = ShownSource(request);
  const auto plain = [&] {
    SQLCodeHtml html(true, LeadingBlanks::Kept);
    html.Add(PlainSource(WithTabsExpanded(shown, tabWidth), emSource));
    MadeHtml made;
    made.Utf8 = html.Finish();
    return made;
  };
  if (!generator.Context().Engine->Colorize) return plain();
  EndAnalysisIfStopped();
  const platform::TextView frame = kLineBreak;
  Text framed;
  framed.reserve(ExpandedSize(shown, tabWidth) + 2 * frame.size());
  framed.append(frame);
  AppendTabsExpanded(framed, shown, tabWidth);
  framed.append(frame);
  try {
    SQLCodeHtml html(true, LeadingBlanks::Kept);
    MadeHtml made;
    const auto add = [&html](platform::TextView piece) { html.Add(piece); };
    if (separate) {
      // A tag begins with "<": the blanks before it are written first, so
      // its HTML is exactly the bytes it adds.
      const auto calledTag = [&](platform::TextView tag) {
        const size_t from = html.Settle();
        html.Add(tag);
        made.CalledTags.emplace_back(from, html.Settle());
      };
      made.Separated = ColorCodeSourceApart(std::move(framed), calls, add, calledTag);
    } else {
      ColorCodeSourceInto(std::move(framed), calls, false, add);
    }
    html.Add(kLineBreak);
    ColorCodeSourceInto(emSource, nullptr, true, add);
    EndAnalysisIfStopped();
    made.Utf8 = html.Finish();
    return made;
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    WriteLog(T("The source of [") + UnmaskedText(request.Name) + T("] is shown uncoloured: ") + failure.Description, 0);
    return plain();
  }
}

void RegisterSourcePage(HTMLGenerator& generator, const SourcePageRequest& request) {
  auto& groups = *EnsureCreated(generator.Context().Model.StandardGroupData);
  const Text target = SourcePageName(request.PageName);
  const Text name = UnmaskedText(request.Name);
  for (const Text& group :
       {request.SectionText + U"__" + kSourceGroup, Text(kSourceGroup) + U"__" + request.SectionText}) {
    groups.AddDatumToGroup(group, name, target, request.ObjectType, request.PageKey, request.IconIndex, false);
  }
}

void FillSourceMenu(HTMLGenerator& generator, PagePlaceholders& fills, const SourcePageRequest& request) {
  vossary::General& formatter = generator.Context().Engine->Formatter();
  const Text name = HTMLName(request.Name);
  if (generator.Settings().ClassicOutput) {
    // The control leads back to the object page; its identifier is left as
    // the template's own.
    fills.Fill(U"##TopMenu", RelatedTopicsControlHTML({T("##spTemplate_AT"), T("Related Topics, MENU"),
                                                       formatter.SummaryListing(), {{T("Summary"), request.PageName}},
                                                       T(" &nbsp;&nbsp;&nbsp;")}));
    fills.Fill(U"##spTemplate", name + U" - " + formatter.SourceCode(), PlaceholderMatch::WithCase);
    fills.Fill(U"##divOutputType", U"<div id=\"divClassic\"></div>", PlaceholderMatch::WithCase);
  } else {
    const Text link = U" <a class=\"clsSectionLink\" href=\"" + request.PageName + U"\">" +
                      formatter.SummaryListing() + U"</a> ";
    fills.Fill(U"##TopMenu", link + PageToolbar(generator, link.size()));
    fills.Fill(U"##spTemplate", name, PlaceholderMatch::WithCase);
    fills.Fill(U"##divOutputType", Text(), PlaceholderMatch::WithCase);
  }
}

// The page around its source table: links is the table as UTF-8, or,
// when it is empty, the HTML text linksText.
void WriteSourcePageAround(HTMLGenerator& generator, const SourcePageRequest& request, std::string_view links,
                           const Text& linksText = {}) {
  RegisterSourcePage(generator, request);
  RunContext& run = generator.Context();
  vossary::General& formatter = run.Engine->Formatter();
  PagePlaceholders fills;
  fills.Fill(U"##spTemplateTitle", HTMLName(request.Name) + U" - " + formatter.SourceCode());
  FillSourceMenu(generator, fills, request);
  // The HTML goes into the page from its UTF-8, never decoded: the page
  // holds a stand-in that the writer knows by its place in memory.
  static const Text standIn(1, U' ');
  fills.FillView(U"##TemplateLinks", links.empty() ? platform::TextView(linksText) : platform::TextView(standIn));
  fills.Fill(U"##TemplateDesc", Text());
  fills.Fill(U"##TemplateCopy", run.Copyright);
  fills.Fill(U"##TemplateHeader", BuildPageHeader(generator, request.PageHeader, formatter.SourceCode()));
  fills.Fill(U"##StyleSheet", run.StyleSheet);
  ClearObjectPartsOfSidePage(fills);
  // Encoded once and kept with the HTML, which later waits as these bytes.
  const platform::EncodedText encoded{standIn, links};
  WritePageFile(generator, PagePath(generator, SourcePageName(request.PageName)), fills.Pieces(run.Templates.Source),
                links.empty() ? nullptr : &encoded, PageTiming::MayWait);
}

// The line breaks the source HTML shows before the source's first line:
// coloured source is framed by one (it holds the colours' tags, which no
// uncoloured source can: its "<" are escaped).
size_t BreaksBeforeSource(const RunContext& run, std::string_view html) {
  return run.Engine->Colorize && html.find("<font") != std::string_view::npos ? 1 : 0;
}

// An owner whose local objects lead to lines of its source page gets an
// anchor at each of those lines; the HTML it keeps for the XML document
// stays as it is.
void WriteSourcePage(HTMLGenerator& generator, const SourcePageRequest& request, const platform::SharedText& html) {
  RunContext& run = generator.Context();
  std::shared_ptr<SharedSourceHome> home;
  if (run.SourceHome && run.SourceHome->OwnerPage() == request.PageName) home = std::exchange(run.SourceHome, nullptr);
  const std::string_view utf8 = html.Utf8();
  if (!home || !home->HasAnchors() || utf8.empty()) {
    WriteSourcePageAround(generator, request, utf8);
    return;
  }
  WriteSourcePageAround(generator, request, home->Anchored(utf8, BreaksBeforeSource(run, utf8)));
}

// Kept as the UTF-8 it is made in, the form a written page's HTML waits in.
platform::SharedText MadeSourceHtml(HTMLGenerator& generator, const SourcePageRequest& request) {
  return platform::SharedText::FromUtf8Bytes(SourceHtmlUtf8(generator, request, request.Execs, false).Utf8);
}

// Called procedures change only how the names of the procedure colour list
// are coloured; a source without them is kept for the next object that
// shows the same.
platform::SharedText PlainSourceHtml(HTMLGenerator& generator, const SourcePageRequest& request,
                                     const SourceHtmlStyle& style) {
  RunContext& run = generator.Context();
  platform::SharedText html = run.SourceHtml.Find(ShownSource(request), request.EMSource, style);
  if (html.empty()) {
    html = MadeSourceHtml(generator, request);
    run.SourceHtml.Keep(KeptSource(request), request.EMSource, style, html);
  }
  return html;
}

// An owner's page colours its called procedures and its local objects' pages
// show the same source without them, in either order: one colouring with
// the places of those tags serves both, the locals' HTML cut from the
// owner's rather than a long source coloured twice.
platform::SharedText SourceHtml(HTMLGenerator& generator, const SourcePageRequest& request) {
  RunContext& run = generator.Context();
  const SourceHtmlStyle style{run.Engine->Colorize, run.SpaceCount, EngineDialect()};
  const Attributes* calls = request.Execs ? request.Execs : request.OwnerExecs;
  if (!run.Engine->Colorize || !ColoursCalledProcedures(calls)) return PlainSourceHtml(generator, request, style);
  platform::SharedText html = run.SourceHtml.Find(ShownSource(request), request.EMSource, style, request.Execs);
  if (!html.empty()) return html;
  MadeHtml made = SourceHtmlUtf8(generator, request, calls, true);
  html = platform::SharedText::FromUtf8Bytes(std::move(made.Utf8));
  if (!made.Separated) return request.Execs ? html : PlainSourceHtml(generator, request, style);
  run.SourceHtml.KeepWithCalls(KeptSource(request), request.EMSource, style, calls, html, std::move(made.CalledTags));
  return request.Execs ? html : run.SourceHtml.Find(ShownSource(request), request.EMSource, style);
}

}  // namespace

platform::SharedText WriteSharedSourceCode(HTMLGenerator& generator, SourcePageRequest& request) {
  return Guarded("HTMLGenerator", "WriteSourceCode", [&] {
    static const auto kFailed = std::make_shared<const FailureRoute::Handler>(
        [] { RaiseWithPrefix("HTMLGenerator", "WriteSourceCode"); });
    const FailureRoute::Stop stop(generator.Context().PageFailures, FailureRoute::Kind::Pass, kFailed);
    LetHostRunOrStop();
    if (request.Html.empty()) request.Html = SourceHtml(generator, request);
    EndAnalysisIfStopped();
    if (!request.PageName.empty()) WriteSourcePage(generator, request, request.Html);
    return request.Html;
  });
}

void WriteSharedSourcePage(HTMLGenerator& generator, const SourcePageRequest& request, const Text& link,
                           const Text& ownerName) {
  Guarded("HTMLGenerator", "WriteSourceCode", [&] {
    LetHostRunOrStop();
    const Text title = HTMLName(ownerName) + U" - " + generator.Context().Engine->Formatter().SourceCode();
    WriteSourcePageAround(generator, request, {},
                          U"<p><a href=\"" + EscapeHTML(link) + U"\">" + title + U"</a></p>");
  });
}

Text WriteSourceCode(HTMLGenerator& generator, SourcePageRequest& request) {
  return WriteSharedSourceCode(generator, request).text();
}

}  // namespace fendrake
