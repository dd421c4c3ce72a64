// Usage: cartalprotect < password-file   (or type the password and Enter)
// Prints the value to store as SQLPassword in a project file.
#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "console/PasswordProtector.h"
#include "engine/support/ProtectedSecret.h"

int main() {
  termios saved{};
  const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::cerr << "Password: " << std::flush;
  }
  const int code = console::ProtectPassword(std::cin, std::cout, std::cerr, fendrake::DefaultSecretKeyFile());
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
  }
  return code;
}
