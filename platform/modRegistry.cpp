/*
 * Turns typed settings values into text and back for the machine and user stores. Reads and writes
 * check the key path first and only then open a store through StoreOf, so a malformed path never
 * reaches one. A failed read gives an empty text, a failed write false.
 */
#include "platform/modRegistry.h"

#include <charconv>
#include <string>

#include "platform/EnvironmentStrings.h"

namespace platform::modRegistry {
namespace {

Text ValueText(const SettingsValue& value) {
  switch (value.kind) {
    case ValueKind::Text: return value.text;
    case ValueKind::ExpandText: return ExpandEnvironmentStrings(value.text);
    // The stored number is unsigned, so 0xFFFFFFFF reads as "-1", matching what SetValue stores
    // for "-1".
    case ValueKind::Dword: return ToText(static_cast<int32_t>(value.number));
    case ValueKind::Binary: {
      Text out;
      for (char c : value.bytes) out += Windows1252Char(static_cast<unsigned char>(c));
      return out;
    }
  }
  return {};
}

// A number as VB's CLng reads it: blanks around it allowed, in the 32-bit range.
std::optional<int32_t> ToInt32(TextView text) {
  const std::string digits = ToUtf8(TrimBlanks(text));
  int32_t number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole text must be used up: "12x" stops early and "3000000000" overflows, and both give
  // nullopt.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace

SettingsStore StoreOf(RootKey root) {
  return SettingsStore(root == RootKey::LocalMachine ? Hive::Machine : Hive::User);
}

bool IsValidKeyPath(TextView keyPath) {
  // An empty path counts as valid; front() and back() below need at least one character.
  if (keyPath.empty()) return true;
  return keyPath.front() != U'\\' && keyPath.back() != U'\\' && keyPath.find(U"\\\\") == TextView::npos;
}

Text GetValue(RootKey root, TextView keyPath, TextView valueName) {
  if (!IsValidKeyPath(keyPath)) return {};
  const auto value = StoreOf(root).Read(keyPath, valueName);
  return value ? ValueText(*value) : Text();
}

bool CreateKey(RootKey root, TextView keyPath) {
  if (!IsValidKeyPath(keyPath)) return false;
  SettingsStore store = StoreOf(root);
  return store.CreateKey(keyPath);
}

bool SetValue(RootKey root, TextView keyPath, TextView valueName, TextView value, ValueKind kind) {
  if (!IsValidKeyPath(keyPath)) return false;
  SettingsValue stored;
  stored.kind = kind;
  if (kind == ValueKind::Text) {
    stored.text = Text(value);
  } else if (kind == ValueKind::Dword) {
    const auto number = ToInt32(value);
    if (!number) return false;
    stored.number = static_cast<uint32_t>(*number);
  } else {
    // Expandable and binary values can be read but not written; no store has been opened at this
    // point.
    return false;
  }
  SettingsStore store = StoreOf(root);
  return store.Write(keyPath, valueName, stored);
}

}  // namespace platform::modRegistry
