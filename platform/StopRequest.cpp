#include "platform/StopRequest.h"

#include <csignal>

#include <atomic>

#include "platform/Process.h"

namespace platform {
namespace {

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

// The second interrupt ends the process at once, and first the programs it
// waits for: they run in groups of their own, which the terminal's signal
// does not reach.
extern "C" void OnInterrupt(int signal) {
  if (g_stop.exchange(true)) {
    EndRunningPrograms();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

}  // namespace

void RequestStop() { g_stop.store(true); }
bool StopRequested() { return g_stop.load(); }
void ClearStopRequest() { g_stop.store(false); }

void StopOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Restarted calls keep a read from failing half-way; waits look at the
  // flag on their own.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

}  // namespace platform
