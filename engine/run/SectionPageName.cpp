/*
 * Turns a section key into a page file name, and a page name into a link.
 */
#include "engine/run/SectionPageName.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

Text SectionPageName(TextView sectionKey) {
  Text name(sectionKey);
  for (char32_t& c : name) {
    // "A/B" becomes "A_B_at.html"; blanks stay until PageHref.
    if (c == U'/' || c == U'\\' || c < 0x20 || c == 0x7F) c = U'_';
  }
  return name + T("_at.html");
}

Text PageHref(TextView pageName) { return platform::ReplaceAll(pageName, T(" "), T("%20")); }

}  // namespace fendrake
