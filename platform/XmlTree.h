#pragma once
// One libxml2 document together with the nodes made for it that are not
// (yet) in its tree. Node handles share ownership of the tree they point
// into, so a node stays valid as long as any handle to it lives, whatever
// later happens to the document object that made it (a new load, a
// transformation into it, its release).
#include <libxml/tree.h>

#include <memory>
#include <vector>

namespace platform {

class XmlTree {
 public:
  explicit XmlTree(xmlDocPtr doc);
  ~XmlTree();
  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;

  xmlDocPtr Doc() const { return doc_; }
  xmlNodePtr DocNode() const { return reinterpret_cast<xmlNodePtr>(doc_); }
  // A node of this document that has no parent: freed with the tree
  // unless it has been linked somewhere by then.
  void AddLoose(xmlNodePtr node);

  static std::shared_ptr<XmlTree> Empty();

 private:
  void Compact();

  xmlDocPtr doc_;
  std::vector<xmlNodePtr> loose_;
  size_t compactAt_ = 256;
};

}  // namespace platform
