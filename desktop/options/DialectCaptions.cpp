/*
 * Supplies the dialect list and the option captions that go with a dialect index. Both are tied to
 * the kDialect constants by position or by case, so a new dialect needs a look at each.
 */
#include "desktop/options/DialectCaptions.h"

namespace desktop::options {

// Entry i must name the dialect whose constant is i.
const std::array<platform::Text, 4>& DialectNames() {
  static const std::array<platform::Text, 4> names = {
      U"SQL Server 2000 and Below",
      U"Firebird 1.5 and higher",
      U"Sybase SQL Anywhere (ASA) 10 and Below",
      U"SQL Server 2005",
  };
  return names;
}

DialectCaptions CaptionsOfDialect(int index) {
  switch (index) {
    case kDialectFirebird:
      return {U"Domains", U"Use COMMENT descriptions", U"Include COMMENTs in source listing", U"Include EXCEPTIONS"};
    case kDialectSqlAnywhere:
      return {U"Domains/Datatypes", U"Use COMMENT descriptions", U"Include COMMENTs in source listing",
              U"Include RAISERROR events"};
    // Takes 0 and 3, and also an index outside the list such as -1. The four texts follow the
    // field order of DialectCaptions; swapped ones would still compile.
    default:
      return {U"User defined types", U"Use SQL Server extended properties",
              U"Include extended properties in source listing", U"Include RAISERROR events"};
  }
}

}  // namespace desktop::options
