#include "desktop/form/SystemPorts.h"

#include "fendrake/Parser.h"

namespace desktop::form {

Text StoreSettings::GetValue(RootKey root, TextView valueName) {
  return platform::modRegistry::GetValue(root, platform::modRegistry::kProductKey, valueName);
}

std::tm SystemClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

ProgIdEngineFactory::ProgIdEngineFactory() { fendrake::RegisterParser(factory_); }

std::shared_ptr<fendrake::Parser> ProgIdEngineFactory::CreateParser() {
  return factory_.Create<fendrake::Parser>(fendrake::kParserProgId);
}

}  // namespace desktop::form
