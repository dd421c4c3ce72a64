#pragma once
// The rules of SQL Server 2000: "go" lines cut batches, parameters carry
// "@" and an appended OUTPUT, owners are dotted.
#include "dialect_options/Dialect.h"

namespace kestrine {

class TSQL2000 : public Dialect {
 public:
  TSQL2000();

  // The expression after the first "=" ("''" for an empty string literal
  // the scanner gives nothing for); empty without "=".
  Text GetParameterDefault(TextView strInput, TextView strObjectName) const override;
  // The trimmed text before the first "="; all of it without "=".
  Text GetParameterType(TextView strInput, TextView strObjectName) const override;
};

}  // namespace kestrine
