#pragma once
// The page of a contents section (its "group page"). The contents file, the
// HTML contents page, the applies-to link bars and the page writer must all
// agree on this name byte for byte: Linux file names are case-sensitive, so
// one function makes it and everyone calls it.
#include "platform/Text.h"

namespace fendrake {

// The file name of a section's group page: the key followed by "_at.html".
// A key comes from the contents layout, which users edit; characters that
// would leave the output folder or break a file name ("/", "\", control
// characters) become "_", and a key of more than 160 bytes keeps its start
// followed by "~" and a digest of the whole key, so the name fits a file
// name and stays apart from every other.
platform::Text SectionPageName(platform::TextView sectionKey);
// What every group page's name ends with.
inline constexpr char32_t kGroupPageSuffix[] = U"_at.html";

// A page name as it goes into an href: every blank becomes "%20".
platform::Text PageHref(platform::TextView pageName);
// The same, HTML-escaped and appended to out: a menu writes a link per
// topic on every page.
void AppendEscapedPageHref(platform::Text& out, platform::TextView pageName);

}  // namespace fendrake
