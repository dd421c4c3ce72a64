/*
 * Turns names written in SQL into documented objects, and those into anchors, descriptions and
 * link bars. The page helpers send a name through Resolve, which gives an ordered list of
 * candidates, and try these against the collections of the current model until a finder accepts
 * one. Which collections count as row sources depends on the SQL dialect. The state they share is
 * the generator's run context: the current model, the case sensitivity and the name being worked
 * on. The topic functions at the end work from see-also items or contents sections instead, and
 * render one topic list as PARAM items or links depending on ClassicOutput.
 */
#include "engine/run/linking/ObjectLookups.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/model/FunctionDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/CollectionSlot.h"
#include "engine/run/linking/OwnerContext.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SectionPageName.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HTMLText.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/Attributes.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

constexpr std::string_view kClass = "HTMLGenerator";
constexpr char32_t kNoDescription[] = U"&nbsp;";

// The procedure is handed back either way; it is a row source only when it
// returns rows.
bool FindSelectableProcedure(const ObjectCollections& model, TextView name, DocumentedObjectPtr& found) {
  // The model may lack the collection; that is a miss and leaves found untouched.
  if (!model.DocumentedProcedures) return false;
  const ProcDetailPtr proc = model.DocumentedProcedures->Find(name, true);
  if (!proc) return false;
  // found is set before the row test, so a caller can get a false result together with a non-null
  // found. IsTableView depends on this, while the searches over several names go on to the next
  // name.
  found = proc;
  return proc->ReturnsRows();
}

// Takes the first non-null hit in list order. The list is built before the call, so each look-up
// in it runs even if the first one succeeds. found is written only on a hit.
bool TakeFirst(DocumentedObjectPtr& found, std::initializer_list<DocumentedObjectPtr> hits) {
  for (const auto& hit : hits) {
    if (hit) {
      found = hit;
      return true;
    }
  }
  return false;
}

// A table wins over a view of the same name, and both win over the dialect's own kinds. Each step
// is a separate TakeFirst call, so no later collection is searched after a hit.
bool FindRowSource(const ObjectCollections& model, TextView name, DocumentedObjectPtr& found) {
  if (TakeFirst(found, {FindIn(model.DocumentedTables, name)})) return true;
  if (TakeFirst(found, {FindIn(model.DocumentedViews, name)})) return true;
  switch (EngineDialect()) {
    case kDialectSqlServer2000:
    case kDialectSqlServer2005:
      if (TakeFirst(found, {FindIn(model.DocumentedFunctions, name)})) return true;
      return TakeFirst(found, {FindIn(model.DocumentedSynonyms, name)});
    case kDialectFirebird:
      return FindSelectableProcedure(model, name, found);
    case kDialectSqlAnywhere:
      if (TakeFirst(found, {FindIn(model.DocumentedFunctions, name)})) return true;
      // The procedure look-up ends its branch because it may fill found and still answer false.
      return FindSelectableProcedure(model, name, found);
    // In the remaining dialects only tables and views are row sources.
    default:
      return false;
  }
}

const ObjectCollections& Current(HTMLGenerator& generator) { return generator.Context().Model.Current; }
const Text& WorkingOn(HTMLGenerator& generator) { return generator.Context().State.CurrentObjectName; }

OwnerContextNames Resolve(HTMLGenerator& generator, OwnerContextRule rule, TextView name, TextView contextOwner) {
  return ResolveOwnerContext(rule, name, contextOwner, generator.Context().CaseSensitive, WorkingOn(generator));
}

// Stops at the first name the finder accepts. found is not reset between tries: with
// FindTableView, a procedure without rows met under an early name stays in found when the later
// names miss, although the result is false.
template <class Finder>
bool FindFirst(HTMLGenerator& generator, const std::vector<Text>& names, DocumentedObjectPtr& found,
               Finder&& finder) {
  for (const auto& name : names) {
    if (finder(generator, name, found)) return true;
  }
  return false;
}

// The temporary table or CTE of the referring object: after a miss with
// another owner the bare name, otherwise the last name tried.
DocumentedObjectPtr FindOwnTableView(const OwnerContextNames& names, const TableDetails* ownTables,
                                     const ViewDetails* ownViews) {
  // A name with a database part has no candidates, so it is not looked for among the object's own
  // tables; the test also guards back() below.
  if (names.Candidates.empty()) return nullptr;
  // With context owner dbo, "sales.Tmp" names another owner and is asked as "Tmp". "Tmp" has the
  // candidates "dbo.Tmp" and "Tmp", and the last one is asked. "dbo.Tmp" has "Tmp" and "dbo.Tmp",
  // so the qualified form is asked.
  const Text& name = names.Case == OwnerContextCase::OwnerDiffers ? names.Object : names.Candidates.back();
  if (auto table = FindIn(ownTables, name)) return table;
  return FindIn(ownViews, name);
}

Text ObjectHRef(const DocumentedObjectPtr& object, TextView name) {
  return object ? object->HRef() : SQLTextAsHTML(name);
}

// The label of a contents section: its display text, else the key after
// its last "__".
Text SectionLabel(const TOCSection& section) {
  if (!section.DisplayText.empty()) return section.DisplayText;
  const size_t last = section.Key.rfind(kSectionSeparator);
  // A key without the separator is its own label. Otherwise the two separator characters are
  // skipped, so "Sales__Orders" gives "Orders". A key ending in the separator gives an empty
  // label, which AppliesToTopics leaves out.
  if (last == Text::npos) return section.Key;
  return section.Key.substr(last + 2);
}

// Whether the section's list is one of those that hold the entry (the
// keys they are stored under).
// Every page asks this of every section: the lists are compared by length
// before their letters, and the two sections that list nothing are told
// only for a section that matches.
bool ListsEntry(const TOCSection& section, const std::vector<TextView>& listing) {
  static constexpr TextView kAll = U"All";
  static constexpr TextView kSource = U"Source";
  // The key its list is stored under: outer blanks trimmed (a key rarely
  // has any, which its ends tell).
  TextView key = section.Key;
  if (StartsWith(key, kBlank) || EndsWith(key, kBlank)) key = TrimView(key);
  const bool listed = std::any_of(listing.begin(), listing.end(), [&](TextView held) {
    return held.size() == key.size() && platform::EqualsNoCase(key, held);
  });
  return listed && !platform::EqualsNoCase(section.Key, kAll) && !platform::EqualsNoCase(section.Key, kSource);
}

}  // namespace

bool FindTableView(HTMLGenerator& generator, TextView name, DocumentedObjectPtr& found) {
  return Guarded(
      kClass, "FindTableView", [&] { return FindRowSource(Current(generator), name, found); }, ErrorForm::Module);
}

bool FindObject(HTMLGenerator& generator, TextView name, DocumentedObjectPtr& found) {
  return Guarded(
      kClass, "FindObject",
      [&] {
        const ObjectCollections& model = Current(generator);
        // All six look-ups run before one is chosen; their order only decides which kind wins.
        // There is no dialect test, and a procedure counts whether or not it returns rows.
        return TakeFirst(found, {FindIn(model.DocumentedTables, name), FindIn(model.DocumentedViews, name),
                                 FindIn(model.DocumentedProcedures, name), FindIn(model.DocumentedTriggers, name),
                                 FindIn(model.DocumentedFunctions, name), FindIn(model.DocumentedSynonyms, name)});
      },
      ErrorForm::Module);
}

bool FindTableViewAmong(HTMLGenerator& generator, const std::vector<Text>& names, DocumentedObjectPtr& found) {
  return FindFirst(generator, names, found, FindTableView);
}

bool FindObjectAmong(HTMLGenerator& generator, const std::vector<Text>& names, DocumentedObjectPtr& found) {
  return FindFirst(generator, names, found, FindObject);
}

Text GetObjectOwner(HTMLGenerator& generator, TextView name) {
  return Guarded(kClass, "GetObjectOwner", [&] { return OwnerOf(name, WorkingOn(generator)); }, ErrorForm::Module);
}

bool IsTableView(HTMLGenerator& generator, TextView name, TextView contextOwner) {
  return Guarded(
      kClass, "IsTableView",
      [&] {
        const auto names = Resolve(generator, OwnerContextRule::IsTableView, name, contextOwner);
        DocumentedObjectPtr found;
        for (const auto& candidate : names.Candidates) {
          // The result is dropped and found is tested instead, so a procedure without a result set
          // ends the loop with true.
          FindTableView(generator, candidate, found);
          if (found) return true;
        }
        return false;
      },
      ErrorForm::Module);
}

Text GetTableViewHyperLink(HTMLGenerator& generator, TextView tableName, TextView contextOwner,
                           const TableDetails* ownTables, const ViewDetails* ownViews) {
  return Guarded(
      kClass, "GetTableViewHyperLink",
      [&] {
        const auto names = Resolve(generator, OwnerContextRule::TableViewHyperLink, tableName, contextOwner);
        DocumentedObjectPtr found;
        const bool hit = FindTableViewAmong(generator, names.Candidates, found);
        // After a miss found may still hold a procedure without rows. This assignment replaces it,
        // with null when the object's own tables and CTEs lack the name too, so that the name then
        // shows as text.
        if (!hit) found = FindOwnTableView(names, ownTables, ownViews);
        return ObjectHRef(found, tableName);
      },
      ErrorForm::Module);
}

Text GetReferencedTableViewHyperLink(HTMLGenerator& generator, TextView columnKey, TextView contextOwner,
                                     const TableDetails* ownTables, const ViewDetails* ownViews) {
  return Guarded(
      kClass, "GetReferencedTableViewHyperLink",
      [&] {
        // The empty test must come first, since back() on an empty view is undefined. Keys that do
        // not end in "*" are shown as text.
        if (columnKey.empty() || columnKey.back() != U'*') return SQLTextAsHTML(columnKey);
        const Text alias = GetAlias(columnKey, WorkingOn(generator));
        if (columnKey == U"*" || alias.empty()) return SQLTextAsHTML(columnKey);
        // The anchor covers the alias only; the star follows it as plain text.
        return GetTableViewHyperLink(generator, alias, contextOwner, ownTables, ownViews) + T(".*");
      },
      ErrorForm::Module);
}

Text GetObjectHyperLink(HTMLGenerator& generator, TextView name, TextView contextOwner) {
  return Guarded(
      kClass, "GetObjectHyperLink",
      [&] {
        const auto names = Resolve(generator, OwnerContextRule::ObjectHyperLink, name, contextOwner);
        DocumentedObjectPtr found;
        const bool hit = FindObjectAmong(generator, names.Candidates, found);
        // Temporary tables and CTEs are not asked here. A miss shows the name as it was written,
        // not one of the candidates.
        return ObjectHRef(hit ? found : nullptr, name);
      },
      ErrorForm::Module);
}

Text GetTableViewDescription(HTMLGenerator& generator, TextView name, TextView contextOwner) {
  return Guarded(
      kClass, "GetTableViewDescription",
      [&]() -> Text {
        const auto names = Resolve(generator, OwnerContextRule::TableViewDescription, name, contextOwner);
        DocumentedObjectPtr found;
        const bool hit = FindTableViewAmong(generator, names.Candidates, found);
        // found may be null after a miss, so it is read only once hit is known to be true. A
        // procedure without rows is no hit and its description is not shown.
        if (!hit || found->Description.empty()) return kNoDescription;
        return found->Description;
      },
      ErrorForm::Module);
}

// A null list gives no topics. The value is a page key without extension: "p12" leads to
// "p12.html".
RelatedTopics SeeAlsoTopics(const Attributes* seeAlso) {
  RelatedTopics topics;
  if (!seeAlso) return topics;
  for (const auto& item : seeAlso->Items()) topics.push_back({item->Key, item->Value + T(".html")});
  return topics;
}

RelatedTopics AppliesToTopics(const TOCSections& sections, const TOCDataGroup& groups, TextView entryName) {
  return Guarded(
      kClass, "GetAppliesToListing",
      [&] {
        RelatedTopics topics;
        // The lists holding the entry are found first: a project has many
        // sections and few lists, and an object is in few of them.
        // The lists hold their keys as UTF-8: the name is converted once.
        const std::string name = platform::ToUtf8(entryName);
        // The views borrow the keys of the lists, so groups must stay unchanged while listing is
        // in use.
        std::vector<TextView> listing;
        for (const auto& list : groups) {
          if (list->ExistsUtf8(name)) listing.push_back(list->Key);
        }
        if (listing.empty()) return topics;
        for (const auto& section : sections) {
          if (!ListsEntry(*section, listing)) continue;
          const Text label = SectionLabel(*section);
          if (!label.empty()) topics.push_back({label, SectionPageName(section->Key)});
        }
        return topics;
      },
      ErrorForm::Module);
}

Text GetSeeAlsoListing(HTMLGenerator& generator, const Attributes* seeAlso) {
  return Guarded(
      kClass, "GetSeeAlsoListing",
      [&] {
        const RelatedTopics topics = SeeAlsoTopics(seeAlso);
        // The classic numbering starts at 0 on each call and is then dropped, whereas
        // GetAppliesToListing continues the caller's counter.
        int32_t number = 0;
        if (generator.Settings().ClassicOutput) return RelatedTopicParams(topics, number);
        return RelatedTopicLinks(topics, kSeeAlsoLinks);
      },
      ErrorForm::Module);
}

Text GetAppliesToListing(HTMLGenerator& generator, int32_t& itemNumber, const TOCSections& sections,
                         const TOCDataGroup& groups, TextView entryName, bool leadingSeparator) {
  const RelatedTopics topics = AppliesToTopics(sections, groups, entryName);
  if (generator.Settings().ClassicOutput) return RelatedTopicParams(topics, itemNumber);
  // The running number counts the items in either layout.
  itemNumber += static_cast<int32_t>(topics.size());
  // The shared constant is copied so that the caller's choice of leading separator affects this
  // bar alone.
  LinkBarStyle style = kAppliesToLinks;
  style.LeadingSeparator = leadingSeparator;
  return RelatedTopicLinks(topics, style);
}

}  // namespace fendrake
