#include "console/PasswordProtector.h"

#include <string>

#include "engine/support/ProtectedSecret.h"

namespace console {

int ProtectPassword(std::istream& in, std::ostream& out, std::ostream& err, const std::filesystem::path& keyFile) {
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) {
    err << "No password was given on the input.\n";
    return 1;
  }
  const auto sealed = fendrake::ProtectSecret(platform::FromUtf8(line), keyFile);
  std::fill(line.begin(), line.end(), '\0');
  if (!sealed) {
    err << "The key file " << keyFile.string() << " could not be created or read.\n";
    return 1;
  }
  out << platform::ToUtf8(*sealed) << "\n";
  return 0;
}

}  // namespace console
