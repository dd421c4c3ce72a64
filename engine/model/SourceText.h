#pragma once
// An object's SQL source, kept from its analysis until its pages and the
// XML document are written: one byte a character when every character fits
// (the source of nearly every project), so that a project of tens of
// thousands of objects does not hold each source at four bytes a character.
// It reads as a Text, widened on each read (the pages read it once or
// twice), and takes a text or pieces appended.
#include <cstddef>

#include "platform/CompactText.h"
#include "platform/Text.h"

namespace fendrake {

class SourceText {
 public:
  SourceText() = default;
  explicit SourceText(platform::TextView text) : held_(text) {}
  SourceText& operator=(platform::TextView text) {
    held_ = platform::CompactText(text);
    return *this;
  }
  SourceText& operator+=(platform::TextView more) {
    held_.Append(more);
    return *this;
  }

  platform::Text text() const { return held_.Widened(); }
  operator platform::Text() const { return text(); }  // NOLINT: read as text
  bool empty() const { return held_.empty(); }
  size_t size() const { return held_.size(); }
  bool EndsWith(platform::TextView tail) const { return held_.EndsWith(tail); }
  void clear() { held_.clear(); }
  // The text, moved out: this one is empty afterwards.
  platform::Text Take() {
    platform::Text taken = text();
    clear();
    return taken;
  }

  friend bool operator==(const SourceText& a, platform::TextView b) { return a.size() == b.size() && a.EndsWith(b); }

 private:
  platform::CompactText held_;
};

}  // namespace fendrake
