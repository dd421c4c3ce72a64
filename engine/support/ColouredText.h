#pragma once
// A coloured section text and the state its colouring ended in, which the
// next section of the same side continues from.
#include "platform/Text.h"

namespace fendrake {

struct ColouredText {
  platform::Text Text;
  platform::Text Continuation;
};

}  // namespace fendrake
