/*
 * Filters a contents tree and fills it in the same walk, using a chapter's path to look up both
 * its section and its data. The top level has its own rule, as a chapter there needs a section of
 * its own name; kept chapters then go to a recursion that fills a node before it decides on the
 * children. A child without data at or below its path is unlinked without being entered. The tree
 * passed in is changed in place, while sections and groups are only read.
 */
#include "engine/run/help/XMLContents.h"

#include "engine/model/modXMLHelper.h"
#include "platform/XmlTree.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char kClass[] = "HTMLGenerator";

bool IsElementNamed(const XmlNode& node, TextView name) {
  return node.nodeType() == platform::kXmlElement && node.baseName() == name;
}

bool IsChapter(const XmlNode& node) { return IsElementNamed(node, U"chapter"); }

// A chapter without a name takes its parent's path, so it is judged by, and filled with, the same
// data as the parent. Otherwise path "A" and name "B" give "A__B".
Text ChildPath(TextView path, const XmlNode& chapter) {
  const Text name = chapter.getAttribute(U"name");
  if (name.empty()) return Text(path);
  return Text(path) + kSectionSeparator + name;
}

// The size test comes first so that a key shorter than the path is never cut. An empty path
// matches only an empty key or one that starts with the separator.
bool IsAtOrBelow(TextView key, TextView path) {
  if (key.size() < path.size() || key.substr(0, path.size()) != path) return false;
  return key.size() == path.size() || key.substr(path.size()).starts_with(kSectionSeparator);
}

XmlNode ContentOf(const XmlNode& chapter) {
  for (const XmlNode& child : chapter.childNodes()) {
    if (IsElementNamed(child, U"content")) return child;
  }
  return AddElement(chapter, U"content");
}

// Takes a chapter out of the contents; the handle stays valid.
void RemoveChapter(const XmlNode& chapter) {
  // Unlinking frees nothing, and the document no longer reaches the node afterwards, so the tree
  // has to be told of it.
  xmlUnlinkNode(chapter.Raw());
  chapter.Tree()->AddLoose(chapter.Raw());
}

}  // namespace

// The list is gathered before it is returned, so callers can unlink chapters while looping over
// it.
platform::XmlNodeList ChildChapters(const XmlNode& node) {
  platform::XmlNodeList chapters;
  for (const XmlNode& child : node.childNodes()) {
    if (IsChapter(child)) chapters.push_back(child);
  }
  return chapters;
}

bool IsDataPresentInChapter(const TOCSections& sections, const TOCDataGroup& group, TextView path) {
  for (const auto& section : sections) {
    const Text key = platform::TrimBlanks(section->Key);
    if (!IsAtOrBelow(key, path)) continue;
    const auto data = group.Find(key);
    // A section with no entries does not settle the matter: a later key below the same path may
    // still hold some.
    if (data && data->Count() > 0) return true;
  }
  return false;
}

void XMLTOCFileList(const TOCSections& sections, const TOCDataGroup& group, TextView path,
                    const XmlNode& chapter) {
  Guarded(kClass, "XMLTOCFileList", [&] {
    if (sections.Count() == 0) return;
    const auto found = sections.Find(path);
    // A path without a section of its own can still get here because a deeper section holds data;
    // it is then handled with the values of a default TOCSection.
    const TOCSection section = found ? *found : TOCSection();
    const auto data = group.Find(path);
    // ContentOf is reached only when there are entries, so a chapter without any is not given an
    // empty "content" element.
    if (data && data->Count() > 0) AppendEntriesXML(data, section.DataSorted, section.LeadFixedContent, ContentOf(chapter));
    if (!section.DisplayText.empty()) chapter.setAttribute(U"display", section.DisplayText);
  });
}

void RecurseXMLTOC(const XmlNode& node, TextView path, const TOCSections& sections, const TOCDataGroup& group) {
  Guarded(
      kClass, "RecurseXMLTOC",
      [&] {
        // A node that is not a chapter is not filled itself; only the chapters below it are
        // handled.
        if (IsChapter(node)) XMLTOCFileList(sections, group, path, node);
        for (const XmlNode& chapter : ChildChapters(node)) {
          const Text childPath = ChildPath(path, chapter);
          if (IsDataPresentInChapter(sections, group, childPath)) {
            RecurseXMLTOC(chapter, childPath, sections, group);
          } else {
            RemoveChapter(chapter);
          }
        }
      },
      ErrorForm::ParentPath, Text(path));
}

void BuildXMLTOC(const XmlNode& toc, const TOCSections& sections, const TOCDataGroup& group,
                 TextView subordinateGroup) {
  Guarded(kClass, "BuildXMLTOC", [&] {
    for (const XmlNode& chapter : ChildChapters(toc)) {
      const Text name = chapter.getAttribute(U"name");
      const bool hasData = IsDataPresentInChapter(sections, group, name);
      // The subordinate chapter may stay without entries because the merging of the contents looks
      // for it by name and moves the standard chapters into it. It still needs a section.
      const bool subordinate = !subordinateGroup.empty() && name == subordinateGroup;
      if (!sections.Exists(name) || !(hasData || subordinate)) {
        RemoveChapter(chapter);
      } else {
        // An entryless subordinate group keeps none of its empty sub-chapters.
        RecurseXMLTOC(chapter, name, sections, group);
      }
    }
  });
}

}  // namespace fendrake
