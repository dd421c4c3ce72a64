#pragma once
// The line of a code object's source on which each of its local objects
// (temporary tables, table variables, common table expressions) is
// defined, so that a page about one of them can lead to that line of the
// source. The source is read once, however many names are asked for.
#include <cstddef>
#include <unordered_map>

#include "platform/Text.h"

namespace fendrake {

class DefinitionLines {
 public:
  explicit DefinitionLines(platform::TextView source);

  // The line (1 for the first; lines end at line feeds) where the name is
  // defined: where it follows WITH or a comma and comes before AS, "(" or
  // TABLE, or follows TABLE, INTO or DECLARE. Else the line where it first
  // stands outside comments and literals; 0 when it never does. Names
  // compare without case and without their brackets or quotes.
  size_t LineOf(platform::TextView name) const;

 private:
  struct Lines {
    size_t Defined = 0;
    size_t First = 0;
  };
  std::unordered_map<platform::Text, Lines> names_;
};

}  // namespace fendrake
