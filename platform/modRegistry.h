#pragma once
// Registry access as the deliverables use it: values read as text (empty
// when they cannot be read), keys created and values written in the
// settings store of the machine or the user. Writes report their outcome.
#include <cstdint>

#include "platform/SettingsStore.h"
#include "platform/Text.h"

namespace platform::modRegistry {

enum class RootKey { LocalMachine, CurrentUser };

// The product's key under both roots.
inline constexpr char32_t kProductKey[] = U"SOFTWARE\\Veltrane\\Cartalune";

// The store a root key stands for (tests may point a root at a file).
SettingsStore StoreOf(RootKey root);

// True when the path neither begins nor ends with "\" and holds no "\\".
bool IsValidKeyPath(TextView keyPath);

// Text values as stored; expandable texts with "%NAME%" expanded; DWORDs
// as signed decimal text; binary values one character per byte. Empty when
// the path is not valid or the key or value is missing.
Text GetValue(RootKey root, TextView keyPath, TextView valueName);

bool CreateKey(RootKey root, TextView keyPath);
// kind Text writes the text; kind Dword writes the value read as a 32-bit
// integer (false when it is not one); other kinds write nothing (false).
bool SetValue(RootKey root, TextView keyPath, TextView valueName, TextView value, ValueKind kind);

}  // namespace platform::modRegistry
