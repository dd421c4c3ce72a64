#include "engine/run/pages/ExamplePage.h"

#include "engine/model/DocumentedObject.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/support/HTMLText.h"
#include "engine/run/output/RelatedTopics.h"
#include "engine/run/RunContext.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

Text ExampleLink(HTMLGenerator& generator, const Text& name, const Text& pageName) {
  if (generator.Settings().ClassicOutput) {
    int32_t number = 0;
    return RelatedTopicParams({{name, ExamplePageName(pageName)}}, number);
  }
  return T("<a class=\"clsSectionLink\" href=\"") + ExamplePageName(pageName) + T("\">") +
         generator.Context().Engine->Formatter().TypeName().Example() + T("</a>");
}

// The menu of the example page leads back to the object page.
void FillExampleMenu(HTMLGenerator& generator, PagePlaceholders& fills, const Text& name, const Text& pageName) {
  vossary::General& formatter = generator.Context().Engine->Formatter();
  if (generator.Settings().ClassicOutput) {
    fills.Fill(U"##divOutputType", T("<div id=\"divClassic\"></div>"), PlaceholderMatch::WithCase);
    // The control's identifier is left as the template's own.
    fills.Fill(U"##TopMenu", RelatedTopicsControlHTML({T("##spTemplate_AT"), T("Related Topics, MENU"),
                                                       formatter.TypeName().AppliesTo(), {{name, pageName}},
                                                       T(" &nbsp;&nbsp;&nbsp;")}));
  } else {
    fills.Fill(U"##divOutputType", Text(), PlaceholderMatch::WithCase);
    const Text link =
        T(" <a class=\"clsSectionLink\" href=\"") + pageName + T("\">") + formatter.SummaryListing() + T("</a> ");
    fills.Fill(U"##TopMenu", link + PageToolbar(generator, link.size()));
  }
}

}  // namespace

Text WriteExample(HTMLGenerator& generator, const Text& name, const Text& pageHeader, const Text& pageName,
                  const Text& example, const Text& description) {
  return Guarded("HTMLGenerator", "WriteExample", [&]() -> Text {
    if (name.empty() || example.empty()) return {};
    RunContext& run = generator.Context();
    vossary::General& formatter = run.Engine->Formatter();
    const Text link = ExampleLink(generator, name, pageName);
    EnsureCreated(run.ExamplePages)->Add(UnmaskedText(name), PageKeyOfPageName(pageName));
    PagePlaceholders fills;
    const Text title = HTMLName(name) + T(" - ") + formatter.TypeName().Example();
    fills.Fill(U"##spTemplateTitle", title);
    fills.Fill(U"##spTemplate", title);
    FillExampleMenu(generator, fills, name, pageName);
    fills.Fill(U"##StyleSheet", run.StyleSheet);
    fills.Fill(U"##TemplateDesc", DescriptionHTML(description) + T("<br/><br/><hr/><br/>") + example + T(" "));
    fills.Fill(U"##TemplateCopy", run.Copyright);
    fills.Fill(U"##TemplateHeader", BuildPageHeader(generator, pageHeader, formatter.TypeName().Examples()));
    fills.Fill(U"##TemplateLinks", Text());
    ClearObjectPartsOfSidePage(fills);
    WritePageFile(generator, PagePath(generator, ExamplePageName(pageName)), fills.Apply(run.Templates.Example));
    return link;
  });
}

}  // namespace fendrake
