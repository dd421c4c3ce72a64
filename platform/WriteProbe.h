#pragma once
// Whether a file can be created in a folder. The probe is a file under a
// name no one else uses (mkstemp), created and removed again at once, so a
// file of the user's that happens to carry a fixed probe name is never
// truncated or deleted.
#include <filesystem>
#include <system_error>

namespace platform {

// Empty when a file could be created (and was removed again); otherwise the
// error of the creation.
std::error_code ProbeFileCreation(const std::filesystem::path& folder);

}  // namespace platform
