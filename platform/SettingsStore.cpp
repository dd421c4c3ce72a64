/*
 * Keeps settings in a text file that is read whole into a list of keys and, for a change, written
 * back whole. Load and Parse build the model, FindKey looks a key up in it, and Format and Save
 * turn it into bytes again. Nothing is cached between calls, so each one sees the file as it
 * stands. An unreadable store counts as empty for reading but makes CreateKey and Write fail
 * before they save. WriteProblem looks for the obstacle separately, without loading the model.
 */
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "platform/Paths.h"
#include "platform/WriteProbe.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// File format (UTF-8), one line each:
//   [key path]
//   value name <TAB> kind <TAB> data
// Kinds: sz, expand_sz, binary (hexadecimal bytes), dword (decimal).
// Control characters, TAB and "^" in names and texts are written "^XX".
struct StoredValue {
  Text name;
  SettingsValue value;
};
// Path and value names are held decoded; escaping exists only in the file. Keys and values keep
// the order in which they were read or added.
struct StoredKey {
  Text path;
  std::vector<StoredValue> values;
};
using StoreModel = std::vector<StoredKey>;

constexpr char kEscape = '^';
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string Escape(TextView text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    // As a signed char, the bytes of a non-ASCII character would be negative and pass for control
    // characters. As unsigned bytes they are 0x80 or more and go out unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == kEscape || b == 0x7F) {
      // A TAB (0x09) becomes "^09" and "^" itself (0x5E) becomes "^5E", so a written text holds no
      // raw TAB or line break that would split its line.
      out += kEscape;
      out += kHexDigits[b >> 4];
      out += kHexDigits[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes pairs of hexadecimal digits; nullopt on any other character.
std::optional<std::string> HexBytes(std::string_view hex) {
  // The loop reads two digits a turn, so an odd length would take it past the end.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(hex[i]);
    const int lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>((hi << 4) | lo);
  }
  return out;
}

std::string HexText(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xF];
  }
  return out;
}

Text Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "^" without two hexadecimal digits after it stays as it is. Decoded bytes are not scanned
    // again: "^5E41" gives "^41", not "A".
    if (text[i] == kEscape && i + 2 < text.size()) {
      if (auto byte = HexBytes(text.substr(i + 1, 2))) {
        out += *byte;
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return FromUtf8(out);
}

// These names must match the ones ParseValue accepts, or a saved value would be dropped at the
// next load.
const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Text: return "sz";
    case ValueKind::ExpandText: return "expand_sz";
    case ValueKind::Binary: return "binary";
    case ValueKind::Dword: return "dword";
  }
  return "sz";
}

std::optional<SettingsValue> ParseValue(std::string_view kind, std::string_view data) {
  SettingsValue value;
  if (kind == "sz" || kind == "expand_sz") {
    value.kind = kind == "sz" ? ValueKind::Text : ValueKind::ExpandText;
    value.text = Unescape(data);
  } else if (kind == "binary") {
    auto bytes = HexBytes(data);
    if (!bytes) return std::nullopt;
    value.kind = ValueKind::Binary;
    value.bytes = std::move(*bytes);
  } else if (kind == "dword") {
    value.kind = ValueKind::Dword;
    const auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), value.number);
    // The whole field must be one number that fits 32 bits: "12x", an empty field and 4294967296
    // are all refused.
    if (ec != std::errc() || end != data.data() + data.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return value;
}

std::string FormatValue(const SettingsValue& value) {
  switch (value.kind) {
    case ValueKind::Binary: return HexText(value.bytes);
    case ValueKind::Dword: return std::to_string(value.number);
    default: return Escape(value.text);
  }
}

// The pointer goes into the model's vector, so adding a key can invalidate it. Callers add a key
// only when none was found and then take the new element's address.
StoredKey* FindKey(StoreModel& model, TextView path) {
  for (auto& key : model) {
    if (EqualsNoCase(key.path, path)) return &key;
  }
  return nullptr;
}

void ParseValueLine(std::string_view line, StoredKey& key) {
  const size_t tab1 = line.find('\t');
  // Without a first TAB the search stops here, since npos + 1 wraps to 0 and would start it again
  // from the beginning. "Width<TAB>dword<TAB>120" splits into name, kind and data; data runs to
  // the end of the line, further TABs included.
  const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return;
  auto value = ParseValue(line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1));
  if (value) key.values.push_back({Unescape(line.substr(0, tab1)), std::move(*value)});
}

// A damaged line is skipped; the rest of the store still reads.
StoreModel Parse(std::string_view bytes) {
  StoreModel model;
  StoredKey* current = nullptr;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    // Lines ended with CR LF read the same as those ended with LF; a CR left in place would hide a
    // closing "]".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const Text path = Unescape(line.substr(1, line.size() - 2));
      // A key path that appears twice, even in different case, collects its values under the first
      // entry.
      current = FindKey(model, path);
      if (!current) current = &model.emplace_back(StoredKey{path, {}});
    } else if (current && !line.empty() && line.front() != '#') {
      ParseValueLine(line, *current);
    }
  }
  return model;
}

std::string Format(const StoreModel& model) {
  std::string out = "# Cartalune settings store\n";
  for (const auto& key : model) {
    out += "[" + Escape(key.path) + "]\n";
    for (const auto& v : key.values) {
      out += Escape(v.name) + "\t" + KindName(v.value.kind) + "\t" + FormatValue(v.value) + "\n";
    }
  }
  return out;
}

// A missing store is empty; one that exists but cannot be read is nullopt,
// so that no write replaces it with less than it holds.
std::optional<StoreModel> Load(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return ec ? std::nullopt : std::optional<StoreModel>(StoreModel{});
  const auto size = fs::file_size(file, ec);
  // The size is checked before reading, so an oversized file is never brought into memory.
  if (ec || size > kSettingsStoreMaxBytes) return std::nullopt;
  const auto bytes = ReadFileBytes(file);
  if (!bytes) return std::nullopt;
  return Parse(*bytes);
}

// Writes beside the store, then renames over it (WriteFileBytes).
bool Save(const fs::path& file, const StoreModel& model) {
  std::error_code ec;
  // A failure to make the folders is not reported from here; the caller gets the result of the
  // write that follows.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  return WriteFileBytes(file, Format(model));
}

// The error of opening a file for reading; empty when it opens.
std::error_code ReadProblem(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  return {};
}

// The nearest folder above a path that exists (what a write would create
// its folders in).
fs::path ExistingAncestor(fs::path folder) {
  std::error_code ec;
  // The root is its own parent, which ends the climb. With only /home/u present,
  // /home/u/.config/veltrane leads to /home/u. An empty folder, from a bare file name, becomes
  // ".".
  while (!folder.empty() && !fs::exists(folder, ec) && folder.has_parent_path() && folder.parent_path() != folder) {
    folder = folder.parent_path();
  }
  return folder.empty() ? fs::path(".") : folder;
}

// A variable set to nothing counts as unset.
fs::path EnvPath(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? fs::path(value) : fs::path();
}

}  // namespace

fs::path SettingsStore::HivePath(Hive hive) {
  if (hive == Hive::Machine) {
    const fs::path machine = EnvPath("CARTALUNE_MACHINE_STORE");
    return machine.empty() ? fs::path("/etc/veltrane/cartalune.store") : machine;
  }
  fs::path config = EnvPath("XDG_CONFIG_HOME");
  if (config.empty()) {
    const fs::path home = EnvPath("HOME");
    // With neither XDG_CONFIG_HOME nor HOME set, the store goes under the temporary folder.
    config = home.empty() ? fs::temp_directory_path() : home / ".config";
  }
  return config / "veltrane" / "cartalune.store";
}

std::optional<SettingsValue> SettingsStore::Read(TextView keyPath, TextView valueName) const {
  StoreModel model = Load(file_).value_or(StoreModel{});
  const StoredKey* key = FindKey(model, keyPath);
  if (!key) return std::nullopt;
  for (const auto& v : key->values) {
    // The first match wins if the file holds a name twice; Write changes that same first one.
    if (EqualsNoCase(v.name, valueName)) return v.value;
  }
  return std::nullopt;
}

bool SettingsStore::KeyExists(TextView keyPath) const {
  StoreModel model = Load(file_).value_or(StoreModel{});
  return FindKey(model, keyPath) != nullptr;
}

bool SettingsStore::CreateKey(TextView keyPath) {
  auto loaded = Load(file_);
  if (!loaded) return false;
  StoreModel& model = *loaded;
  // An existing key is success without touching the file.
  if (FindKey(model, keyPath)) return true;
  model.push_back({Text(keyPath), {}});
  return Save(file_, model);
}

bool SettingsStore::Write(TextView keyPath, TextView valueName, const SettingsValue& value) {
  auto loaded = Load(file_);
  if (!loaded) return false;
  StoreModel& model = *loaded;
  StoredKey* key = FindKey(model, keyPath);
  if (!key) key = &model.emplace_back(StoredKey{Text(keyPath), {}});
  for (auto& v : key->values) {
    if (EqualsNoCase(v.name, valueName)) {
      // Only the value is replaced, so the entry keeps its place and the spelling of its name.
      v.value = value;
      return Save(file_, model);
    }
  }
  key->values.push_back({Text(valueName), value});
  return Save(file_, model);
}

std::error_code SettingsStore::WriteProblem() const {
  std::error_code ec;
  // This comes first because a folder also opens for reading without error, so ReadProblem would
  // not notice it.
  if (fs::is_directory(file_, ec)) return std::make_error_code(std::errc::is_a_directory);
  if (fs::exists(file_, ec)) {
    if (fs::file_size(file_, ec) > kSettingsStoreMaxBytes) return std::make_error_code(std::errc::file_too_large);
    if (const std::error_code read = ReadProblem(file_)) return read;
  }
  const fs::path folder = ExistingAncestor(file_.parent_path());
  // The climb also stops at a plain file standing where a folder is needed, and that is reported
  // here.
  if (!fs::is_directory(folder, ec)) return std::make_error_code(std::errc::not_a_directory);
  return ProbeFileCreation(folder);
}

}  // namespace platform
