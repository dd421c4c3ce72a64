#include "desktop/form/SystemPorts.h"

#include "desktop/form/ManualTopics.h"
#include "fendrake/Parser.h"
#include "platform/Paths.h"

namespace desktop::form {

Text StoreSettings::GetValue(RootKey root, TextView valueName) {
  return platform::modRegistry::GetValue(root, platform::modRegistry::kProductKey, valueName);
}

bool StoreSettingsWriter::SetValue(RootKey root, TextView valueName, TextView value, platform::ValueKind kind) {
  return platform::modRegistry::SetValue(root, platform::modRegistry::kProductKey, valueName, value, kind);
}

Text StoreSettingsWriter::StoreFile(RootKey root) {
  return platform::PathText(platform::modRegistry::StoreOf(root).File());
}

std::error_code StoreSettingsWriter::StoreProblem(RootKey root) {
  return platform::modRegistry::StoreOf(root).WriteProblem();
}

void ShellHelp::ShowHelp(const Text& helpFile, int32_t context, std::function<void(const Text& target)> failed) {
  const Text page = ManualTopicPath(helpFile, context);
  const Text target = page.empty() ? helpFile : page;
  if (!shell_.Open(target, [failed, target] { failed(target); })) failed(target);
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
