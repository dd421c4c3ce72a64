#pragma once
// Codes of a table's constraints. The clustering codes are shared with
// indices.
#include <cstdint>

namespace fendrake {

// `ConstraintType` of a constraint.
inline constexpr int32_t kConstraintDefault = 0;
inline constexpr int32_t kConstraintPrimaryKey = 1;
// Also a bare REFERENCES clause.
inline constexpr int32_t kConstraintForeignKey = 2;
inline constexpr int32_t kConstraintCheck = 3;
inline constexpr int32_t kConstraintUnique = 4;

// `Clustering` of a constraint or index.
inline constexpr int32_t kClustered = 0;
// Also a parsed constraint that does not say.
inline constexpr int32_t kNonClustered = 1;
inline constexpr int32_t kClusteringNotSet = 2;

}  // namespace fendrake
