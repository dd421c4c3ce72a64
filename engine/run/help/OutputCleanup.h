#pragma once
// Deleting the intermediate files the output writers recorded.
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// Deletes every recorded file, in the order recorded; a file already gone
// or one that cannot be deleted is passed over. The list is kept, so a
// second call is harmless. Never fails.
void CleanupFiles(HTMLGenerator& generator);

}  // namespace fendrake
