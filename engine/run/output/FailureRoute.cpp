/*
 * Keeps a stack of handlers matching the live catch blocks and replays a copy of it when a page
 * fails later. Stops push and pop entries; Snapshot shares ownership of the handlers, so Fail can
 * run them after their stops are gone.
 */
#include "engine/run/output/FailureRoute.h"

#include <utility>

namespace fendrake {

namespace {

// The block at level and, inside its try, the blocks within it.
void Pass(const FailureRoute::Handlers& handlers, size_t level, const std::exception_ptr& failure) {
  try {
    if (level == 0) std::rethrow_exception(failure);
    // With three handlers the calls nest from level 2 down to 0, where the failure is thrown.
    // Handler 0 runs first; if it returns, handlers 1 and 2 are skipped.
    Pass(handlers, level - 1, failure);
  } catch (...) {
    (*handlers[level])();
  }
}

}  // namespace

FailureRoute::Stop::Stop(FailureRoute& route, Kind kind, Handler handler)
    : Stop(route, kind, handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr) {}

FailureRoute::Stop::Stop(FailureRoute& route, Kind kind, std::shared_ptr<const Handler> handler) : route_(route) {
  route_.entries_.push_back({kind, std::move(handler)});
}

// Pops the last entry, whichever stop made it, so stops must end in reverse order.
FailureRoute::Stop::~Stop() { route_.entries_.pop_back(); }

bool FailureRoute::Deferrable() const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->EntryKind == Kind::Barrier) return false;
    if (entry->EntryKind == Kind::Root) return true;
  }
  return false;
}

FailureRoute::Handlers FailureRoute::Snapshot() const {
  Handlers handlers;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->Run) handlers.push_back(entry->Run);
    if (entry->EntryKind == Kind::Root) break;
  }
  return handlers;
}

void FailureRoute::Fail(const Handlers& handlers, const std::exception_ptr& failure) {
  if (handlers.empty()) std::rethrow_exception(failure);
  Pass(handlers, handlers.size() - 1, failure);
}

}  // namespace fendrake
