#pragma once
// The items of a page's menus (related objects, the example page, the
// contents groups that list the object, the source page) and their two
// forms: the related-topics control of the classic layout, and links.
//
// A help viewer that knows the control shows it as a drop-down menu and
// ignores what the object element holds besides its parameters; a browser
// (or a viewer without the control) shows that content instead. Each
// control therefore holds its items a second time, as a bar of plain
// links, so that no page starts with an empty box.
#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

struct RelatedTopic {
  platform::Text Label;   // raw text: unmasked and escaped where it is written
  platform::Text Target;  // the page it opens, e.g. "1_12.html"
};
using RelatedTopics = std::vector<RelatedTopic>;

// One "<PARAM NAME="Item<n>" VALUE="label;target">" per topic; number counts
// the items across calls (it is increased before each item).
platform::Text RelatedTopicParams(const RelatedTopics& topics, int32_t& number);
// The same, appended to out.
void AppendRelatedTopicParams(platform::Text& out, const RelatedTopics& topics, int32_t& number);

// How a link bar joins and writes its links.
struct LinkBarStyle {
  platform::TextView Separator;  // before every link but the first
  platform::TextView Gap;        // between the class and href attributes
  bool LeadingSeparator = false; // the first link has one too
};

// The topics as links of class clsSectionLink; the target's blanks as
// "%20", the label trimmed.
platform::Text RelatedTopicLinks(const RelatedTopics& topics, const LinkBarStyle& style);
// The same, appended to out.
void AppendRelatedTopicLinks(platform::Text& out, const RelatedTopics& topics, const LinkBarStyle& style);

// The classic layout's related-topics control. Its caption is blue when it
// has items and grey when it has none; trailer follows the element. The
// parts are read while the control is made, never kept.
struct RelatedTopicsControl {
  platform::TextView Id;       // escaped already
  platform::TextView Command;  // "Related Topics, MENU"
  platform::TextView Caption;
  const RelatedTopics& Topics;
  platform::TextView Trailer;
};
platform::Text RelatedTopicsControlHTML(const RelatedTopicsControl& control);
// The same, appended to out: a menu of several controls is one text.
void AppendRelatedTopicsControl(platform::Text& out, const RelatedTopicsControl& control);

}  // namespace fendrake
