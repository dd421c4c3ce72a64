#include "engine/run/output/PageNames.h"

#include "engine/run/config/ProjectFile.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

Text ExamplePageName(TextView pageName) { return Text(pageName) + U"_EX.html"; }

Text SourcePageName(TextView pageName) { return Text(pageName) + U"_src.html"; }

Text PageKeyOfPageName(TextView pageName) { return Text(pageName.substr(0, pageName.find(U'.'))); }

Text SafePageName(TextView pageName) {
  Text name(pageName);
  for (char32_t& c : name) {
    if (c == U'/' || c == U'\\' || c < 0x20 || c == 0x7F) c = U'_';
  }
  // "." and ".." name folders, not pages.
  if (name == U"." || name == U"..") name.assign(name.size(), U'_');
  return name;
}

// In the separator style of the output folder, so a path in a log line
// reads as the user wrote the folder.
Text PagePath(const HTMLGenerator& generator, TextView pageName) {
  return JoinPath(generator.Settings().DestinationPath, SafePageName(pageName));
}

}  // namespace fendrake
