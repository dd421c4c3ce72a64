#include "engine/support/SafeText.h"

#include "engine/support/HTMLText.h"
#include "engine/support/Nibbler.h"
#include "engine/support/ScanGuard.h"
#include "platform/RegExp.h"

namespace fendrake {

Text SafeFileName(TextView name) {
  return GuardedScan("modCore", "SafeFileName", {}, [&] {
    const platform::RegExp unsafe(U"[\\*\\+=\\|\\\\<>\\?,:;\"#]", false, true);
    return unsafe.Test(name) ? Nibbler::HexEncode(name) : Text(name);
  });
}

Text EscapeQuotes(TextView text) { return EscapeHTML(text, kEscapeQuotes); }

}  // namespace fendrake
