#pragma once
// The XML output document: one document describing the whole run (the
// generator, the project's settings, the object index, the filtered
// contents and, in the XML output, one element per documented object). The
// PDF step writes the same document without the objects as the PDF
// writer's input.
#include <cstdint>
#include <memory>

#include "engine/model/XMLPartWriter.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/XmlDocument.h"
#include "platform/XmlNode.h"

namespace fendrake {

// The engine version as the document states it: the major version, ".",
// the minor version as two digits (1.5 gives "1.05").
platform::Text GeneratorVersionText(int32_t major, int32_t minor);

struct XMLHeader {
  platform::XmlDocument Document;
  platform::XmlNode Root;
  // What the document's elements hold that is written as it is written
  // (the object index, the contents' entries, the objects).
  std::shared_ptr<DeferredContents> Deferred = std::make_shared<DeferredContents>();
  bool Complete = true;  // false when a part failed; the failure is logged
};

// A fresh document with the root, the type catalogue (copied), the
// settings, the object index and the contents. A failing part is logged and
// left out; the parts built before it stay.
XMLHeader CompileXMLHeader(HTMLGenerator& generator);

// Writes the declaration and the header's document, its deferred contents
// in place, as UTF-8 to the path, replacing any file there; raises 75
// naming the path when it cannot be written, or when the header is not
// complete and something stands at the path (which then stays as it was).
void SaveXMLHeader(const XMLHeader& header, const platform::Text& path);

// With the XML output: writes the whole document to the output folder under
// the given name and marks it written, so the PDF step reuses it. A failed
// part or write is logged and recorded among the run's failed steps with
// its reason; an incomplete document never replaces an earlier one.
void CompileXMLOutput(HTMLGenerator& generator, const platform::Text& outputFile);

}  // namespace fendrake
