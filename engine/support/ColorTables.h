#pragma once
// The five keyword colour lists of source colouring, one process-wide list
// each, in the Attributes text form "KEYWORD=colour" per line. The
// installation's files are read into them by the generator: the default set
// replaces the lists, a dialect's set is appended on top.
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

enum class ColorTableKind {
  Keywords,         // statement keywords
  Procedures,       // procedure names, applied only to the names a source calls
  SetOptions,       // options of SET
  GlobalVariables,  // "@@" variables, each entry read as a pattern
  SystemObjects,    // system tables and views
};
inline constexpr int kColorTableCount = 5;

// The installation file each list is read from ("ColorTable.txt" ...).
platform::Text ColorTableFileName(ColorTableKind kind);

Attributes& ColorTable(ColorTableKind kind);
// Empties all five (tests, and a generator that starts afresh).
void ResetColorTables();

}  // namespace fendrake
