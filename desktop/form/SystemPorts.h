#pragma once
// The ports that need no user interface: the settings store (read and
// written), the system clock, the help viewer through the shell, the engine
// by its ProgID.
#include "desktop/form/Ports.h"
#include "platform/ProgIdFactory.h"

namespace desktop::form {

class StoreSettings : public SettingsPort {
 public:
  Text GetValue(RootKey root, TextView valueName) override;
};

class StoreSettingsWriter : public SettingsWriterPort {
 public:
  bool SetValue(RootKey root, TextView valueName, TextView value, platform::ValueKind kind) override;
  Text StoreFile(RootKey root) override;
  std::error_code StoreProblem(RootKey root) override;
};

class SystemClock : public ClockPort {
 public:
  std::tm Now() override;
};

// The manual at a context, through the desktop's opener. The opener hands a
// compiled help file to its viewer as a bare file (a topic cannot reach
// it), so a context opens its page of the manual's HTML copy in the
// browser; a context without a page opens the compiled help file.
class ShellHelp : public HelpPort {
 public:
  explicit ShellHelp(ShellPort& shell) : shell_(shell) {}
  void ShowHelp(const Text& helpFile, int32_t context, std::function<void(const Text& target)> failed) override;

 private:
  ShellPort& shell_;
};

class ProgIdEngineFactory : public EngineFactoryPort {
 public:
  ProgIdEngineFactory();
  std::shared_ptr<fendrake::Parser> CreateParser() override;

 private:
  platform::ProgIdFactory factory_;
};

}  // namespace desktop::form
