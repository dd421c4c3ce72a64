/*
 * Keeps the contents tree as a flat collection in which a section's place follows from its key, so
 * parents are found by cutting keys at "__". Sorting and the full continuity pass both take the
 * sections out and store them again, the first from a sorted list, the second from a copied
 * collection. AddChildOf makes the missing sections for both forms of EnsureContinuity.
 */
#include "engine/model/TOCSections.h"

#include <map>

#include "engine/support/modErrorHandler.h"
#include "engine/model/KeySort.h"

namespace fendrake {

using platform::T;

namespace {

constexpr std::string_view kClass = "TOCSections";

// Copies what a section passes on to a section made in its place.
void CopyPresentation(const TOCSection& from, TOCSection& to) {
  to.ChildDescription = from.ChildDescription;
  to.DisplayText = from.DisplayText;
  to.SuppressDataInTOC = from.SuppressDataInTOC;
}

// The rest after the root must be empty or start with the separator: for root "Sales", "sales__Q1"
// matches but "SalesOld" does not.
bool IsInSubtree(TextView key, TextView root) {
  if (key.size() < root.size() || !platform::EqualsNoCase(key.substr(0, root.size()), root)) return false;
  const TextView rest = key.substr(root.size());
  return rest.empty() || (rest.size() >= 2 && rest.substr(0, 2) == kSectionSeparator);
}

Text JoinPrefix(const Text& previous, const Text& part) {
  return previous.empty() ? part : previous + kSectionSeparator + part;
}

}  // namespace

TOCSectionPtr TOCSections::Add(TextView key, TextView value, bool dataSorted, int32_t leadFixedContent) {
  return AddWith(key, [&](TOCSection& section, const Text& trimmedKey) {
    section.Key = trimmedKey;
    section.Value = platform::TrimBlanks(value);
    section.DataSorted = dataSorted;
    section.LeadFixedContent = leadFixedContent;
  });
}

void TOCSections::AddSections(const TOCSections& sections) {
  for (const auto& section : sections.Members()) AddSection(section);
}

std::vector<TOCSectionPtr> TOCSections::SortedByKey(enumSortOrder order) const {
  auto sections = Members();
  StableSortNoCase(sections, order, [](const TOCSectionPtr& s) -> TextView { return s->Key; });
  return sections;
}

std::vector<TOCSectionPtr> TOCSections::SectionsBelow(TextView key) const {
  // The separator in the prefix keeps out both the key itself and siblings that merely start with
  // the same letters.
  const Text prefix = Text(key) + kSectionSeparator;
  std::vector<TOCSectionPtr> below;
  for (const auto& section : *this) {
    if (section->Key.size() >= prefix.size() && platform::EqualsNoCase(TextView(section->Key).substr(0, prefix.size()), prefix)) {
      below.push_back(section);
    }
  }
  StableSortNoCase(below, enumSortOrder::eAscending, [](const TOCSectionPtr& s) -> TextView { return s->Key; });
  return below;
}

void TOCSections::SortByKey(enumSortOrder order) {
  if (!sortable_ || Count() == 0) return;
  int step = 1;
  try {
    // The sorted vector shares ownership of the old sections, so they outlive RemoveAll and can be
    // read while new ones are made. Pointers to sections obtained before the sort no longer refer
    // to the stored ones.
    const auto sorted = SortedByKey(order);
    step = 2;
    RemoveAll();
    step = 3;
    for (const auto& old : sorted) {
      auto section = Add(old->Key, old->Value, old->DataSorted, old->LeadFixedContent);
      CopyPresentation(*old, *section);
      // The sort keeps what only the layout sets.
      section->ShowLinks = old->ShowLinks;
      section->FolderName = old->FolderName;
      section->DataName = old->DataName;
    }
  } catch (...) {
    RaiseWithPrefix(kClass, "SortByKey", ErrorForm::Line, platform::ToText(step));
  }
}

void TOCSections::RemoveSubtree(TextView key) {
  // Keys are gathered first and erased afterwards, so the store is not changed while it is being
  // walked. The match is on the section's Key but the erase uses the store key, which may be the
  // hexadecimal form.
  std::vector<Text> doomed;
  for (const auto& entry : RawStore()) {
    if (IsInSubtree(entry.value->Key, key)) doomed.emplace_back(entry.Key());
  }
  for (const auto& storeKey : doomed) RawStore().Erase(storeKey);
}

TOCSectionPtr TOCSections::AddChildOf(const TOCSection& parent, TextView key, TextView replacement, bool replace) {
  // The parent's own description serves when it has no ChildDescription. CopyPresentation then
  // hands ChildDescription down with its "%s" intact, so each deeper level can fill it in again.
  Text value = parent.ChildDescription.empty() ? parent.Value : parent.ChildDescription;
  if (replace) value = platform::ReplaceAll(value, T("%s"), replacement);
  auto child = Add(key, value, parent.DataSorted, parent.LeadFixedContent);
  CopyPresentation(parent, *child);
  return child;
}

void TOCSections::EnsureContinuity(TextView item, TextView replacement) {
  int step = 1;
  try {
    if (item.empty()) {
      step = 2;
      RebuildContinuity();
    } else {
      step = 3;
      EnsureAncestors(item, replacement);
    }
  } catch (...) {
    RaiseWithPrefix(kClass, "EnsureContinuity", ErrorForm::Line, platform::ToText(step));
  }
}

void TOCSections::EnsureAncestors(TextView item, TextView replacement) {
  if (Exists(item)) return;
  // Starts as a blank section, so a missing top group gets default settings and an empty
  // description. For "A__B__C" with only "A" held, "A__B" is made from "A", then "A__B__C" from
  // the new "A__B".
  TOCSectionPtr parent = std::make_shared<TOCSection>();
  Text prefix;
  for (const auto& part : platform::Split(item, kSectionSeparator)) {
    prefix = JoinPrefix(prefix, part);
    TOCSectionPtr held = Find(prefix);
    parent = held ? held : AddChildOf(*parent, prefix, replacement, true);
  }
}

void TOCSections::RebuildContinuity() {
  // The copy stays complete while this collection is emptied and refilled, so lookups in it find
  // sections that have not been stored again yet. It needs the same CaseSensitive for its lookups
  // to match as they did here.
  TOCSections copy;
  copy.SetCaseSensitive(CaseSensitive());
  copy.AddSections(*this);
  RemoveAll();
  std::map<Text, Text> adopted;  // exact prefix -> the form it takes

  for (const auto& section : copy.Members()) {
    Text prefix;
    bool changed = false;
    bool first = true;
    for (const auto& part : platform::Split(section->Key, kSectionSeparator)) {
      const Text previous = prefix;
      prefix = JoinPrefix(previous, part);
      if (auto known = adopted.find(prefix); known != adopted.end()) {
        prefix = known->second;
        changed = true;
      } else if (TOCSectionPtr held = copy.Find(prefix)) {
        // Picks out the part's own stretch of the held key, past the previous prefix and the two
        // characters of the separator. With lookup ignoring case, "SALES__Orders" after "Sales"
        // finds "Sales" for its first part; the spelling differs, so "SALES" is adopted as "Sales"
        // and the section ends up as "Sales__Orders".
        const size_t skip = first ? 0 : previous.size() + 2;
        const TextView stretch = skip <= held->Key.size() ? TextView(held->Key).substr(skip) : TextView();
        if (stretch != TextView(part)) {
          adopted.emplace(prefix, held->Key);
          prefix = held->Key;
          changed = true;
        }
      } else if (!Exists(prefix)) {
        // The parent is looked up in the copy, not in the half-filled collection. When it is
        // absent there too, the new group gets blank defaults; "%s" is left unreplaced, as there
        // is no replacement text.
        TOCSectionPtr parent = first ? nullptr : copy.Find(previous);
        AddChildOf(parent ? *parent : TOCSection{}, prefix, {}, false);
      }
      first = false;
    }
    // An unchanged section can be stored under its old CollectionKey; a respelled one has to go
    // through Add so that its key is derived from the new prefix.
    if (!changed) {
      AddSection(section);
    } else {
      auto rebuilt = Add(prefix, section->Value, section->DataSorted, section->LeadFixedContent);
      CopyPresentation(*section, *rebuilt);
    }
  }
}

}  // namespace fendrake
