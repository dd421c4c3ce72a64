#include "platform/OutOfMemory.h"

#include <atomic>
#include <new>

namespace platform {
namespace {

std::atomic<char*> reserve{nullptr};

// The allocation that found no memory still fails: the run ends, with the
// reserve to end it by.
void GiveBackReserve() {
  std::set_new_handler(nullptr);
  delete[] reserve.exchange(nullptr);
  throw std::bad_alloc();
}

}  // namespace

void ReserveMemoryForFailure(size_t bytes) {
  if (reserve.load() != nullptr) return;
  // Never touched: it holds address space, not pages.
  reserve.store(new char[bytes]);
  std::set_new_handler(GiveBackReserve);
}

void RethrowIfOutOfMemory() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
  }
}

}  // namespace platform
