/*
 * Builds the parts that object pages share and turns a finished set of placeholder values into a
 * written page file. A page builder hands its PagePlaceholders to the functions here, each of
 * which adds its own values, and FinishObjectPage then adds the menu and notices and writes the
 * template once. Because of that single pass, a value has to be in the fills before the write
 * begins. Contents filing goes through the run's model instead: FileInContents puts entries into
 * the standard groups, and AppliesToListing later reads those same groups, so filing comes first.
 * Failures are logged and raised again with the object and page added.
 */
#include "engine/run/pages/PageFrame.h"

#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/run/fragments/LinkDetailsHTML.h"
#include "engine/run/fragments/PermissionsHTML.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/RunContext.h"
#include "engine/run/pages/ExamplePage.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;
using namespace std::string_view_literals;

namespace {

// Goes into the prefix of each failure description raised here, although the functions are free
// functions and not members of that class.
constexpr std::string_view kClass = "HTMLGenerator";

// Reads the engine through the run context without a null check, so the context must have its
// Engine before any function here asks for a caption.
vossary::General& Formatter(HTMLGenerator& generator) { return generator.Context().Engine->Formatter(); }

const char32_t kSpacer[] = U" &nbsp;&nbsp;&nbsp; ";

// The source page as a list of one item, because the related-topics control takes a list even when
// there is a single target.
RelatedTopics SourceTopic(HTMLGenerator& generator, const Text& pageName) {
  return {{Formatter(generator).SourceCode(), SourcePageName(pageName)}};
}

// The four controls of the menu are built in one text, each identified by
// the object's name and the suffix of its list.
void ClassicMenu(HTMLGenerator& generator, PagePlaceholders& fills, const PageMenu& menu, bool offerSource) {
  auto& names = Formatter(generator).TypeName();
  Text id;
  AppendHTMLName(id, menu.Name);
  const size_t stem = id.size();
  // Cuts the text back to the escaped name before adding the next suffix, so a name "Foo" gives
  // "Foo_SA" and then "Foo_EX", not "Foo_SA_EX". The view returned points into id and holds only
  // until the next call, so use it within the statement that asked for it.
  const auto suffixed = [&](TextView suffix) -> TextView {
    id.resize(stem);
    id.append(suffix);
    return id;
  };
  Text top;
  AppendRelatedTopicsControl(top, {suffixed(U"_SA"), U"Related Topics,Menu", names.SeeAlso(), menu.SeeAlso, kSpacer});
  AppendRelatedTopicsControl(top, {suffixed(U"_EX"), U"Related Topics, MENU", names.Example(), menu.Example, kSpacer});
  // This control gets no trailing spacer because it may be the last one; when a source control
  // follows, the branch below adds the gap itself.
  AppendRelatedTopicsControl(top, {suffixed(U"_AT"), U"Related Topics, MENU", names.AppliesTo(), menu.AppliesTo, U""});
  if (offerSource) {
    top.append(U" &nbsp;&nbsp;&nbsp;"sv);
    AppendRelatedTopicsControl(top, {suffixed(U"_SRC"), U"Related Topics, MENU", Formatter(generator).SourceCode(),
                                     SourceTopic(generator, menu.PageName), U""});
  }
  fills.Fill(U"##TopMenu", std::move(top), PlaceholderMatch::WithCase);
  // All classic controls sit in the top menu, so the bottom placeholder is filled with empty text.
  fills.Fill(U"##BottomMenu", Text(), PlaceholderMatch::WithCase);
  fills.Fill(U"##divOutputType", U"<div id=\"divClassic\"></div>", PlaceholderMatch::WithCase);
}

// Works on a copy because ExampleTopic labels the item with the object's name, while the link on
// the page should read as the formatter's word for an example. The menu's own list keeps its
// labels.
Text ExampleLinks(HTMLGenerator& generator, const RelatedTopics& example) {
  RelatedTopics captioned = example;
  for (RelatedTopic& topic : captioned) topic.Label = Formatter(generator).TypeName().Example();
  return RelatedTopicLinks(captioned, {U"", U" "});
}

// Both bars are put together before anything is filled, since each later piece depends on what
// precedes it: a heading appears only for a list with items, and a gap only after existing text.
void ModernMenu(HTMLGenerator& generator, PagePlaceholders& fills, const PageMenu& menu, bool offerSource) {
  auto& names = Formatter(generator).TypeName();
  Text bottom;
  if (!menu.AppliesTo.empty()) {
    bottom = U"<p class='clsMenuHeader'>" + names.AppliesTo() + U" </p><blockquote class='clsObjectDescription'>" +
             RelatedTopicLinks(menu.AppliesTo, kAppliesToLinks) + U"</blockquote>";
  }
  if (!menu.SeeAlso.empty()) {
    bottom += U"<p class='clsMenuHeader'>" + names.SeeAlso() + U"</p><blockquote class='clsObjectDescription'>" +
              RelatedTopicLinks(menu.SeeAlso, kSeeAlsoLinks) + U"</blockquote>";
  }
  Text top = ExampleLinks(generator, menu.Example);
  if (offerSource) {
    // The gap separates the source link from the example link, so an object without an example
    // starts its top menu directly with the source link.
    if (!top.empty()) top += U"&nbsp; &nbsp; ";
    top += U"<a class=\"clsSectionLink\" href=\"" + SourcePageName(menu.PageName) + U"\">" +
           Formatter(generator).SourceCode() + U"</a> ";
  }
  // Must come after the example and source links, because the length passed here decides whether
  // the toolbar begins with a gap. With neither link the length is 0 and the toolbar starts flush.
  if (generator.Settings().HTMLOutput) top += PageToolbar(generator, top.size());
  fills.Fill(U"##BottomMenu", bottom, PlaceholderMatch::WithCase);
  fills.Fill(U"##TopMenu", top, PlaceholderMatch::WithCase);
  fills.Fill(U"##divOutputType", Text(), PlaceholderMatch::WithCase);
}

}  // namespace

// The text of exampleLink is only tested for being empty; the target is worked out again from
// pageName, so it must be the same page name the example was written for.
RelatedTopics ExampleTopic(const Text& name, const Text& pageName, const Text& exampleLink) {
  if (exampleLink.empty()) return {};
  return {{name, ExamplePageName(pageName)}};
}

Text BuildPageHeader(HTMLGenerator& generator, const Text& pageHeader, const Text& sectionCaption) {
  return Guarded(kClass, "BuildPageHeader", [&]() -> Text {
    // Tested before the layout, so an object's own header is used in the classic layout too. It is
    // returned as it stands, while the caption and project name below go through HTMLName.
    if (!pageHeader.empty()) return pageHeader;
    const GeneratorSettings& settings = generator.Settings();
    if (settings.ClassicOutput) return {};
    const Text section = HTMLName(sectionCaption);
    return U" <table class='stdBanner' cellspacing='0' summary='" + section + U"'> <tr> <td class='section'>" +
           section + U"</td> <td class='product'>" + HTMLName(settings.ProjectName) + U"</td> </tr> </table>";
  });
}

// Only whether menuLength is zero matters; the number itself does not change the width of the gap.
Text PageToolbar(HTMLGenerator& generator, size_t menuLength) {
  vossary::General& formatter = Formatter(generator);
  Text toolbar = menuLength > 0 ? Text(U"&nbsp; &nbsp; &nbsp; ") : Text();
  return toolbar +
         U"<span id='divHTMLContent' class='hidden'><span id='divBookmark' class='hidden'> <a "
         U"class=\"clsSectionLink\" href='javascript:void(0);' onclick='bookmarkContent(); return true;'>" +
         formatter.BookmarkTitle() +
         U"</a> &nbsp; &nbsp;</span><a class='clsSectionLink' href='javascript:void(0);' onclick='printContent(); "
         U"return true;' id='anPrint'>" +
         formatter.PrintTitle() +
         U"</a>  &nbsp; &nbsp; <a class=\"clsSectionLink\" href='javascript:void(0);' onclick='syncContent(); return "
         U"true;' id='anSync'>" +
         formatter.Synchronize() + U"</a> </span>";
}

void GenerateMenu(HTMLGenerator& generator, PagePlaceholders& fills, const PageMenu& menu) {
  try {
    const GeneratorSettings& settings = generator.Settings();
    // Two conditions have to hold: the page offers a source page, and the run produces them.
    // Testing both here keeps the two layouts in agreement.
    const bool offerSource = menu.ShowSource && settings.IncludeSource;
    if (settings.ClassicOutput) {
      ClassicMenu(generator, fills, menu, offerSource);
    } else {
      ModernMenu(generator, fills, menu, offerSource);
    }
  } catch (...) {
    // Adds the object's name and raises again, so the page builder's own handler still sees the
    // failure and can append the kind and the file.
    const CaughtFailure failure = CurrentFailure();
    LogAndRaise(failure.Number, failure.Source,
                PrefixedDescription(kClass, "GenerateMenu", ErrorForm::Plain,
                                    failure.Description + T(" :: Object [") + menu.Name + T("]")));
  }
}

void ReplaceOverrideNotice(HTMLGenerator& generator, PagePlaceholders& fills, bool overrideFlag) {
  // The value is filled in either case, because empty text is what removes the placeholder from a
  // page without the notice.
  fills.Fill(U"##TemplateOverride", overrideFlag ? Formatter(generator).OverrideMessage() : Text());
}

void ReplaceSourceLocation(HTMLGenerator& generator, PagePlaceholders& fills, const Text& fileName, bool show) {
  fills.Fill(U"##TemplateFilename", show ? Formatter(generator).SourceLocation(HTMLName(fileName)) : Text());
}

// The top menu and "##divOutputType" are not touched here, so a side page has to fill those
// itself.
void ClearObjectPartsOfSidePage(PagePlaceholders& fills) {
  for (const PlaceholderName& placeholder :
       {PlaceholderName(U"##TemplateObjectType"), PlaceholderName(U"##TemplateOverride"),
        PlaceholderName(U"##TemplateFilename")}) {
    fills.Fill(placeholder, Text());
  }
  fills.Fill(U"##BottomMenu", Text(), PlaceholderMatch::WithCase);
}

Text ObjectTypeText(HTMLGenerator& generator, TextView kindCaption) {
  return Formatter(generator).ObjectTypeString(kindCaption);
}

LinkDetailsPtr SelfLink(HTMLGenerator& generator, TextView name, TextView description, TextView indexKey) {
  auto link = std::make_shared<LinkDetails>();
  // Set while the list is still empty, so the one entry is added under the run's rule for
  // comparing keys.
  link->SetCaseSensitive(generator.Context().CaseSensitive);
  link->Add(name, description, indexKey);
  return link;
}

void FillCommonPlaceholders(HTMLGenerator& generator, PagePlaceholders& fills, const PageCommon& common) {
  // Escaped once and used for both the title and the heading, which keeps the two identical.
  // Callers therefore pass the raw name.
  const Text name = HTMLName(common.Name);
  fills.Fill(U"##spTemplateTitle", name);
  fills.Fill(U"##spTemplate", name);
  fills.Fill(U"##StyleSheet", generator.Context().StyleSheet);
  fills.Fill(U"##TemplateCopy", generator.Context().Copyright);
  fills.Fill(U"##TemplateHeader", BuildPageHeader(generator, common.PageHeader, common.SectionCaption));
  fills.Fill(U"##TemplateDesc", DescriptionHTML(common.Description));
  fills.Fill(U"##TemplateObjectType", common.ObjectType);
}

Text LinkListSection(HTMLGenerator& generator, LinkDetails& list, TextView caption) {
  // Most lists of a page are empty: they show nothing and need no guard.
  if (list.Count() == 0) return {};
  return HTMLString(generator, list, caption, Formatter(generator).LinkName(), false);
}

Text AccessedAndModifiedBy(HTMLGenerator& generator, LinkDetails& readers, LinkDetails& modifiers) {
  vossary::General& formatter = Formatter(generator);
  // Each list drops out separately: with no readers and three modifiers, only the modifier section
  // appears, with no empty heading before it.
  return LinkListSection(generator, readers, formatter.AccessedBy()) +
         LinkListSection(generator, modifiers, formatter.ModifiedBy());
}

Text PermissionsSection(HTMLGenerator& generator, Permissions& granted, Permissions& denied) {
  // Returns early only when both lists are empty. With two granted and no denied permissions both
  // calls below still run, the granted ones first.
  if (granted.Count() == 0 && denied.Count() == 0) return {};
  vossary::General& formatter = Formatter(generator);
  return HTMLString(generator, granted, formatter.PermissionsGranted(), false, true) +
         HTMLString(generator, denied, formatter.PermissionsDenied(), false, true);
}

void FileInContents(HTMLGenerator& generator, TextView group, TextView entryText, TextView target,
                    const DocumentedObject& object) {
  // Goes through EnsureCreated, so the first page filed in a run needs no earlier setup of the
  // group data.
  EnsureCreated(generator.Context().Model.StandardGroupData)
      ->AddDatumToGroup(group, entryText, target, object.ObjectType, object.IndexKeyString(), object.IconIndex, false);
}

RelatedTopics AppliesToListing(HTMLGenerator& generator, TextView entryText, TextView name) {
  const RunModel& model = generator.Context().Model;
  RelatedTopics topics;
  // The section list and the group data are both needed to name a group, so if either is missing
  // this half is skipped and the other can still contribute. The two results are simply joined,
  // without removing duplicates.
  if (model.StandardSections && model.StandardGroupData) {
    topics = AppliesToTopics(*model.StandardSections, *model.StandardGroupData, entryText);
  }
  if (model.CustomSections && model.CustomGroupData) {
    const RelatedTopics custom = AppliesToTopics(*model.CustomSections, *model.CustomGroupData, name);
    topics.insert(topics.end(), custom.begin(), custom.end());
  }
  return topics;
}

RelatedTopics ExamplePageTopic(HTMLGenerator& generator, const Text& name, const Text& pageName, TextView sectionKey,
                               const DocumentedObject& object, bool fileInContents) {
  if (object.Example.empty()) return {};
  // A sectionKey of "Stored procedures" files the example under "Stored procedures__Examples" and
  // "Examples__Stored procedures", so readers can reach it from either side. Both entries open the
  // example page, not the object page.
  if (fileInContents) {
    const Text examplePage = ExamplePageName(pageName);
    FileInContents(generator, Text(sectionKey) + U"__Examples", name, examplePage, object);
    FileInContents(generator, U"Examples__" + Text(sectionKey), name, examplePage, object);
  }
  return ExampleTopic(name, pageName,
                      WriteExample(generator, name, object.PageHeader, pageName, object.Example, object.Description));
}

// Needs an exception in flight, because CurrentFailure takes the number, source and description
// from it.
void RaisePageFailure(std::string_view builder, TextView kind, const Text& name, const Text& pageName) {
  const CaughtFailure failure = CurrentFailure();
  LogAndRaise(failure.Number, failure.Source,
              PrefixedDescription(kClass, builder, ErrorForm::Plain, failure.Description) + T(" :: ") + Text(kind) +
                  T(" [") + name + T("] located in file [") + pageName + T("]."));
}

FailureRoute::Handler PageFailure(std::string_view builder, TextView kind, Text name, Text pageName) {
  // The name and page name are moved into the handler, which may run after the builder has
  // returned. The builder and kind are kept as views without their characters, which is why they
  // have to be literals.
  return [builder, kind, name = std::move(name), pageName = std::move(pageName)] {
    RaisePageFailure(builder, kind, name, pageName);
  };
}

FailureRoute::Handler PageFailureInFile(std::string_view builder, TextView kind, Text name, Text pageName) {
  return [builder, kind, name = std::move(name), pageName = std::move(pageName)] {
    // Reads the failure when the handler runs, not when it is made, so it too must be called from
    // within a catch block.
    const CaughtFailure failure = CurrentFailure();
    LogAndRaise(failure.Number, failure.Source,
                PrefixedDescription(kClass, builder, ErrorForm::Plain, failure.Description) + T(" :: ") + Text(kind) +
                    T(" [") + name + T("]. Occuring in file [") + pageName + T("]"));
  };
}

FailureRoute& PageFailures(HTMLGenerator& generator) { return generator.Context().PageFailures; }

void FinishObjectPage(HTMLGenerator& generator, TextView pageTemplate, PagePlaceholders& fills, const PageMenu& menu,
                      bool overrideFlag, PageTiming timing) {
  // The menu and both notices have to be filled before the write below, which passes over the
  // template once.
  GenerateMenu(generator, fills, menu);
  ReplaceOverrideNotice(generator, fills, overrideFlag);
  RunContext& run = generator.Context();
  // The file name is read from the run at this moment, so the run's FileName must still be that of
  // this object when the page is finished.
  ReplaceSourceLocation(generator, fills, run.FileName, run.Settings.ShowSourceFilename);
  // Written from the template and the fragments as they are: a page of a
  // set with very many columns is never held whole besides its fragments.
  WriteUnmaskedPageFile(generator, PagePath(generator, menu.PageName),
                        [&](const PageEmit& emit) { fills.Write(pageTemplate, emit); }, timing);
  // Releases the fragments before the caller goes on to further pages. The write above reads fills
  // by reference, so its emit function has to have run by the time this line is reached.
  fills = PagePlaceholders();
}

}  // namespace fendrake
