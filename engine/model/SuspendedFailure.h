#pragma once
// Operations that must not fail (stores, copies) log what went wrong and go
// on. Call inside a catch block: writes the error line with the failure's
// number and description under the given source, and never throws.
#include <string_view>

namespace fendrake {

void LogSuspendedFailure(std::string_view source) noexcept;

}  // namespace fendrake
