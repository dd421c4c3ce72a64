#include "platform/LargeBuffers.h"

#include <malloc.h>

namespace platform {

namespace {

// Buffers up to this size come from the reusable heap; larger ones (rare:
// inputs of tens of megabytes) are still mapped on their own.
constexpr int kMappedFrom = 32 * 1024 * 1024;
// Free memory at the heap's top is given back beyond this much only, so a
// run that frees a large page and builds the next keeps its pages.
constexpr int kKeptFree = 64 * 1024 * 1024;

}  // namespace

void KeepLargeBuffersForReuse() {
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
}

}  // namespace platform
