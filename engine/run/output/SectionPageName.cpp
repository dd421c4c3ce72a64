#include "engine/run/output/SectionPageName.h"

#include "engine/run/output/PageNames.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

Text SectionPageName(TextView sectionKey) { return SafePageName(Text(sectionKey) + T("_at.html")); }

Text PageHref(TextView pageName) { return platform::ReplaceAll(pageName, T(" "), T("%20")); }

}  // namespace fendrake
