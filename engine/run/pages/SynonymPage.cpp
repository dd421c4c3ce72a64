#include "engine/run/pages/SynonymPage.h"

#include "engine/model/ObjectTypes.h"
#include "engine/run/RunContext.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Position of the kind in the standard section list; its key is "Synonyms".
constexpr size_t kSynonymSectionIndex = 10;

Text ReferringObjects(HTMLGenerator& generator, SynonymDetail& synonym) {
  vossary::General& formatter = generator.Context().Engine->Formatter();
  return LinkListSection(generator, *synonym.ReferencingFunctions(), formatter.CallingFunctions()) +
         LinkListSection(generator, *synonym.ReferencingGenerics(), formatter.CallingGenerics()) +
         LinkListSection(generator, *synonym.ReferencingProcedures(), formatter.CallingProcedures()) +
         LinkListSection(generator, *synonym.ReferencingTriggers(), formatter.CallingTriggers()) +
         LinkListSection(generator, *synonym.ReferencingViews(), formatter.CallingViews()) +
         AccessedAndModifiedBy(generator, *synonym.DataSourceIn(), *synonym.DataModifiedBy()) +
         PermissionsSection(generator, *synonym.GrantPermissions(), *synonym.DenyPermissions());
}

// The kind of the base object as the linking step found it; a kind the
// model does not know shows as a dash.
Text BaseObjectCaption(HTMLGenerator& generator, int32_t baseObjectType) {
  vossary::TypeName& names = generator.Context().Engine->Formatter().TypeName();
  switch (baseObjectType) {
    case kTypeProcedure:
      return names.Procedure();
    case kTypeTable:
      return names.Table();
    case kTypeView:
      return names.View();
    case kTypeFunction:
      return names.UDF();
    case kTypeCTE:
      return names.CTE();
    default:
      return T("&mdash;");
  }
}

void BuildSynonymPage(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                      SynonymDetail& synonym) {
  RunContext& run = generator.Context();
  vossary::General& formatter = run.Engine->Formatter();
  const Text sectionKey = T(kStandardSectionKeys[kSynonymSectionIndex]);
  PagePlaceholders fills;
  FillCommonPlaceholders(generator, fills,
                         {name, synonym.Description, ObjectTypeText(generator, formatter.TypeName().Synonym()),
                          synonym.PageHeader, run.Model.StandardSectionCaptions[kSynonymSectionIndex]});
  fills.Fill(U"##TemplateReferingObjects", ReferringObjects(generator, synonym));
  fills.Fill(U"##TemplateProperties",
             formatter.Properties().TSQLSynonym(synonym.BaseObjectHRef(),
                                                BaseObjectCaption(generator, synonym.BaseObjectType),
                                                synonym.BaseObjectDescription));
  fills.Fill(U"##TemplateSyntax", formatter.Syntax());
  FileInContents(generator, sectionKey, name, pageName, synonym);
  PageMenu menu;
  menu.Name = name;
  menu.AppliesTo = AppliesToListing(generator, name, name);
  menu.Example = ExamplePageTopic(generator, name, pageName, sectionKey, synonym, true);
  menu.SeeAlso = SeeAlsoTopics(synonym.SeeAlsoListIfAny().get());
  menu.PageName = pageName;
  menu.ShowSource = !synonym.Source.empty();
  FinishObjectPage(generator, run.Templates.UDT, fills, menu, overrideFlag);
}

}  // namespace

void WriteSynonymHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                      SynonymDetail& synonym) {
  if (name.empty()) return;
  BuildPageGuarded(generator, PageFailureInFile("WriteSynonymHTML", U"Synonym", name, synonym.HTMLFileName()),
                   [&] { BuildSynonymPage(generator, name, pageName, overrideFlag, synonym); });
}

}  // namespace fendrake
