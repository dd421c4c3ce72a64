#pragma once
// Opens a finished document in the program the desktop chooses for it,
// without waiting. The engine goes through the current launcher, so tests
// can put a recording one in its place.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the opener with the file as its sole argument; false when the
  // opener could not be started.
  virtual bool Open(const std::string& file) = 0;
};

// Starts "xdg-open" with the file, detached from the caller (never through
// a shell); it is not waited for.
class DesktopLauncher : public Launcher {
 public:
  bool Open(const std::string& file) override;
};

// The launcher in use (a DesktopLauncher unless replaced).
Launcher& CurrentLauncher();
// Replaces it; nothing puts the desktop one back.
void SetLauncher(std::shared_ptr<Launcher> launcher);

// The program's path when it is on PATH ("" otherwise).
std::string FindOnPath(const std::string& program);

// Starts argv[0] (a path) with the arguments in a new session and returns
// at once; the program is never waited for and leaves no zombie.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace platform
