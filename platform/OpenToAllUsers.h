#pragma once
// Opening a written output to every user of the machine: read and write for
// all (execution too where someone has it already). Only a regular file
// known by this one name is changed: a link, and a file that is also
// reached by another name (a hard link, which may lie outside the output
// folder), keep their mode. The check and the change are made on one open
// file, so nothing put in the file's place meanwhile is changed instead.
#include <filesystem>
#include <string>

namespace platform {

// Empty when the file was opened to all; otherwise why not ("It is a link
// or not a regular file", "It has more than one name", the system's text).
std::string OpenFileToAllUsers(const std::filesystem::path& file);

}  // namespace platform
