#pragma once
// The page of a user defined type or domain: its definition and the
// functions, procedures, tables and views that use it.
#include "engine/model/UDTDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. The objects that use the type were
// listed by the pages written before; each entry is checked against the
// run's objects first. A failure is logged and raised with the type's name
// and page name appended, so the caller can record the page as failed.
void WriteUDTHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                  bool overrideFlag, UDTDetail& type);

}  // namespace fendrake
