#include "engine/run/EngineContext.h"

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

void EngineContext::OnGeneratorCreated() {
  SetEngineDialect(kDialectSqlServer2000);
  SharedUDTs.reset();
}

}  // namespace fendrake
