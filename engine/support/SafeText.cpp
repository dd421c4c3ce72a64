#include "engine/support/SafeText.h"

#include <algorithm>

#include "engine/support/HTMLText.h"
#include "engine/support/Nibbler.h"
#include "engine/support/ScanGuard.h"

namespace fendrake {

namespace {

bool IsUnsafeInFileName(char32_t c) {
  switch (c) {
    case U'*': case U'+': case U'=': case U'|': case U'\\': case U'<': case U'>':
    case U'?': case U',': case U':': case U';': case U'"': case U'#':
      return true;
    default:
      return false;
  }
}

}  // namespace

Text SafeFileName(TextView name) {
  return GuardedScan("modCore", "SafeFileName", {}, [&] {
    // A character test: every contents entry and link passes here, and a
    // pattern looked up for each of them cost more than the names.
    return std::any_of(name.begin(), name.end(), IsUnsafeInFileName) ? Nibbler::HexEncode(name) : Text(name);
  });
}

void AppendSafeFileNameUtf8(std::string& out, std::string_view name) {
  // Every character the test refuses is ASCII, so its byte stands for it.
  const bool unsafe = std::any_of(name.begin(), name.end(), [](char c) { return IsUnsafeInFileName(static_cast<unsigned char>(c)); });
  if (unsafe) {
    platform::AppendUtf8(out, SafeFileName(platform::FromUtf8(name)));
  } else {
    out.append(name);
  }
}

Text EscapeQuotes(TextView text) { return EscapeHTML(text, kEscapeQuotes); }

}  // namespace fendrake
