#include "EngineDialect.h"

#include <atomic>

namespace fendrake {

namespace {
std::atomic<int32_t> gDialect{kDialectSqlServer2000};
}

int32_t EngineDialect() { return gDialect.load(std::memory_order_relaxed); }

void SetEngineDialect(int32_t dialect) { gDialect.store(dialect, std::memory_order_relaxed); }

}  // namespace fendrake
