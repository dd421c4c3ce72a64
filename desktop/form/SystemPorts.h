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
};

class SystemClock : public ClockPort {
 public:
  std::tm Now() override;
};

// The help file opened with the desktop's viewer. A compiled help file has
// no viewer argument for a context, so the context only travels as far as
// this port.
class ShellHelp : public HelpPort {
 public:
  explicit ShellHelp(ShellPort& shell) : shell_(shell) {}
  bool ShowHelp(const Text& helpFile, int32_t context) override { return shell_.Open(helpFile); }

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
