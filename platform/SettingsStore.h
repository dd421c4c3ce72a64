#pragma once
// The stand-in for the registry: one file per hive (machine and user), keys
// by path, typed values by name. Key paths and value names compare without
// regard to case. Every write reports whether it reached the disk, and a
// file is replaced whole (written beside it, then renamed), so a reader
// never sees half a store.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Text.h"

namespace platform {

enum class Hive { Machine, User };

// The registry's value kinds, with their numbers.
enum class ValueKind : int32_t { Text = 1, ExpandText = 2, Binary = 3, Dword = 4 };

struct SettingsValue {
  ValueKind kind = ValueKind::Text;
  platform::Text text;  // Text and ExpandText
  std::string bytes;    // Binary
  uint32_t number = 0;  // Dword
};

class SettingsStore {
 public:
  // Machine: $CARTALUNE_MACHINE_STORE, default /etc/veltrane/cartalune.store;
  // user: $XDG_CONFIG_HOME/veltrane/cartalune.store (default ~/.config/...).
  static std::filesystem::path HivePath(Hive hive);

  explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
  explicit SettingsStore(Hive hive) : file_(HivePath(hive)) {}

  std::optional<SettingsValue> Read(TextView keyPath, TextView valueName) const;
  bool KeyExists(TextView keyPath) const;
  bool CreateKey(TextView keyPath);
  bool Write(TextView keyPath, TextView valueName, const SettingsValue& value);
  // Why a write to the store fails, as far as the file system tells without
  // changing anything: the store is a folder or cannot be read, or nothing
  // can be created where it belongs. Empty when nothing is in the way.
  std::error_code WriteProblem() const;

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

// Largest store file that is read; anything bigger reads as empty.
inline constexpr std::uintmax_t kSettingsStoreMaxBytes = 16u << 20;

}  // namespace platform
