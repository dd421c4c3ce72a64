/*
 * Builds a trigger's page and then has the pages of the objects it owns written. WriteTriggerHTML
 * turns away an empty name and runs BuildTriggerPage under a guard. That function derives the
 * owner from the trigger's name, passes it to the helpers that resolve references, and lets them
 * add their texts to one shared set of placeholders. The flags on the trigger are read twice, once
 * for its contents groups and once for its summary and properties. FinishObjectPage must follow
 * all the fills, and the owned pages come after it.
 */
#include "engine/run/pages/TriggerPage.h"

#include <vector>

#include "engine/model/ObjectTypes.h"
#include "engine/run/CollectionSlot.h"
#include "engine/run/RunContext.h"
#include "engine/run/fragments/ErrorDetailsHTML.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/pages/DataAccessSections.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/EngineDialect.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Position of the kind in the standard section list; its key is "Triggers".
constexpr size_t kTriggerSectionIndex = 2;

// The caption of the kind of object the trigger belongs to: a synonym
// stands for the kind of its base object.
Text ObjectCaption(HTMLGenerator& generator, const Text& tableName) {
  // The first collection that holds the name decides, so a name present as both table and view
  // gets the table caption. Synonyms are tried only after the four real kinds, and a name found
  // nowhere gets the general object caption.
  const ObjectCollections& model = generator.Context().Model.Current;
  vossary::General& formatter = generator.Context().Engine->Formatter();
  if (FindIn(model.DocumentedTables, tableName)) return formatter.OnTable();
  if (FindIn(model.DocumentedViews, tableName)) return formatter.OnView();
  if (FindIn(model.DocumentedProcedures, tableName)) return formatter.OnProcedure();
  if (FindIn(model.DocumentedFunctions, tableName)) return formatter.OnFunction();
  const SynonymDetailPtr synonym = FindIn(model.DocumentedSynonyms, tableName);
  if (!synonym) return formatter.OnObject();
  // Only the recorded type of the base object is used; the base object itself is not looked up. A
  // common table expression shares the caption of a view, and an unlisted type falls back to the
  // general one.
  switch (synonym->BaseObjectType) {
    case kTypeProcedure:
      return formatter.OnProcedure();
    case kTypeTable:
      return formatter.OnTable();
    case kTypeView:
    case kTypeCTE:
      return formatter.OnView();
    case kTypeFunction:
      return formatter.OnFunction();
    default:
      return formatter.OnObject();
  }
}

// Pairs a condition with the group it leads to. Name points at a string literal, so nothing has to
// be freed.
struct Category {
  bool Applies;
  const char* Name;
};

// The groups below "Triggers" that describe the trigger, the timing's
// group among them; a trigger that none describes is uncategorised.
std::vector<Text> TriggerGroups(const TriggerDetail& trigger) {
  const Text section = T(kStandardSectionKeys[kTriggerSectionIndex]);
  const int32_t type = trigger.TriggerType;
  // The conditions are independent, so one trigger can land in several groups. A kTriggerAfter
  // trigger on insert and update, with no other flag set, yields "Triggers__On insert",
  // "Triggers__On update", "Triggers__After table changes" and finally "Triggers".
  const Category categories[] = {
      {trigger.Encrypted, "Encrypted"},
      {trigger.Delete, "On delete"},
      {trigger.Insert, "On insert"},
      {trigger.Update, "On update"},
      {type == kTriggerFor || type == kTriggerAfter, "After table changes"},
      {type == kTriggerInsteadOf, "Instead of table changes"},
      {type == kTriggerBefore, "Before table changes"},
      {trigger.DynamicContent, "Dynamic content"},
      {trigger.Executes, "Executes procedures"},
      {trigger.ChangesData, "Modifies data"},
      {trigger.Transactional, "Transactional"},
      {trigger.UsesCursors, "Cursors"},
  };
  std::vector<Text> groups;
  for (const Category& category : categories) {
    if (category.Applies) groups.push_back(section + T("__") + T(category.Name));
  }
  // This test has to run before the section itself is added, since the list would otherwise never
  // be empty. A trigger with no flag and an unlisted timing gives "Triggers__Uncategorized" and
  // "Triggers".
  if (groups.empty()) groups.push_back(section + T("__Uncategorized"));
  groups.push_back(section);
  return groups;
}

// kTriggerFor and kTriggerAfter are one timing here, as they are in TriggerGroups. An unlisted
// type still gets a caption for the summary, although it adds no timing group.
Text TimingCaption(vossary::Trigger& captions, int32_t type) {
  switch (type) {
    case kTriggerFor:
    case kTriggerAfter:
      return captions.After();
    case kTriggerInsteadOf:
      return captions.InsteadOf();
    case kTriggerBefore:
      return captions.Before();
    default:
      return captions.Unknown();
  }
}

// What the trigger does and calls, and who may use it.
void FillParts(HTMLGenerator& generator, PagePlaceholders& fills, TriggerDetail& trigger, const Text& owner) {
  vossary::General& formatter = generator.Context().Engine->Formatter();
  fills.Fill(U"##TemplatePermissions",
             PermissionsSection(generator, *trigger.GrantPermissions(), *trigger.DenyPermissions()));
  // A trigger has no content for these four placeholders, so each gets an explicit empty text.
  for (const PlaceholderName& unused :
       {PlaceholderName(U"##TemplateParameters"), PlaceholderName(U"##TemplateParameterDescription"),
        PlaceholderName(U"##TemplateReturnValues"), PlaceholderName(U"##TemplateResultSet")}) {
    fills.Fill(unused, Text());
  }
  fills.Fill(U"##TemplateProcs",
             LinkListSection(generator, *trigger.CalledProcedures(), formatter.CalledProcedures()));
  fills.Fill(U"##TemplateErrors", HTMLString(generator, *trigger.RaiseErrors(), U""));
  // The owner goes along for resolving names, together with the trigger's own temporary tables and
  // common table expressions. The pointers from get() are only lent: the temporaries behind them
  // last until the end of this statement.
  fills.Fill(U"##TemplateDataManipulation",
             WriteDataSourceActivity(generator, *trigger.DataModifications(), *trigger.DataSources(), owner, U"",
                                     trigger.TableDetails().get(), trigger.CTEDetails().get()));
  fills.Fill(U"##TemplateFunctions",
             LinkListSection(generator, *trigger.CalledFunctions(), formatter.CalledFunctions()));
}

// The object the trigger belongs to, the summary of when it fires, and
// its properties.
void FillSummary(HTMLGenerator& generator, PagePlaceholders& fills, TriggerDetail& trigger, const Text& owner) {
  vossary::General& formatter = generator.Context().Engine->Formatter();
  // Link and caption are kept in variables because each is used twice, in a placeholder of its own
  // and inside the summary sentence.
  const Text link = GetTableViewHyperLink(generator, trigger.TableName, owner, nullptr, nullptr);
  const Text caption = ObjectCaption(generator, trigger.TableName);
  fills.Fill(U"##TemplateOnTable", link);
  fills.Fill(U"##TemplateRefObject", caption);
  vossary::Trigger& captions = formatter.Trigger();
  // This fill states its match mode explicitly, whereas the others in this function leave it at
  // the default.
  fills.Fill(U"##TemplateSummary",
             captions.Summary(caption, link, trigger.Delete, trigger.Update, trigger.Insert,
                              TimingCaption(captions, trigger.TriggerType)),
             PlaceholderMatch::FirstWithCase);
  // The last argument is false for Firebird and true for every other dialect.
  fills.Fill(U"##TemplateProperties",
             formatter.Properties().TSQLProcedure(trigger.ChangesData, trigger.Transactional, trigger.UsesCursors,
                                                  trigger.Executes, trigger.DynamicContent, trigger.Encrypted,
                                                  EngineDialect() != kDialectFirebird));
}

void BuildTriggerPage(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                      TriggerDetail& trigger) {
  RunContext& run = generator.Context();
  vossary::General& formatter = run.Engine->Formatter();
  // The owner comes from the trigger's own name, not from the table it belongs to, and serves both
  // the data section and the link to that table.
  const Text owner = GetObjectOwner(generator, name);
  const Text sectionKey = T(kStandardSectionKeys[kTriggerSectionIndex]);
  PagePlaceholders fills;
  FillParts(generator, fills, trigger, owner);
  FillCommonPlaceholders(generator, fills,
                         {name, trigger.Description, ObjectTypeText(generator, formatter.TypeName().Trigger()),
                          trigger.PageHeader, run.Model.StandardSectionCaptions[kTriggerSectionIndex]});
  FillSummary(generator, fills, trigger, owner);
  // Triggers are filed unconditionally, once for each group. That is why the example page below is
  // given a constant true where table and view pages pass on their fileInContents argument.
  for (const Text& group : TriggerGroups(trigger)) FileInContents(generator, group, name, pageName, trigger);
  PageMenu menu;
  menu.Name = name;
  menu.AppliesTo = AppliesToListing(generator, name, name);
  menu.Example = ExamplePageTopic(generator, name, pageName, sectionKey, trigger, true);
  menu.SeeAlso = SeeAlsoTopics(trigger.SeeAlsoListIfAny().get());
  menu.PageName = pageName;
  // The source is offered only when there is text to show and the trigger is not encrypted.
  menu.ShowSource = !trigger.Source.empty() && !trigger.Encrypted;
  FinishObjectPage(generator, run.Templates.Trigger, fills, menu, overrideFlag, OwnerPageTiming(trigger));
  // The owned pages are written after the trigger's page is finished, and they receive the
  // trigger's name as that of their owner.
  WriteOwnedObjectPages(generator, trigger, formatter.UsedInTrigger(), name);
}

}  // namespace

void WriteTriggerHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                      TriggerDetail& trigger) {
  if (name.empty()) return;
  // An exception from any step of the build, the owned pages included, passes through this guard
  // with the trigger's name and file name.
  BuildPageGuarded(generator, PageFailure("WriteTriggerHTML", U"Trigger", name, trigger.HTMLFileName()),
                   [&] { BuildTriggerPage(generator, name, pageName, overrideFlag, trigger); });
}

}  // namespace fendrake
