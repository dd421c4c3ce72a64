#include "engine/run/config/StoredPassword.h"

#include "engine/support/ProtectedSecret.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

Text OpenedPassword(const Text& stored, const Text& holder) {
  if (stored.empty()) return {};
  if (!IsProtectedSecret(stored)) {
    WriteLog(T("The ") + holder +
                 T(" holds SQLPassword in plain text. Protect it with cartalprotect and store the protected form "
                   "instead."),
             0);
    return stored;
  }
  if (auto opened = UnprotectSecret(stored, DefaultSecretKeyFile())) return *opened;
  WriteLog(T("The protected SQLPassword of the ") + holder +
               T(" could not be opened with this user's key; the run goes on without a password."),
           0);
  return {};
}

}  // namespace fendrake
