#pragma once
// The dialects the library offers, by ProgID. The options interface itself
// has no ProgID: asking for it gives nothing.
#include "dialect_options/IOptions.h"
#include "platform/ProgIdFactory.h"

namespace kestrine {

inline constexpr char32_t kTSQL2000ProgId[] = U"VeltraneKestrine.TSQL2000";
inline constexpr char32_t kFirebird15ProgId[] = U"VeltraneKestrine.Firebird15";

// Adds both dialects to a host's factory; create them as IOptions.
void RegisterKestrine(platform::ProgIdFactory& factory);

}  // namespace kestrine
