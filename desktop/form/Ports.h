#pragma once
// What a form asks of the world around it, one interface per service, so
// that the form logic runs the same under Qt and under tests: the settings
// store, message boxes, the file dialog, the clock, the host's message queue,
// the window, opening a document or page, the help viewer and the engine.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/Text.h"
#include "platform/modRegistry.h"

namespace fendrake {
class Parser;
}

namespace desktop::form {

using platform::Text;
using platform::TextView;
using platform::modRegistry::RootKey;

// The values under the product's key in the machine's or the user's store,
// read as text (empty when missing).
class SettingsPort {
 public:
  virtual ~SettingsPort() = default;
  virtual Text GetValue(RootKey root, TextView valueName) = 0;
};

// Writes values under the product's key; false when the value did not reach
// the store (a normal user cannot write the machine's store).
class SettingsWriterPort {
 public:
  virtual ~SettingsWriterPort() = default;
  virtual bool SetValue(RootKey root, TextView valueName, TextView value, platform::ValueKind kind) = 0;
  // The file that holds the store of a root, for messages.
  virtual Text StoreFile(RootKey root) = 0;
  // Why values do not reach the store of a root, as far as can be told;
  // empty when nothing is found in the way.
  virtual std::error_code StoreProblem(RootKey root) = 0;
};

enum class MessageButtons { Ok, YesNo, OkCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Critical, Question, Information, Exclamation };
enum class MessageAnswer { Ok, Yes, No, Cancel, Retry, Abort, Ignore };

struct MessageRequest {
  Text text;
  Text title;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
};

class MessageBoxPort {
 public:
  virtual ~MessageBoxPort() = default;
  virtual MessageAnswer Show(const MessageRequest& request) = 0;
};

// One use of the file dialog. The filter is "description|pattern" pairs
// joined by "|"; folder pickers are save dialogs with a placeholder name
// that never ask whether to overwrite.
struct FileDialogRequest {
  bool save = false;
  Text title;
  Text fileName;
  Text filter;
  Text initialFolder;
  Text defaultExtension;
  bool pathMustExist = true;
  bool confirmOverwrite = false;
};

class FileDialogPort {
 public:
  virtual ~FileDialogPort() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<Text> Show(const FileDialogRequest& request) = 0;
};

class ClockPort {
 public:
  virtual ~ClockPort() = default;
  virtual std::tm Now() = 0;
};

// Lets the host's message queue run during a long operation; a user's Back
// or close arrives through it.
class PumpPort {
 public:
  virtual ~PumpPort() = default;
  virtual void LetHostRun() = 0;
};

// The form's own window.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual void Show() = 0;
  virtual bool IsVisible() = 0;
  virtual void Repaint() = 0;
  // The hourglass while a request waits for a long operation to end.
  virtual void SetBusy(bool busy) = 0;
  // Asks the window to close; the form's close question decides.
  virtual void Close() = 0;
};

// Opens a document or a web page with the desktop's viewer (xdg-open, given
// an argument vector, never a command line). False when it could not start.
// An opener that started may still find nothing to show the target with:
// when it ends with a failure, failed runs, later, on the window's thread.
class ShellPort {
 public:
  virtual ~ShellPort() = default;
  virtual bool Open(const Text& target, std::function<void()> failed) = 0;
};

// Shows the program's help file at a context number. When nothing shows
// it, failed gets what was to be opened (the help file or its page): at
// once when no viewer started, later, on the window's thread, when the one
// that started gave up.
class HelpPort {
 public:
  virtual ~HelpPort() = default;
  virtual void ShowHelp(const Text& helpFile, int32_t context, std::function<void(const Text& target)> failed) = 0;
};

class EngineFactoryPort {
 public:
  virtual ~EngineFactoryPort() = default;
  // Nullptr when the engine cannot be created.
  virtual std::shared_ptr<fendrake::Parser> CreateParser() = 0;
};

struct Ports {
  SettingsPort& settings;
  MessageBoxPort& messages;
  FileDialogPort& fileDialog;
  ClockPort& clock;
  PumpPort& pump;
  WindowPort& window;
  ShellPort& shell;
  HelpPort& help;
  EngineFactoryPort& engine;
};

}  // namespace desktop::form
