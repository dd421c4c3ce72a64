#pragma once
// Secrets kept in project files (the online password) are sealed with a
// key that only the user who runs the engine can read: a random key in a
// per-user file of mode 0600, and an authenticated secret box per value.
// The stored form is a marker followed by base64 of nonce and box, so a
// reader can tell it from a value written in the clear.
#include <filesystem>
#include <optional>

#include "platform/Text.h"

namespace fendrake {

inline constexpr char32_t kProtectedSecretMarker[] = U"cartalune-sealed:1:";

// $CARTALUNE_KEY_FILE, else $XDG_CONFIG_HOME/veltrane/cartalune.key
// (default ~/.config/veltrane/cartalune.key).
std::filesystem::path DefaultSecretKeyFile();

bool IsProtectedSecret(platform::TextView value);

// Seals the text with the key in keyFile, creating the key (and its folder)
// when there is none. nullopt when the key cannot be made or read.
std::optional<platform::Text> ProtectSecret(platform::TextView plain, const std::filesystem::path& keyFile);

// The sealed text opened again; nullopt when the value is not sealed, the
// key is missing or another user's, or the value was changed.
std::optional<platform::Text> UnprotectSecret(platform::TextView sealed, const std::filesystem::path& keyFile);

}  // namespace fendrake
