#include "engine/run/pages/SourcePage.h"

#include "engine/model/DocumentedObject.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/run/output/PageText.h"
#include "engine/run/output/RelatedTopics.h"
#include "engine/run/RunContext.h"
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

Text PlainSource(const SourcePageRequest& request) {
  return UnmaskText(request.Source) + kLineBreak + UnmaskText(request.EMSource);
}

// Colouring is a nicety: when it fails the page shows the plain source.
Text MarkedSource(HTMLGenerator& generator, const SourcePageRequest& request) {
  if (!generator.Context().Engine->Colorize) return PlainSource(request);
  try {
    Text source;
    source.reserve(request.Source.size() + 4);
    source.append(kLineBreak).append(request.Source).append(kLineBreak);
    Text html = ColorCodeSource(source, request.Execs, false);
    html += kLineBreak;
    html += ColorCodeSource(request.EMSource, nullptr, true);
    return html;
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    WriteLog(T("The source of [") + Unmasked(request.Name) + T("] is shown uncoloured: ") + failure.Description, 0);
    return PlainSource(request);
  }
}

void RegisterSourcePage(HTMLGenerator& generator, const SourcePageRequest& request) {
  auto& groups = *EnsureCreated(generator.Context().Model.StandardGroupData);
  const Text target = SourcePageName(request.PageName);
  const Text name = Unmasked(request.Name);
  for (const Text& group :
       {request.SectionText + T("__") + kSourceGroup, kSourceGroup + T("__") + request.SectionText}) {
    groups.AddDatumToGroup(group, name, target, request.ObjectType, request.PageKey, request.IconIndex, false);
  }
}

void FillSourceMenu(HTMLGenerator& generator, PagePlaceholders& fills, const SourcePageRequest& request) {
  vossary::General& formatter = generator.Context().Engine->Formatter();
  const Text name = HtmlName(request.Name);
  if (generator.Settings().ClassicOutput) {
    // The control leads back to the object page; its identifier is left as
    // the template's own.
    fills.Fill(U"##TopMenu", RelatedTopicsControlHTML({T("##spTemplate_AT"), T("Related Topics, MENU"),
                                                       formatter.SummaryListing(), {{T("Summary"), request.PageName}},
                                                       T(" &nbsp;&nbsp;&nbsp;")}));
    fills.Fill(U"##spTemplate", name + T(" - ") + formatter.SourceCode(), PlaceholderMatch::WithCase);
    fills.Fill(U"##divOutputType", T("<div id=\"divClassic\"></div>"), PlaceholderMatch::WithCase);
  } else {
    const Text link = T(" <a class=\"clsSectionLink\" href=\"") + request.PageName + T("\">") +
                      formatter.SummaryListing() + T("</a> ");
    fills.Fill(U"##TopMenu", link + PageToolbar(generator, link.size()));
    fills.Fill(U"##spTemplate", name, PlaceholderMatch::WithCase);
    fills.Fill(U"##divOutputType", Text(), PlaceholderMatch::WithCase);
  }
}

void WriteSourcePage(HTMLGenerator& generator, const SourcePageRequest& request, const Text& html) {
  RegisterSourcePage(generator, request);
  RunContext& run = generator.Context();
  vossary::General& formatter = run.Engine->Formatter();
  PagePlaceholders fills;
  fills.Fill(U"##spTemplateTitle", HtmlName(request.Name) + T(" - ") + formatter.SourceCode());
  FillSourceMenu(generator, fills, request);
  fills.Fill(U"##TemplateLinks", html);
  fills.Fill(U"##TemplateDesc", Text());
  fills.Fill(U"##TemplateCopy", run.Copyright);
  fills.Fill(U"##TemplateHeader", BuildPageHeader(generator, request.PageHeader, formatter.SourceCode()));
  fills.Fill(U"##StyleSheet", run.StyleSheet);
  ClearObjectPartsOfSidePage(fills);
  WritePageFile(generator, PagePath(generator, SourcePageName(request.PageName)), fills.Apply(run.Templates.Source));
}

}  // namespace

Text WriteSourceCode(HTMLGenerator& generator, SourcePageRequest& request) {
  return Guarded("HTMLGenerator", "WriteSourceCode", [&] {
    LetHostRun();
    Text html;
    if (request.Html) {
      html = *request.Html;
    } else {
      html = MarkedSource(generator, request);
      SectionSQLCode(html, true);
    }
    if (!request.PageName.empty()) WriteSourcePage(generator, request, html);
    return html;
  });
}

}  // namespace fendrake
