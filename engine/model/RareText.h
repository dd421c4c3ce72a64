#pragma once
// A text field that most objects leave empty (a page header, an example,
// see-also names): one pointer while empty, the text itself held apart
// once set. A large project holds tens of thousands of objects, each of
// which would otherwise carry a whole empty text per such field. It reads
// as a Text; Edit gives the text for changes in place.
#include <memory>
#include <utility>

#include "platform/Text.h"

namespace fendrake {

class RareText {
 public:
  RareText() = default;
  RareText(platform::Text text) { Set(std::move(text)); }  // NOLINT: a plain text converts
  RareText(const RareText& other) { Set(other.get()); }
  RareText& operator=(const RareText& other) {
    if (this != &other) Set(other.get());
    return *this;
  }
  RareText(RareText&&) noexcept = default;
  RareText& operator=(RareText&&) noexcept = default;
  RareText& operator=(platform::Text text) {
    Set(std::move(text));
    return *this;
  }

  const platform::Text& get() const { return text_ ? *text_ : Empty(); }
  operator const platform::Text&() const { return get(); }  // NOLINT: read as text
  operator platform::TextView() const { return get(); }     // NOLINT: read as text
  bool empty() const { return !text_ || text_->empty(); }
  size_t size() const { return text_ ? text_->size() : 0; }
  void clear() { text_.reset(); }

  // The text to change in place, made empty on first use.
  platform::Text& Edit() {
    if (!text_) text_ = std::make_unique<platform::Text>();
    return *text_;
  }
  // Appends in place; the text is made only when something is added.
  RareText& operator+=(platform::TextView more) {
    if (!more.empty()) Edit() += more;
    return *this;
  }
  // The text, moved out; this one is empty afterwards.
  platform::Text Take() {
    platform::Text taken = text_ ? std::move(*text_) : platform::Text();
    text_.reset();
    return taken;
  }

  friend bool operator==(const RareText& a, platform::TextView b) { return platform::TextView(a.get()) == b; }

 private:
  static const platform::Text& Empty() {
    static const platform::Text kEmpty;
    return kEmpty;
  }
  void Set(platform::Text text) {
    if (text.empty()) {
      text_.reset();
    } else if (text_) {
      *text_ = std::move(text);
    } else {
      text_ = std::make_unique<platform::Text>(std::move(text));
    }
  }

  std::unique_ptr<platform::Text> text_;
};

}  // namespace fendrake
