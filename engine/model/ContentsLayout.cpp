/*
 * Walks group elements recursively and turns them into contents sections, whose keys are the group
 * names joined from the top down. The two header functions find the starting element and hand each
 * group to RecurseGroupNodes, which treats groups with and without child nodes differently and
 * calls itself again through RecurseChildGroups. Fixed entries go to the data group when the
 * caller passes one. In change mode a group can alter or remove a section but never adds one.
 */
#include "engine/model/ContentsLayout.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/model/ObjectTypes.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;
using platform::XmlNode;

namespace {

constexpr std::string_view kModule = "modXMLHelper";
// Highest icon number accepted from a layout; IconFrom turns anything above it into 0.
constexpr int32_t kHighestIcon = 42;

// The attribute's value, or nothing when the element has no such attribute.
std::optional<Text> Attribute(const XmlNode& node, TextView name) {
  return node.attributeValue(name);
}

// A missing attribute counts as no match, and the comparison is exact, so "Yes" does not equal
// "yes".
bool AttributeIs(const XmlNode& node, TextView name, TextView value) {
  auto found = Attribute(node, name);
  return found && *found == value;
}

XmlNode Child(const XmlNode& node, TextView name) { return node.selectSingleNode(name); }

bool IsElementNamed(const XmlNode& node, TextView name) {
  return node.nodeType() == platform::kXmlElement && node.nodeName() == name;
}

// ShowLinks, SuppressDataInTOC and the captions a group element carries.
void ApplyLinksAndSuppression(const XmlNode& node, TOCSection& section) {
  // ShowLinks is assigned on each call, so a group without the attribute switches it back on.
  // SuppressDataInTOC is only ever switched on here and otherwise keeps its value.
  section.ShowLinks = !AttributeIs(node, T("ShowLinks"), T("no"));
  if (AttributeIs(node, T("SuppressDataInTOC"), T("yes"))) section.SuppressDataInTOC = true;
}

// Captions whose attribute is absent keep their value; one that is present but empty clears it.
void ApplyCaptions(const XmlNode& node, TOCSection& section) {
  if (auto v = Attribute(node, T("DisplayText"))) section.DisplayText = *v;
  if (auto v = Attribute(node, T("FolderName"))) section.FolderName = *v;
  if (auto v = Attribute(node, T("DataName"))) section.DataName = *v;
}

void ApplyChildDescription(const XmlNode& node, TOCSection& section) {
  if (XmlNode child = Child(node, T("ChildDescription"))) section.ChildDescription = child.text();
}

// A missing or unknown value means no lead, so a misspelt one is not reported.
int32_t LeadFrom(const XmlNode& node) {
  auto lead = Attribute(node, T("LeadFixedContent"));
  if (lead && *lead == T("sorted")) return kLeadSorted;
  if (lead && *lead == T("unsorted")) return kLeadUnsorted;
  return kLeadNone;
}

// A decimal number, nothing else (no hexadecimal, infinity or NaN).
std::optional<double> NumberFrom(TextView text) {
  const Text trimmed = platform::TrimBlanks(text);
  if (trimmed.empty() || trimmed.size() > 64) return std::nullopt;
  std::string ascii;
  for (char32_t c : trimmed) {
    const bool allowed = (c >= U'0' && c <= U'9') || c == U'.' || c == U'-' || c == U'+' || c == U'e' || c == U'E';
    // strtod would also accept forms such as "inf" or "0x10", so the characters are filtered
    // first. Those that pass are all ASCII, and the cast below loses nothing.
    if (!allowed) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  char* end = nullptr;
  const double value = std::strtod(ascii.c_str(), &end);
  // The whole text must be consumed: "1.5.2" stops after 1.5 and is refused. "1e999" overflows to
  // infinity and is refused too.
  if (end != ascii.c_str() + ascii.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Nearest whole number; 0 when missing, not numeric or above the highest
// icon. Halves round away from zero.
int32_t IconFrom(const XmlNode& entry) {
  auto text = Attribute(entry, T("IconIndex"));
  auto number = text ? NumberFrom(*text) : std::nullopt;
  if (!number) return 0;
  // Rounding comes before the range check, so 42.4 gives icon 42 while 42.5 becomes 43 and falls
  // back to 0. Negative numbers within the int32 range pass through; the lower bound keeps the
  // cast defined.
  const double rounded = std::round(*number);
  if (rounded > kHighestIcon || rounded < INT32_MIN) return 0;
  return static_cast<int32_t>(rounded);
}

// "true"/"false" in any letter case, or a number (non-zero is True).
std::optional<bool> BooleanFrom(TextView text) {
  const Text lower = platform::LowerAscii(platform::TrimBlanks(text));
  if (lower == T("true")) return true;
  if (lower == T("false")) return false;
  // "2" reads as true and "0.0" as false; a word such as "yes" is no number and gives nothing.
  if (auto number = NumberFrom(lower)) return *number != 0;
  return std::nullopt;
}

// A group named B under path A gets A, the separator, then B. A group without a name keeps its
// parent's path and so acts on the parent's section.
Text ChildPath(TextView path, const XmlNode& group) {
  auto name = Attribute(group, T("name"));
  if (!name) return Text(path);
  return Text(path) + kSectionSeparator + *name;
}

// A group without child nodes (attributes do not count).
void ReadLeafGroup(const XmlNode& node, const Text& path, bool changeMode, TOCSections& sections) {
  auto suppress = Attribute(node, T("suppress"));
  // Any value other than "no" suppresses, not just "yes".
  const bool kept = !suppress || *suppress == T("no");
  TOCSectionPtr section;
  if (!changeMode) {
    if (kept) section = sections.Add(path, Text(), false, kLeadNone);
  } else if (sections.Exists(path)) {
    if (kept) {
      section = sections.Item(path);
      ApplyLinksAndSuppression(node, *section);
    } else {
      // Sections below this path go as well, although the group itself lists no children.
      sections.RemoveSubtree(path);
    }
  }
  if (section) ApplyCaptions(node, *section);
}

// Sorting and fixed content of a group with child nodes.
void ReadGroupOrder(const XmlNode& node, const Text& path, TOCSection* section, TOCDataGroup* dataGroup) {
  auto sortGroup = Attribute(node, T("SortGroup"));
  // Sorting is the default: only a SortGroup value other than "yes" turns it off.
  const bool sorted = !sortGroup || *sortGroup == T("yes");
  auto fixed = Attribute(node, T("FixedContent"));
  if (!fixed) {
    if (section) section->DataSorted = sorted;
    return;
  }
  // With FixedContent present but not "yes", neither the sorting nor the lead is touched.
  if (*fixed != T("yes")) return;
  if (section) {
    section->DataSorted = sorted;
    section->LeadFixedContent = LeadFrom(node);
  }
  XmlNode content = Child(node, T("content"));
  // Entries are collected even when there is no section to alter, as happens in change mode for a
  // group that has no suppress attribute.
  if (dataGroup && content) GetContentNodes(content, path, *dataGroup);
}

// Reads a group element with child nodes; returns false when the group is
// suppressed (its subtree is then gone).
bool ReadBranchGroup(const XmlNode& node, const Text& path, bool changeMode, TOCSections& sections,
                     TOCDataGroup* dataGroup) {
  XmlNode descriptionNode = Child(node, T("description"));
  const Text description = descriptionNode ? descriptionNode.text() : Text();
  TOCSectionPtr section;
  if (!changeMode) {
    section = sections.Add(path, description, false, kLeadNone);
  } else if (auto suppress = Attribute(node, T("suppress"))) {
    if (*suppress != T("no")) return false;
    section = sections.Find(path);
    // The description is replaced even when the group has none, which empties it.
    if (section) section->Value = description;
  }
  if (section) {
    ApplyLinksAndSuppression(node, *section);
    ApplyCaptions(node, *section);
    ApplyChildDescription(node, *section);
  }
  ReadGroupOrder(node, path, section.get(), dataGroup);
  return true;
}

void RecurseChildGroups(const XmlNode& node, const Text& path, bool changeMode, TOCSections& sections,
                        TOCDataGroup* dataGroup) {
  for (const XmlNode& child : node.childNodes()) {
    if (!IsElementNamed(child, T("group"))) continue;
    const Text childPath = ChildPath(path, child);
    // Tested in both modes and before descending, so nothing below a suppressed group is read.
    if (AttributeIs(child, T("suppress"), T("yes"))) {
      sections.RemoveSubtree(childPath);
      continue;
    }
    RecurseGroupNodes(child, childPath, changeMode, sections, dataGroup);
  }
}

}  // namespace

void GetCustomGroupHeaders(TextView xpath, bool changeMode, TOCSections& sections, TOCDataGroup* dataGroup,
                           const XmlNode& node) {
  Guarded(kModule, "GetCustomGroupHeaders", [&] {
    XmlNode base = node;
    // A null node means the search starts at the shared document; if there is none, nothing is
    // read.
    if (!base) {
      auto& context = CurrentXMLContext();
      if (!context.Document) return;
      base = context.Document->AsNode();
    }
    const XmlNode selected = base.selectSingleNode(xpath);
    if (!selected) return;
    for (const XmlNode& child : selected.childNodes()) {
      if (child.nodeType() != platform::kXmlElement) continue;
      // The element's name is not checked here. One that is not a group creates no section itself,
      // but the groups below it are read with its name attribute as the start of their path.
      if (auto name = Attribute(child, T("name"))) RecurseGroupNodes(child, *name, changeMode, sections, dataGroup);
    }
  }, ErrorForm::Module);
}

void RecurseGroupNodes(const XmlNode& node, TextView path, bool changeMode, TOCSections& sections,
                       TOCDataGroup* dataGroup) {
  const Text pathText(path);
  Guarded(kModule, "RecurseGroupNodes", [&] {
    if (node.nodeType() != platform::kXmlElement) return;
    // Any child node counts, not just elements, and decides between the leaf and the branch rules.
    const bool hasChildren = !node.childNodes().empty();
    if (!hasChildren) {
      if (node.nodeName() == T("group")) ReadLeafGroup(node, pathText, changeMode, sections);
      return;
    }
    if (node.nodeName() == T("group") && !ReadBranchGroup(node, pathText, changeMode, sections, dataGroup)) {
      // ReadBranchGroup only reports the suppression; the section and everything below it are
      // removed here.
      sections.RemoveSubtree(pathText);
      return;
    }
    RecurseChildGroups(node, pathText, changeMode, sections, dataGroup);
  }, pathText.empty() ? ErrorForm::Module : ErrorForm::ParentPath, pathText);
}

void GetContentNodes(const XmlNode& content, TextView path, TOCDataGroup& dataGroup) {
  const Text pathText(path);
  Guarded(kModule, "GetContentNodes", [&] {
    for (const XmlNode& entry : content.childNodes()) {
      if (!IsElementNamed(entry, T("entry"))) continue;
      const Text name = Attribute(entry, T("name")).value_or(Text());
      const Text file = Attribute(entry, T("file")).value_or(Text());
      // An entry needs both a name and a file; one lacking either is skipped without an error.
      if (name.empty() || file.empty()) continue;
      dataGroup.AddDatumToGroup(pathText, name, file, kTypeFixedContent, Text(), IconFrom(entry), true);
    }
  }, pathText.empty() ? ErrorForm::Module : ErrorForm::ParentPath, pathText);
}

void GetStandardGroupHeaders(TextView xpath, bool changeMode, TOCSections& sections, TOCSections& headerSections,
                             TextView key) {
  Guarded(kModule, "GetStandardGroupHeaders", [&] {
    auto& context = CurrentXMLContext();
    if (!context.Document) return;
    const XmlNode selected = context.Document->selectSingleNode(xpath);
    if (!selected) return;
    // The header is used below without a null test, so key has to name a section in
    // headerSections.
    TOCSectionPtr header = headerSections.Item(key);
    // The header's description and sort flag are overwritten only in change mode, while its link,
    // suppression and child description settings apply in both.
    if (changeMode) {
      if (XmlNode description = Child(selected, T("description"))) header->Value = description.text();
    }
    if (AttributeIs(selected, T("SuppressDataInTOC"), T("yes"))) header->SuppressDataInTOC = true;
    ApplyChildDescription(selected, *header);
    if (auto sortGroup = Attribute(selected, T("SortGroup")); changeMode && sortGroup) {
      // A value that reads as neither leaves the flag as it was.
      if (auto flag = BooleanFrom(*sortGroup)) header->DataSorted = *flag;
    }
    header->ShowLinks = !AttributeIs(selected, T("ShowLinks"), T("no"));
    if (auto suppress = Attribute(selected, T("suppress")); suppress && *suppress != T("no")) {
      // Only the header goes. The groups are still read below, since they are kept in sections and
      // not in headerSections.
      headerSections.Remove(key);
    }
    for (const XmlNode& group : context.Document->selectNodes(Text(xpath) + T("/group"))) {
      // No data group is passed, so fixed content inside standard groups is not collected. A group
      // without a name starts from an empty path.
      RecurseGroupNodes(group, Attribute(group, T("name")).value_or(Text()), changeMode, sections, nullptr);
    }
  }, ErrorForm::Module);
}

}  // namespace fendrake
