#pragma once
// A text that never changes once made and that copies share rather than
// duplicate: the HTML of one owner's source, which every local object of
// the owner carries for its page and the XML document.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace platform {

class SharedText {
 public:
  SharedText() = default;
  // The text is kept for the whole run (one per object of a large
  // project), so it gives back the room its making left over.
  SharedText(Text text)  // NOLINT: a plain text converts
      : text_(text.empty() ? nullptr : std::make_shared<Stored>(Fitted(std::move(text)))) {}

  // A text made as UTF-8 (a large source's HTML), kept in that form as a
  // compacted one is. The bytes must be what ToUtf8 gives for the text.
  static SharedText FromUtf8Bytes(std::string utf8) {
    SharedText made;
    if (!utf8.empty()) {
      utf8.shrink_to_fit();
      made.text_ = std::make_shared<Stored>(Text());
      made.text_->utf8 = std::move(utf8);
    }
    return made;
  }

  // A compacted text is decoded again here and kept decoded until the next
  // Compact.
  const Text& text() const {
    if (!text_) return Empty();
    if (text_->text.empty() && !text_->utf8.empty()) {
      text_->text = FromUtf8(text_->utf8);
      text_->text.shrink_to_fit();
    }
    return text_->text;
  }
  operator TextView() const { return text(); }  // NOLINT: read as text
  bool empty() const { return !text_; }
  void clear() { text_.reset(); }
  // Two holders of one made text (a copy, not an equal text made apart).
  bool SharesWith(const SharedText& other) const { return text_ && text_ == other.text_; }
  // The made text, without keeping it: a writer that met a text before
  // tells it again from the identity it noted, which no text made later
  // takes while the note lives. Empty for the empty text.
  std::weak_ptr<const void> Identity() const { return text_; }

  // The text as UTF-8, encoded on first use and kept with it: a text
  // written to many files is encoded once, and Compact reuses the bytes.
  std::string_view Utf8() const {
    if (!text_) return {};
    if (text_->utf8.empty()) {
      text_->utf8 = ToUtf8(text_->text);
      text_->utf8.shrink_to_fit();
    }
    return text_->utf8;
  }

  // Keeps the text as UTF-8 only, a quarter of its room for the mostly
  // ASCII HTML of a source: a written page's HTML waits in that form for
  // the XML document. Every holder of this text sees it so; reading it
  // decodes it again.
  void Compact() const {
    if (!text_ || text_->text.empty() || !Encodable(text_->text)) return;
    if (text_->utf8.empty()) {
      text_->utf8 = ToUtf8(text_->text);
      text_->utf8.shrink_to_fit();
    }
    Text().swap(text_->text);
  }
  // Held as UTF-8 only (compacted or made so): Utf8() then costs nothing
  // and text() would decode it.
  bool Compacted() const { return text_ && text_->text.empty(); }
  // The text as a value, without keeping a decoded form of a compacted one:
  // a writer that reads each object's text once leaves it compacted.
  Text Copy() const {
    if (!text_) return {};
    return text_->text.empty() ? FromUtf8(text_->utf8) : text_->text;
  }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.text() == b.text(); }
  friend bool operator==(const SharedText& a, const Text& b) { return a.text() == b; }

 private:
  // Either form, or both while a compacted text is read again; never
  // neither (an empty text has no store).
  struct Stored {
    explicit Stored(Text made) : text(std::move(made)) {}
    Text text;
    std::string utf8;
  };
  // UTF-8 holds every character of the text, so decoding gives it back
  // unchanged (a lone surrogate would come back as a replacement).
  static bool Encodable(TextView text) {
    for (const char32_t c : text) {
      if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    }
    return true;
  }
  static Text Fitted(Text text) {
    text.shrink_to_fit();
    return text;
  }
  static const Text& Empty() {
    static const Text empty;
    return empty;
  }
  std::shared_ptr<Stored> text_;
};

}  // namespace platform
