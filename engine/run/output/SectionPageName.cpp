#include "engine/run/output/SectionPageName.h"

#include <cstdio>
#include <string>

#include "engine/run/output/PageNames.h"
#include "platform/HTMLEscape.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

// A file name holds at most 255 bytes. A key longer than this (in UTF-8)
// keeps its start, and a digest of the whole key keeps the names apart.
constexpr size_t kMaxKeyBytes = 160;
constexpr size_t kDigestBytes = 17;  // "~" and 16 hexadecimal digits

size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

Text Digest(TextView key) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the key's UTF-8
  for (const unsigned char byte : platform::ToUtf8(key)) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  char digits[20];
  std::snprintf(digits, sizeof digits, "~%016llx", static_cast<unsigned long long>(hash));
  return T(digits);
}

Text ShortenedKey(TextView key) {
  size_t bytes = 0;
  for (const char32_t c : key) bytes += Utf8Length(c);
  if (bytes <= kMaxKeyBytes) return Text(key);
  Text start;
  bytes = 0;
  for (const char32_t c : key) {
    if (bytes + Utf8Length(c) > kMaxKeyBytes - kDigestBytes) break;
    bytes += Utf8Length(c);
    start.push_back(c);
  }
  return start + Digest(key);
}

}  // namespace

Text SectionPageName(TextView sectionKey) { return SafePageName(ShortenedKey(sectionKey) + kGroupPageSuffix); }

Text PageHref(TextView pageName) { return platform::ReplaceAll(pageName, U" ", U"%20"); }

void AppendEscapedPageHref(Text& out, TextView pageName) {
  for (size_t blank = pageName.find(U' '); blank != TextView::npos; blank = pageName.find(U' ')) {
    platform::AppendEscapedHTML(out, pageName.substr(0, blank));
    out.append(U"%20");
    pageName.remove_prefix(blank + 1);
  }
  platform::AppendEscapedHTML(out, pageName);
}

}  // namespace fendrake
