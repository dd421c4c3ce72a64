#pragma once
// The page of a table, a temporary table or a table variable: columns,
// constraints, the indices and triggers on it, the tables that refer to it,
// who reads and changes it, permissions and menu.
#include "engine/model/TableDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name (for a local table, the name carries its
// owner). With fileInContents the table is filed under "Tables" and the
// group of its locality; its applies-to listing and example page come
// either way. A failure is logged and raised with the table's name and page
// name appended, so the caller can record the page as failed and go on.
void WriteTableHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                    bool overrideFlag, TableDetail& table, bool fileInContents);

}  // namespace fendrake
