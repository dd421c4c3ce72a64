#pragma once
// The contents of the XML output document: the "toc" elements of the
// contents layouts, filtered down to the chapters that hold entries of the
// run and filled with those entries. A chapter's path is the names from the
// top chapter down, joined with "__", as the section keys are.
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::Text;
using platform::TextView;
using platform::XmlNode;

// Whether a section at the path or below it holds an entry of the group: a
// section counts when its key equals the path or begins with the path and
// "__" (so "Proc" is not taken for "Procedures").
bool IsDataPresentInChapter(const TOCSections& sections, const TOCDataGroup& group, TextView path);

// Appends the group's entries under the path to the chapter's "content"
// element (made when missing), sorted as the section says, and gives the
// chapter the section's display text as "display".
void XMLTOCFileList(const TOCSections& sections, const TOCDataGroup& group, TextView path,
                    const XmlNode& chapter);

// Fills the node (a chapter with that path, or any node) and removes the
// chapters below it that hold no entries.
void RecurseXMLTOC(const XmlNode& node, TextView path, const TOCSections& sections, const TOCDataGroup& group);

// Filters the top chapters of a "toc" element in place: a chapter stays when
// a section bears its name and it holds entries or is the subordinate group;
// the chapters below the ones kept are filtered and filled.
void BuildXMLTOC(const XmlNode& toc, const TOCSections& sections, const TOCDataGroup& group,
                 TextView subordinateGroup);

// The chapter elements among the node's children.
platform::XmlNodeList ChildChapters(const XmlNode& node);

}  // namespace fendrake
