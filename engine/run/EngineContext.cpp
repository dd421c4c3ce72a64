#include "engine/run/EngineContext.h"

#include "engine/model/SharedUDTLookup.h"
#include "engine/model/UDTDetails.h"
#include "engine/support/ColorTables.h"
#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

std::weak_ptr<EngineContext>& Live() {
  static std::weak_ptr<EngineContext> live;
  return live;
}

}  // namespace

std::shared_ptr<EngineContext> EngineContext::Acquire() {
  auto context = Live().lock();
  if (!context) {
    context = std::make_shared<EngineContext>();
    Live() = context;
  }
  return context;
}

void EngineContext::ResetForTests() {
  Live().reset();
  SetEngineDialect(kDialectSqlServer2000);
  ResetColorTables();
}

EngineContext::EngineContext()
    : captions_(std::make_shared<vossary::SharedCaptions>()),
      formatter_(std::make_unique<vossary::General>(captions_)) {}

UDTDetails& EngineContext::UDTs() {
  if (!SharedUDTs) {
    SharedUDTs = std::make_shared<UDTDetails>();
    // Weak: a dropped collection answers no look-up.
    std::weak_ptr<UDTDetails> types = SharedUDTs;
    SetSharedUDTLookup([types](platform::TextView typeName) -> platform::Text {
      const auto held = types.lock();
      if (!held) return {};
      const UDTDetailPtr type = held->Find(typeName, true);
      return type ? type->IndexKeyString() : platform::Text();
    });
  }
  return *SharedUDTs;
}

void EngineContext::OnGeneratorCreated() {
  SetEngineDialect(kDialectSqlServer2000);
  SharedUDTs.reset();
}

}  // namespace fendrake
