#pragma once
// The rules of Firebird 1.5: statements end at the terminator in force,
// which SET TERM lines change; procedures name their result list after
// RETURNS, and an appended OUT marks an output parameter.
#include "dialect_options/Dialect.h"

namespace kestrine {

class Firebird15 : public Dialect {
 public:
  Firebird15();
};

}  // namespace kestrine
