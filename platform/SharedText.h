#pragma once
// A text that never changes once made and that copies share rather than
// duplicate: the HTML of one owner's source, which every local object of
// the owner carries for its page and the XML document.
#include <memory>

#include "platform/Text.h"

namespace platform {

class SharedText {
 public:
  SharedText() = default;
  // The text is kept for the whole run (one per object of a large
  // project), so it gives back the room its making left over.
  SharedText(Text text)  // NOLINT: a plain text converts
      : text_(text.empty() ? nullptr : std::make_shared<const Text>(Fitted(std::move(text)))) {}

  const Text& text() const { return text_ ? *text_ : Empty(); }
  operator TextView() const { return text(); }  // NOLINT: read as text
  bool empty() const { return !text_ || text_->empty(); }
  size_t size() const { return text_ ? text_->size() : 0; }
  void clear() { text_.reset(); }
  // Two holders of one made text (a copy, not an equal text made apart).
  bool SharesWith(const SharedText& other) const { return text_ && text_ == other.text_; }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.text() == b.text(); }
  friend bool operator==(const SharedText& a, const Text& b) { return a.text() == b; }

 private:
  static Text Fitted(Text text) {
    text.shrink_to_fit();
    return text;
  }
  static const Text& Empty() {
    static const Text empty;
    return empty;
  }
  std::shared_ptr<const Text> text_;
};

}  // namespace platform
