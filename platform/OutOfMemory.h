#pragma once
// Running out of memory ends a run. It is never taken for a fault of one
// object or one file that the run passes over: a handler that goes on
// after a failure lets it through, and the host's last handler says so
// and ends with its own code. A reserve set aside at start-up is given
// back when memory first runs out, so that the log line and the message
// can still be made.
#include <cstddef>

namespace platform {

// What the run says, in the log and to its user, when memory ran out.
inline constexpr char kOutOfMemoryMessage[] = "Cartalune ran out of memory and stopped the run.";

// Sets bytes of address space aside; the first allocation that fails gives
// them back and still fails (std::bad_alloc). Once per process.
void ReserveMemoryForFailure(size_t bytes = size_t{32} << 20);

// Call inside a catch block: raises the exception being handled again when
// it is std::bad_alloc; any other returns.
void RethrowIfOutOfMemory();

}  // namespace platform
