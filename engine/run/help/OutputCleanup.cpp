/*
 * Removes the files on the run context's clean-up list; errors land in a discarded code, so a
 * failed removal does not stop the rest.
 */
#include "engine/run/help/OutputCleanup.h"

#include <filesystem>

#include "engine/run/RunContext.h"
#include "engine/support/modHost.h"
#include "platform/Paths.h"

namespace fendrake {

void CleanupFiles(HTMLGenerator& generator) {
  for (const Text& path : generator.Context().CleanupFiles.Items()) {
    LetHostRun();
    std::error_code ec;
    std::filesystem::remove(platform::MapPath(path), ec);
  }
}

}  // namespace fendrake
