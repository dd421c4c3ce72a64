#pragma once
// The real console program run on a project under a resource limit, as a
// shell's ulimit would start it, with what it says on its output kept in a
// file.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace console::testing {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// resource: RLIMIT_AS, RLIMIT_FSIZE, ... Its wait status.
inline int RunLimited(int resource, rlim_t value, const std::filesystem::path& project,
                      const std::filesystem::path& output, const std::filesystem::path& log,
                      const std::filesystem::path& said) {
  const std::string program = (std::filesystem::path(CARTALUNE_PROGRAM_DIR) / "cartalconsole").string();
  const std::string args[] = {"/F:" + project.string(), "/O:" + output.string(), "/L:" + log.string()};
  const pid_t child = ::fork();
  if (child == 0) {
    // As a shell starts it: a limit's signal at its default.
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
    if (!std::freopen(said.c_str(), "w", stdout)) ::_exit(99);
    ::execl(program.c_str(), program.c_str(), args[0].c_str(), args[1].c_str(), args[2].c_str(), nullptr);
    ::_exit(98);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

}  // namespace console::testing
