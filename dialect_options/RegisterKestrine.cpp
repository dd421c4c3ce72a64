#include <memory>

#include "dialect_options/Firebird15.h"
#include "dialect_options/Kestrine.h"
#include "dialect_options/TSQL2000.h"

namespace kestrine {

void RegisterKestrine(platform::ProgIdFactory& factory) {
  factory.Register<IOptions>(kTSQL2000ProgId, [] { return std::make_shared<TSQL2000>(); });
  factory.Register<IOptions>(kFirebird15ProgId, [] { return std::make_shared<Firebird15>(); });
}

}  // namespace kestrine
