#pragma once
// The page of a stored procedure or a generic batch: description, syntax
// and parameters, return values, result sets, data access, permissions,
// raised errors, callers and callees, properties and menu; it also files the
// object in the contents groups that describe its behaviour.
#include "engine/model/ProcDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. A failure is logged and raised with the
// procedure's name and page name appended, so the list writer can record
// the page as failed and go on.
void WriteProcHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                   bool overrideFlag, ProcDetail& proc);

}  // namespace fendrake
