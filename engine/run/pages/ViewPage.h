#pragma once
// The page of a view or of a common table expression (a named query inside
// another object's code): its columns and their sources, data access, the
// indices and triggers on it, what it calls, permissions, raised errors,
// properties and menu; then the pages of its own temporary tables and CTEs.
#include "engine/model/ViewDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name (for a CTE, the name carries its owner).
// With fileInContents the object is filed under "Views" and the groups
// that describe it; its applies-to listing and example page come either
// way. A failure is logged and raised with the name and page name
// appended, so the caller can record the page as failed and go on.
void WriteViewHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                   bool overrideFlag, ViewDetail& view, bool fileInContents);

}  // namespace fendrake
