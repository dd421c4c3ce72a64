#pragma once
// The address the engine's failure messages ask the user to write to.
namespace fendrake {

inline constexpr char32_t kSupportAddress[] = U"support@veltrane.example";

}  // namespace fendrake
