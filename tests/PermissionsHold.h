#pragma once
// While one lives, file permissions hold for the calling thread even when
// the tests run as the superuser (as CI does): the two capabilities that
// override them leave the thread's effective set and come back at the end.
// A test of an unreadable file or folder then runs everywhere rather than
// being skipped as root. Holds() is false when they could not be put aside.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

class PermissionsHold {
 public:
  PermissionsHold() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    if ((saved_[0].effective & kOverrides) == 0) {
      holds_ = true;
      return;
    }
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~kOverrides;
    taken_ = holds_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionsHold() {
    if (taken_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

  bool Holds() const { return holds_; }

 private:
  static constexpr uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool taken_ = false;
  bool holds_ = false;
};
