#pragma once
// Turns a password into the protected form a project file keeps in
// SQLPassword. The password is read from the input (never from the
// command line, where other users could see it).
#include <filesystem>
#include <istream>
#include <ostream>

namespace console {

// Reads one line, prints its protected form; 0 on success, 1 otherwise.
int ProtectPassword(std::istream& in, std::ostream& out, std::ostream& err, const std::filesystem::path& keyFile);

}  // namespace console
