#pragma once
// The header of a user defined function read into its FunctionDetail: the
// parameter list, the return type and the kind of function (scalar, inline
// or multi-statement table-valued), the returned table or result set, the
// encryption option; for a Firebird external function its unnamed
// parameters, entry point and library.
#include <string_view>

#include "engine/model/FunctionDetail.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// header: the batch text after the CREATE/ALTER FUNCTION keywords (not
// changed). tableVariable receives the name of a multi-statement function's
// returned table variable ("@result"), else "". With nameFirst the header
// begins with the function's name, which is skipped. The function's Name,
// SourceFilename and DefaultNull must be set.
void ParseTSQLDetails(FunctionDetail& function, TextView header, TextView comments, Text& tableVariable,
                      bool nameFirst);

// header: the text after DECLARE/ALTER EXTERNAL FUNCTION (not changed).
void ParseFirebirdDetails(FunctionDetail& function, TextView header, TextView comments, bool nameFirst);

// Call inside a catch block: logs the failure with the prefix cls::proc::
// and raises it again with "$", the description, "$ Function: " and the
// function's name.
[[noreturn]] void RaiseForFunction(std::string_view cls, std::string_view proc, const Text& name);

}  // namespace fendrake
