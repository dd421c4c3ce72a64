#pragma once
// The file-type filter of the source browse dialog, built from the ticked
// file types and the custom extension, and its "description|pattern" pairs
// as the name filters a file dialog shows.
#include <vector>

#include "platform/Text.h"

namespace desktop::options {

struct FileTypeChoice {
  bool sql = false;
  bool sp = false;
  bool ssq = false;
  bool tsq = false;
  bool txt = false;
  bool query = false;
  bool db = false;
  // Report definitions count only while report parsing is on.
  bool parseRdl = false;
  bool rdl = false;
  bool xml = false;
  platform::Text extension;  // the custom extension with its dot, or empty
};

// "Selected Files (<list>)|<list>|" when anything is chosen, then the SQL,
// text and all-files pairs. The custom extension is added unless one of the
// ticked types already gives the same pattern.
platform::Text BuildFileFilter(const FileTypeChoice& choice);

struct NameFilter {
  platform::Text description;          // without its own pattern list
  std::vector<platform::Text> patterns;  // "*.*" becomes "*": Linux names need no dot
};

// The pairs of a "|" filter; an odd piece at the end is dropped.
std::vector<NameFilter> SplitFileFilter(platform::TextView filter);
// "Description (*.sql *.txt)", as file dialogs take them.
platform::Text NameFilterText(const NameFilter& filter);

}  // namespace desktop::options
