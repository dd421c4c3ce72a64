#include "platform/FileSizeLimit.h"

#include <csignal>

namespace platform {

void FailWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

void RestoreFileSizeSignalForChild() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace platform
