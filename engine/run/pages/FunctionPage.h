#pragma once
// The page of a user defined function: parameters (laid out by dialect),
// the returned result set or the returned table's columns and constraints,
// the return type, data access, callers and callees, permissions, raised
// errors, properties (a Firebird function's entry point and library) and
// menu; it files the function in the contents groups that describe it and
// writes the pages of its own temporary tables and CTEs after its own.
#include "engine/model/FunctionDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. A failure is logged and raised with
// " :: Function [name]. Occuring in file [page]" appended, so the list
// writer can record the page as failed and go on.
void WriteFunctionHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                       bool overrideFlag, FunctionDetail& function);

}  // namespace fendrake
