#pragma once
// The names of an object's pages in the destination folder. The side pages
// keep the ".html" of the object page inside their own names
// ("1_12.html" gives "1_12.html_EX.html" and "1_12.html_src.html"); the
// menus, the contents and the help index link to these exact names, and
// Linux file names are case-sensitive, so everyone asks here.
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// The example page of an object page.
platform::Text ExamplePageName(platform::TextView pageName);
// The source page of an object page.
platform::Text SourcePageName(platform::TextView pageName);
// The page key of a page name: the text before its first ".".
platform::Text PageKeyOfPageName(platform::TextView pageName);

// A page name as a file name: "/", "\" and control characters become "_",
// so a name that comes from a project's layout or an object can never
// reach outside the destination folder.
platform::Text SafePageName(platform::TextView pageName);

// DestinationPath, "\" and the (made safe) page name.
platform::Text PagePath(const HTMLGenerator& generator, platform::TextView pageName);

}  // namespace fendrake
