#include "platform/EnvironmentStrings.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Windows names are case-insensitive: an exact match wins, else the first
// variable whose name differs only in ASCII case.
std::optional<std::string> Lookup(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return std::string(value);
  const Text wanted = FromUtf8(name);
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view pair(*entry);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos && EqualsNoCase(FromUtf8(pair.substr(0, eq)), wanted)) {
      return std::string(pair.substr(eq + 1));
    }
  }
  return std::nullopt;
}

}  // namespace

Text ExpandEnvironmentStrings(TextView text) {
  Text out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find(U'%', pos);
    const size_t close = open == TextView::npos ? open : text.find(U'%', open + 1);
    if (close == TextView::npos) break;
    out.append(text.substr(pos, open - pos));
    const TextView name = text.substr(open + 1, close - open - 1);
    const auto value = name.empty() ? std::nullopt : Lookup(ToUtf8(name));
    if (value) {
      out += FromUtf8(*value);
      pos = close + 1;
    } else {
      // Leave the first "%" as written; the closing one may open the next name.
      out += U'%';
      out.append(name);
      pos = close;
    }
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace platform
