#include "engine/run/RunModel.h"

namespace fendrake {

std::array<platform::Text, 12> RunModel::MakeSectionCaptions() {
  std::array<platform::Text, 12> captions;
  for (size_t i = 0; i < captions.size(); ++i) captions[i] = platform::T(kStandardSectionKeys[i]);
  return captions;
}

}  // namespace fendrake
