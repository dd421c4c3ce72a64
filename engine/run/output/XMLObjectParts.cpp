#include "engine/run/output/XMLObjectParts.h"

#include <string>
#include <utility>

#include "engine/model/XMLPartWriter.h"
#include "engine/support/modHost.h"
#include "platform/EngineError.h"

namespace fendrake {
namespace {

// Bytes of a part gathered before they go to the file.
constexpr size_t kFlushAt = 256 * 1024;
// Held texts remembered: an owner's source comes again in the parts of
// its local objects, which follow the owner's part.
constexpr size_t kHeldTexts = 4;

}  // namespace

// Gathers one part's bytes into the file. Once the file takes no more, the
// rest of the part is passed over.
class XMLObjectParts::PartWriter final : public HeldTextWriter {
 public:
  explicit PartWriter(XMLObjectParts& parts) : parts_(parts), first_(parts.segments_.size()) {}

  void Add(std::string_view piece) {
    if (refused_) return;
    pending_.append(piece);
    if (pending_.size() >= kFlushAt) Flush();
  }

  // A text written before is written once: the part refers to the
  // stretch that holds it. A text written now goes out with the rest of
  // the part, in one write for a small part; should that write fail, the
  // note of where it went goes with it.
  void WriteHeld(const platform::SharedText& text) override {
    if (refused_) return;
    if (const Segment* written = parts_.Written(text)) {
      Flush();
      if (!refused_) AddSegment(*written);
      return;
    }
    const uint64_t start = parts_.file_.Size() + pending_.size();
    WriteCDataSections(text, [this](std::string_view piece) { Add(piece); });
    if (!refused_) parts_.NoteWritten(text, {start, parts_.file_.Size() + pending_.size() - start});
  }

  void Flush() {
    if (refused_ || pending_.empty()) return;
    try {
      const uint64_t offset = parts_.file_.Append(pending_);
      AddSegment({offset, pending_.size()});
    } catch (const platform::EngineError&) {
      refused_ = true;
    }
    pending_.clear();
  }

  // Where the part lies among the segments; false when it was refused.
  bool Finish(Part& part) {
    Flush();
    if (refused_) {
      parts_.segments_.resize(first_);
      ForgetUnwritten();
      return false;
    }
    part.First = first_;
    part.Count = parts_.segments_.size() - first_;
    return true;
  }

 private:
  // Drops the notes of stretches the file does not hold: a held text is
  // noted before the part's bytes are written, and the write may fail.
  void ForgetUnwritten() {
    const uint64_t size = parts_.file_.Size();
    std::erase_if(parts_.held_, [size](const HeldText& held) { return held.Where.Offset + held.Where.Length > size; });
  }

  void AddSegment(Segment segment) {
    std::vector<Segment>& segments = parts_.segments_;
    if (segments.size() > first_ && segments.back().Offset + segments.back().Length == segment.Offset) {
      segments.back().Length += segment.Length;
    } else {
      segments.push_back(segment);
    }
  }

  XMLObjectParts& parts_;
  const size_t first_;
  std::string pending_;
  bool refused_ = false;
};

XMLObjectParts::XMLObjectParts(const Text& folder) : file_(folder) {}

bool XMLObjectParts::Keep(std::shared_ptr<const DocumentedObject> object,
                          const std::function<void(const XmlNode&)>& writeElement) {
  // Written on in pieces: the part of a long procedure repeats its source
  // for each of its local objects.
  PartWriter writer(*this);
  Part part;
  try {
    const HeldTextsScope held(writer);
    WriteXMLPart(U"Objects", writeElement, [&writer](std::string_view piece) { writer.Add(piece); });
  } catch (...) {
    // A stop ends the part, which no document will hold.
    RethrowIfAnalysisStopped();
    part.Failure = std::current_exception();
  }
  if (!writer.Finish(part)) return false;
  const DocumentedObject* key = object.get();
  part.Object = std::move(object);
  parts_.insert_or_assign(key, std::move(part));
  return true;
}

bool XMLObjectParts::WritePart(const DocumentedObject& object, const platform::XmlSink& sink) const {
  const auto found = parts_.find(&object);
  if (found == parts_.end()) return false;
  const Part& part = found->second;
  for (size_t i = part.First; i < part.First + part.Count; ++i) file_.Read(segments_[i].Offset, segments_[i].Length, sink);
  if (part.Failure) std::rethrow_exception(part.Failure);
  return true;
}

const XMLObjectParts::Segment* XMLObjectParts::Written(const platform::SharedText& text) const {
  const std::weak_ptr<const void> identity = text.Identity();
  for (const HeldText& held : held_) {
    // A note whose text is gone matches no text: its place is not reused
    // while the note lives.
    if (!held.Text.expired() && !held.Text.owner_before(identity) && !identity.owner_before(held.Text)) {
      return &held.Where;
    }
  }
  return nullptr;
}

void XMLObjectParts::NoteWritten(const platform::SharedText& text, Segment where) {
  if (held_.size() == kHeldTexts) held_.erase(held_.begin());
  held_.push_back({text.Identity(), where});
}

}  // namespace fendrake
