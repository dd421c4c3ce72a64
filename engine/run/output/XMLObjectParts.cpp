#include "engine/run/output/XMLObjectParts.h"

#include <string>
#include <utility>

#include "engine/model/XMLPartWriter.h"
#include "platform/EngineError.h"

namespace fendrake {
namespace {

// Bytes of a part gathered before they go to the file.
constexpr size_t kFlushAt = 256 * 1024;

}  // namespace

XMLObjectParts::XMLObjectParts(const Text& folder) : file_(folder) {}

bool XMLObjectParts::Keep(std::shared_ptr<const DocumentedObject> object,
                          const std::function<void(const XmlNode&)>& writeElement) {
  // Written on in pieces: the part of a long procedure repeats its source
  // for each of its local objects. Once the file takes no more, the rest
  // of the part is passed over.
  std::string pending;
  bool refused = false;
  const auto flush = [&] {
    if (refused) return;
    try {
      file_.Append(pending);
    } catch (const platform::EngineError&) {
      refused = true;
    }
    pending.clear();
  };
  Part part;
  part.Offset = file_.Size();
  try {
    WriteXMLPart(U"Objects", writeElement, [&](std::string_view piece) {
      if (refused) return;
      pending.append(piece);
      if (pending.size() >= kFlushAt) flush();
    });
  } catch (...) {
    part.Failure = std::current_exception();
  }
  flush();
  if (refused) return false;
  part.Length = file_.Size() - part.Offset;
  const DocumentedObject* key = object.get();
  part.Object = std::move(object);
  parts_.insert_or_assign(key, std::move(part));
  return true;
}

bool XMLObjectParts::WritePart(const DocumentedObject& object, const platform::XmlSink& sink) const {
  const auto found = parts_.find(&object);
  if (found == parts_.end()) return false;
  const Part& part = found->second;
  file_.Read(part.Offset, part.Length, sink);
  if (part.Failure) std::rethrow_exception(part.Failure);
  return true;
}

}  // namespace fendrake
