#include "engine/support/ColorTables.h"

#include <array>
#include <memory>

namespace fendrake {
namespace {

std::array<std::unique_ptr<Attributes>, kColorTableCount>& Tables() {
  static std::array<std::unique_ptr<Attributes>, kColorTableCount> tables = [] {
    std::array<std::unique_ptr<Attributes>, kColorTableCount> made;
    for (auto& table : made) table = std::make_unique<Attributes>();
    return made;
  }();
  return tables;
}

}  // namespace

platform::Text ColorTableFileName(ColorTableKind kind) {
  switch (kind) {
    case ColorTableKind::Keywords:
      return U"ColorTable.txt";
    case ColorTableKind::Procedures:
      return U"ColorProcTable.txt";
    case ColorTableKind::SetOptions:
      return U"ColorSetTable.txt";
    case ColorTableKind::GlobalVariables:
      return U"ColorGlobal.txt";
    case ColorTableKind::SystemObjects:
      return U"ColorSystem.txt";
  }
  return {};
}

Attributes& ColorTable(ColorTableKind kind) { return *Tables()[static_cast<size_t>(kind)]; }

void ResetColorTables() {
  for (auto& table : Tables()) table->RemoveAll();
}

}  // namespace fendrake
