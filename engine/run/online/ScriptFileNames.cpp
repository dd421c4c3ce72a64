/*
 * Turns object names into distinct file names: each stem is cleaned and cut, then counted under
 * its ASCII-lowercased form so that a repeat gets a suffix. The counts live in the instance, so
 * names are distinct only among those one ScriptFileNames gave out.
 */
#include "engine/run/online/ScriptFileNames.h"

namespace fendrake {
namespace {

using platform::Text;
using platform::TextView;

bool Unsafe(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == U'/' || c == U'\\' || c == U':' || c == U'*' ||
         c == U'?' || c == U'"' || c == U'<' || c == U'>' || c == U'|' || (c >= 0xD800 && c <= 0xDFFF) ||
         c > 0x10FFFF;
}

size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

Text Cleaned(TextView stem) {
  Text out;
  size_t bytes = 0;
  for (char32_t c : stem) {
    if (Unsafe(c)) c = U'_';
    if (bytes + Utf8Length(c) > ScriptFileNames::kMaxStemBytes) break;
    bytes += Utf8Length(c);
    out.push_back(c);
  }
  if (out.empty() || out.front() == U'.') out.insert(out.begin(), U'_');
  return out;
}

}  // namespace

Text ScriptFileNames::Name(TextView stem) {
  Text name = Cleaned(stem);
  const Text base = name;
  // A second "a" gives n = 2 and tries "a_2"; that name is counted too, so if it was taken the
  // loop moves on to "a_3".
  for (int n = ++used_[platform::LowerAscii(base)]; n > 1; n = ++used_[platform::LowerAscii(name)]) {
    name = base + U"_" + platform::ToText(n);
  }
  return name + U".sql";
}

}  // namespace fendrake
