#pragma once
// The maker's addresses: the one the engine's failure messages ask the
// user to write to, and its web site.
namespace fendrake {

inline constexpr char32_t kSupportAddress[] = U"support@veltrane.example";
// The maker's web address, as the XML output names it.
inline constexpr char32_t kGeneratorURL[] = U"https://www.veltrane.example/";

}  // namespace fendrake
