#pragma once
// What every object page shares: the page header, the toolbar, the
// related-topics menu, the override and source-location notices, and the
// frame of a page builder (object-type text, page path, the link to the
// object itself, the common placeholders, and the finish: menu, notices,
// one-pass fill, unmasking, saving).
//
// A page builder gathers all of its values in one PagePlaceholders and
// fills the template once (see PagePlaceholders.h), so the menu functions
// here add their values to it instead of editing the page text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/model/DocumentedObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/Permissions.h"
#include "engine/run/output/FailureRoute.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/run/output/RelatedTopics.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// The object's own page header (its "##PH" help text, author HTML) when it
// has one; else the banner of the modern layout with the section caption
// and the project name, escaped; else (classic layout) "".
platform::Text BuildPageHeader(HTMLGenerator& generator, const platform::Text& pageHeader,
                               const platform::Text& sectionCaption);

// The bookmark, print and synchronise links of the modern layout, with a
// spacer in front when a menu of menuLength characters precedes them.
platform::Text PageToolbar(HTMLGenerator& generator, size_t menuLength);

// The items of the menus; GenerateMenu puts them in the form of the layout.
struct PageMenu {
  platform::Text Name;      // the object's raw name
  RelatedTopics SeeAlso;    // SeeAlsoTopics
  RelatedTopics Example;    // ExampleTopic: the example page, when written
  RelatedTopics AppliesTo;  // AppliesToTopics of the standard, then the custom groups
  platform::Text PageName;  // the object page, e.g. "1_12.html"
  bool ShowSource = false;  // the kind offers a source page
};

// The example page as a menu item (labelled with the object's name), or
// none when exampleLink, what WriteExample returned, is empty.
RelatedTopics ExampleTopic(const platform::Text& name, const platform::Text& pageName,
                           const platform::Text& exampleLink);

// Fills "##TopMenu", "##BottomMenu" and "##divOutputType" (matched with
// case). Classic layout: a related-topics control per list (see-also,
// example, applies-to, source page), each with its items also as links
// for a browser. Modern layout: the example and source links and the
// toolbar on top, the applies-to and see-also link bars at the bottom.
// The source link is offered when the kind shows source and the run
// includes it.
void GenerateMenu(HTMLGenerator& generator, PagePlaceholders& fills, const PageMenu& menu);

// "##TemplateOverride": the formatter's override message when set, else "".
void ReplaceOverrideNotice(HTMLGenerator& generator, PagePlaceholders& fills, bool overrideFlag);
// "##TemplateFilename": the source-location line of fileName when show is
// set, else "".
void ReplaceSourceLocation(HTMLGenerator& generator, PagePlaceholders& fills, const platform::Text& fileName,
                           bool show);

// A side page (example or source page) shares its template with pages
// that carry an object's own parts; those placeholders are emptied so that
// none shows on the side page.
void ClearObjectPartsOfSidePage(PagePlaceholders& fills);

// The frame of an object page builder.

// The "Object type" line of the kind's caption.
platform::Text ObjectTypeText(HTMLGenerator& generator, platform::TextView kindCaption);

// A one-entry list linking to the object itself (keys case-sensitive when
// the run is), which the fragments use to register the object with the
// user-defined types it uses.
LinkDetailsPtr SelfLink(HTMLGenerator& generator, platform::TextView name, platform::TextView description,
                        platform::TextView indexKey);

// The placeholders every object page fills the same way: "##spTemplate"
// and "##spTemplateTitle" (the name, escaped), "##StyleSheet",
// "##TemplateCopy", "##TemplateHeader" (BuildPageHeader),
// "##TemplateDesc" (the description's line breaks as "<br/>") and
// "##TemplateObjectType". A value filled before this call is kept.
struct PageCommon {
  platform::Text Name;
  platform::Text Description;
  platform::Text ObjectType;  // ObjectTypeText
  platform::Text PageHeader;  // the object's "##PH" text
  platform::Text SectionCaption;
};
void FillCommonPlaceholders(HTMLGenerator& generator, PagePlaceholders& fills, const PageCommon& common);

// Sections that several kinds of page share.

// A list of links to other objects under its caption, one row each with the
// link and its description; "" for an empty list.
platform::Text LinkListSection(HTMLGenerator& generator, LinkDetails& list, platform::TextView caption);
// "##TemplateDataSource": the objects that read this one, then those that
// change it.
platform::Text AccessedAndModifiedBy(HTMLGenerator& generator, LinkDetails& readers, LinkDetails& modifiers);
// "##TemplatePermissions": the granted, then the denied permissions.
platform::Text PermissionsSection(HTMLGenerator& generator, Permissions& granted, Permissions& denied);

// The contents filing of an object page.

// Files the object in one standard contents group: entry text, target
// page, and the object's type, page key and icon.
void FileInContents(HTMLGenerator& generator, platform::TextView group, platform::TextView entryText,
                    platform::TextView target, const DocumentedObject& object);

// The applies-to listing: the standard groups that hold entryText (the
// page's own groups, so file them first), then the project's custom groups
// that name the object.
RelatedTopics AppliesToListing(HTMLGenerator& generator, platform::TextView entryText, platform::TextView name);

// Writes the object's example page and gives it as a menu item; none when
// the object has no example. With fileInContents the example is filed under
// sectionKey "__Examples" and "Examples__" sectionKey.
RelatedTopics ExamplePageTopic(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                               platform::TextView sectionKey, const DocumentedObject& object, bool fileInContents);

// Call inside a page builder's catch block: logs the failure with the
// builder's prefix and raises it again with " :: <kind> [<name>] located in
// file [<page>]." appended, so the list writer can record the page.
[[noreturn]] void RaisePageFailure(std::string_view builder, platform::TextView kind, const platform::Text& name,
                                   const platform::Text& pageName);
// The same as a catch block that can be run later (builder and kind are
// literals): the failure of a page that waited for the writer thread.
FailureRoute::Handler PageFailure(std::string_view builder, platform::TextView kind, platform::Text name,
                                  platform::Text pageName);
// The same in the form " :: <kind> [<name>]. Occuring in file [<page>]".
FailureRoute::Handler PageFailureInFile(std::string_view builder, platform::TextView kind, platform::Text name,
                                        platform::Text pageName);

// The run's failure route (RunContext::PageFailures).
FailureRoute& PageFailures(HTMLGenerator& generator);

// Runs a page builder with failed as its catch block, for a failure raised
// while it runs and for one of its page found later.
template <class Build>
void BuildPageGuarded(HTMLGenerator& generator, FailureRoute::Handler failed, Build&& build) {
  const auto handler = std::make_shared<const FailureRoute::Handler>(std::move(failed));
  try {
    const FailureRoute::Stop stop(PageFailures(generator), FailureRoute::Kind::Pass, handler);
    build();
  } catch (...) {
    (*handler)();
  }
}

// The finish of an object page: the menu, the override notice, the source
// location (the run's current FileName and ShowSourceFilename), one fill
// of the template, the parser's masks undone on the whole page, and the
// file written to PagePath(pageName) as it is made. The fills are spent:
// they are emptied once the page is written. A builder that does more
// after the page (its local objects' pages) has it written AtOnce.
void FinishObjectPage(HTMLGenerator& generator, platform::TextView pageTemplate, PagePlaceholders& fills,
                      const PageMenu& menu, bool overrideFlag, PageTiming timing = PageTiming::MayWait);

}  // namespace fendrake
