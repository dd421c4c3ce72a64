#pragma once
// The SQL dialect the whole engine works in. A new generator sets it to
// SQL Server 2000; the generator's Dialect setting changes it. Every reader
// (splitter, scanners, parsers) looks at it when it runs, except Batches,
// which fixes its statement mode when it is created.
#include <cstdint>

namespace fendrake {

inline constexpr int32_t kDialectSqlServer2000 = 1;  // also what 0 means to the splitter
inline constexpr int32_t kDialectFirebird = 2;
inline constexpr int32_t kDialectSqlAnywhere = 3;
inline constexpr int32_t kDialectSqlServer2005 = 4;

int32_t EngineDialect();
void SetEngineDialect(int32_t dialect);

}  // namespace fendrake
