#pragma once
// Locality of a table (and of procedures and generic batches): read from
// a name by the scanners, kept by the model.
#include <cstdint>

namespace fendrake {

inline constexpr int32_t kLocalityPermanent = 1;  // the default of a new object
inline constexpr int32_t kLocalityLocalTemporary = 2;   // "#name"
inline constexpr int32_t kLocalityGlobalTemporary = 3;  // "##name"
inline constexpr int32_t kLocalityTableVariable = 4;    // "@name"

}  // namespace fendrake
