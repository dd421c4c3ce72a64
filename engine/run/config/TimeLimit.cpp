#include "engine/run/config/TimeLimit.h"

#include <charconv>
#include <string>

#include "platform/modRegistry.h"

namespace fendrake {

namespace {

int32_t StoredTimeLimit() {
  namespace reg = platform::modRegistry;
  const std::string text =
      platform::ToUtf8(platform::TrimBlanks(reg::GetValue(reg::RootKey::LocalMachine, reg::kProductKey, U"TimeLimit")));
  int32_t seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size() || seconds <= 0 || seconds > kMaxTimeLimit) return 0;
  return seconds;
}

}  // namespace

int32_t TimeLimitSeconds(int32_t projectValue) {
  if (projectValue > 0 && projectValue <= kMaxTimeLimit) return projectValue;
  const int32_t stored = StoredTimeLimit();
  return stored > 0 ? stored : kDefaultTimeLimit;
}

platform::Text TimeLimitText(int32_t seconds) {
  return platform::ToText(seconds) + (seconds == 1 ? platform::T(" second") : platform::T(" seconds"));
}

}  // namespace fendrake
