#pragma once
// The SQL dialects as the lists show them (the index is what projects and
// the settings store keep; the engine's dialect number is index + 1) and the
// captions of the four options whose meaning follows the dialect.
#include <array>

#include "platform/Text.h"

namespace desktop::options {

inline constexpr int kDialectSqlServer2000 = 0;
inline constexpr int kDialectFirebird = 1;
inline constexpr int kDialectSqlAnywhere = 2;
inline constexpr int kDialectSqlServer2005 = 3;

const std::array<platform::Text, 4>& DialectNames();

struct DialectCaptions {
  platform::Text userTypes;           // chkUDT
  platform::Text extendedProperties;  // chkExtendedProperties
  platform::Text commentsInSource;    // chkIncludeEMSource
  platform::Text raisedErrors;        // chkRaiseError
};

// Firebird for 1, SQL Anywhere for 2, SQL Server for anything else.
DialectCaptions CaptionsOfDialect(int index);

}  // namespace desktop::options
