#pragma once
// Each documented object's part of the XML document (its element), written
// as the object's pages are written, so that the object can let go of what
// only its pages and its part show rather than holding it until the whole
// document is built. The parts wait in a scratch file in the output folder
// and are copied into the document, in its order, when it is written.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/model/DocumentedObject.h"
#include "platform/SharedText.h"
#include "platform/SpillFile.h"
#include "platform/XmlSplice.h"

namespace fendrake {

class XMLObjectParts {
 public:
  // Raises 75 naming the folder when no scratch file can be made there.
  explicit XMLObjectParts(const Text& folder);

  // Writes the object's part: writeElement appends the object's element to
  // the parent it is given, as the document's writer does. A part whose
  // writing failed is kept as far as it got, with its failure, which
  // WritePart raises again (the document would hold the same and fail
  // there). False when nothing could be kept (the scratch file could not
  // take it): the object must then keep what its part shows.
  bool Keep(std::shared_ptr<const DocumentedObject> object, const std::function<void(const XmlNode&)>& writeElement);

  // Hands the part kept for the object to sink; false when none was kept.
  bool WritePart(const DocumentedObject& object, const platform::XmlSink& sink) const;

 private:
  class PartWriter;

  // A stretch of the scratch file.
  struct Segment {
    uint64_t Offset = 0;
    uint64_t Length = 0;
  };
  struct Part {
    std::shared_ptr<const DocumentedObject> Object;  // keeps the address from being reused
    size_t First = 0;                                 // its stretches among segments_
    size_t Count = 0;
    std::exception_ptr Failure;
  };
  // Where the sections of a held text were written whole.
  struct HeldText {
    std::weak_ptr<const void> Text;
    Segment Where;
  };

  // The stretch that holds the text's sections, when one of the texts
  // written last was this one.
  const Segment* Written(const platform::SharedText& text) const;
  void NoteWritten(const platform::SharedText& text, Segment where);

  platform::SpillFile file_;
  std::vector<Segment> segments_;
  std::vector<HeldText> held_;  // the last few, the oldest first
  std::unordered_map<const DocumentedObject*, Part> parts_;
};

}  // namespace fendrake
