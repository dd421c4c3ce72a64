#pragma once
// The five engine-wide keyword-colour lists of the source colouriser, in
// the order of their installation files.
#include <array>
#include <string_view>

#include "fendrake/Attributes.h"

namespace fendrake {

enum class ColourList { Keywords, ProcedureKeywords, SetKeywords, GlobalVariables, SystemNames };

inline constexpr std::array<std::string_view, 5> kColourTableFiles = {
    "ColorTable.txt", "ColorProcTable.txt", "ColorSetTable.txt", "ColorGlobal.txt",
    "ColorSystem.txt"};

class ColourLists {
 public:
  // Created empty on first use.
  Attributes& List(ColourList which);
  Attributes& List(size_t index) { return List(static_cast<ColourList>(index)); }

 private:
  std::array<AttributesPtr, 5> lists_;
};

}  // namespace fendrake
