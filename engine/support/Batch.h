#pragma once
// One piece of a source file as the batch splitter cut it.
#include <memory>

#include "platform/Text.h"

namespace fendrake {

struct Batch {
  platform::Text Key;  // position in the list from 0, as decimal text
  // The piece's SQL text: a view into the file's text, which the batch keeps
  // alive, so a file of megabytes is held once however it is cut.
  platform::TextView SQL;
  platform::Text Separator;  // what ended the piece (separator match or terminator)
  std::shared_ptr<const platform::Text> Source;
};

using BatchPtr = std::shared_ptr<Batch>;

}  // namespace fendrake
