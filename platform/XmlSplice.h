#pragma once
// Serialising an element as the writing of its whole document holds it
// (XmlDocument::writeXmlUtf8), except that some elements below it get more
// content from the caller, after their own children: a large text, or
// thousands of entries, go out as they are made, never built into the
// document first.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/XmlNode.h"

namespace platform {

using XmlSink = std::function<void(std::string_view)>;

// holes: elements in node's subtree (node itself included); what
// writeContent(i, sink) writes follows the children of holes[i], before
// its end tag. It must write something when the hole has no children (an
// empty element is written as one tag).
void WriteSplicedXmlUtf8(const XmlNode& node, const std::vector<XmlNode>& holes,
                         const std::function<void(size_t, const XmlSink&)>& writeContent, const XmlSink& sink);

}  // namespace platform
