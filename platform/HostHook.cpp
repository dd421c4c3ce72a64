#include "platform/HostHook.h"

#include <utility>

namespace platform {
namespace {
std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void SetHostHook(std::function<void()> hook) { Hook() = std::move(hook); }

void LetHostRun() {
  // Copied first, so a hook may replace itself while it runs.
  const auto hook = Hook();
  if (hook) hook();
}

}  // namespace platform
