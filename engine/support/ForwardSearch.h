#pragma once
// Repeated searches for one literal in one text from places that never move
// back: the last hit (or the knowledge that there is none) is kept, so a
// scan that asks again and again costs one pass over the text.
#include <cstddef>

#include "platform/Text.h"

namespace fendrake {

class ForwardSearch {
 public:
  ForwardSearch(platform::TextView text, platform::TextView needle) : text_(text), needle_(needle) {}

  // The first occurrence at or after from, or npos.
  size_t From(size_t from) {
    if (searched_ && from >= searchedFrom_ && (found_ == platform::TextView::npos || from <= found_)) return found_;
    searched_ = true;
    searchedFrom_ = from;
    found_ = text_.find(needle_, from);
    return found_;
  }

 private:
  platform::TextView text_;
  platform::Text needle_;
  bool searched_ = false;
  size_t searchedFrom_ = 0;
  size_t found_ = platform::TextView::npos;
};

}  // namespace fendrake
