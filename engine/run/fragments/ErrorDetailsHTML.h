#pragma once
// The errors an object raises as a section of its page.
#include "platform/Text.h"

namespace fendrake {

class ErrorDetails;
class HTMLGenerator;

// One row per error in list order; severity and state are left out in
// Firebird, which has neither. "" for an empty list.
platform::Text HTMLString(HTMLGenerator& generator, const ErrorDetails& errors, platform::TextView paginationClass);

}  // namespace fendrake
