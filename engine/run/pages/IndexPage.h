#pragma once
// The page of an index: its columns (with the descriptions of the indexed
// table's or view's columns), what it is on, and whether it is unique,
// clustered or an XML index.
#include "engine/model/IndexDetail.h"
#include "engine/model/TableDetail.h"
#include "engine/model/ViewDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. table and view are what the index is
// on (FindIndexedObject); either or both may be null. The index is filed
// in the contents as "<name> on <table>" under "Indices" and the groups of
// its kind. A failure is logged and raised with the index's name and page
// name appended, so the caller can record the page as failed and go on.
void WriteIndexHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                    bool overrideFlag, IndexDetail& index, TableDetail* table, ViewDetail* view);

// The column of the indexed object that an index column names: the text
// without a trailing sort word (ASC, DESC).
platform::Text IndexedColumnName(platform::TextView indexColumn);

}  // namespace fendrake
