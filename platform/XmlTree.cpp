#include "platform/XmlTree.h"

#include <algorithm>
#include <new>

namespace platform {

XmlTree::XmlTree(xmlDocPtr doc) : doc_(doc) {
  if (!doc_) throw std::bad_alloc();
}

XmlTree::~XmlTree() {
  // A node linked under another loose node goes with that one; nodes are
  // only ever freed here, so every parent pointer read below is valid.
  std::vector<xmlNodePtr> roots;
  for (xmlNodePtr node : loose_) {
    if (!node->parent) roots.push_back(node);
  }
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  // Names may live in the document's dictionary: nodes go first.
  for (xmlNodePtr node : roots) xmlFreeNode(node);
  xmlFreeDoc(doc_);
}

void XmlTree::AddLoose(xmlNodePtr node) {
  loose_.push_back(node);
  if (loose_.size() >= compactAt_) Compact();
}

// Linked nodes are never unlinked to nowhere without coming back through
// AddLoose, so they can be forgotten.
void XmlTree::Compact() {
  std::erase_if(loose_, [](xmlNodePtr node) { return node->parent != nullptr; });
  compactAt_ = std::max<size_t>(256, loose_.size() * 2);
}

std::shared_ptr<XmlTree> XmlTree::Empty() {
  return std::make_shared<XmlTree>(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}

}  // namespace platform
