#pragma once
// One piece of a source file as the batch splitter cut it.
#include <memory>

#include "platform/Text.h"

namespace fendrake {

struct Batch {
  platform::Text Key;        // position in the list from 0, as decimal text
  platform::Text SQL;        // the piece's SQL text
  platform::Text Separator;  // what ended the piece (separator match or terminator)
};

using BatchPtr = std::shared_ptr<Batch>;

}  // namespace fendrake
