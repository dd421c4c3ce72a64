#pragma once
// Numeric codes shared by the whole model: the object type code is the first
// part of every page key, the locality tells permanent tables from the
// temporary kinds.
#include <cstdint>

#include "engine/support/LocalityCodes.h"

namespace fendrake {

// Object type codes (the `ObjectType` of every documented object).
inline constexpr int32_t kTypeProcedure = 1;
inline constexpr int32_t kTypeTable = 2;
inline constexpr int32_t kTypeTrigger = 3;
inline constexpr int32_t kTypeView = 4;
inline constexpr int32_t kTypeIndex = 5;
inline constexpr int32_t kTypeFunction = 6;
inline constexpr int32_t kTypeUDT = 7;
// A fixed-content entry of the table of contents; no detail class has it.
inline constexpr int32_t kTypeFixedContent = 8;
inline constexpr int32_t kTypeRole = 9;
inline constexpr int32_t kTypeGenericBatch = 10;
inline constexpr int32_t kTypeError = 11;
inline constexpr int32_t kTypeCTE = 12;
inline constexpr int32_t kTypeSynonym = 13;
inline constexpr int32_t kTypeReport = 15;

}  // namespace fendrake
