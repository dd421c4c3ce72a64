// Opening an output to every user changes only a regular file known by one
// name: a hard link to a file outside, a link and a pipe keep their modes,
// and the reason is given.
#include "platform/OpenToAllUsers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/ScratchFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(OpenToAllUsersTest, OnlyARegularFileWithOneNameIsOpened) {
  ScratchFolder folder("open-to-all");
  ScratchFolder elsewhere("open-to-all-elsewhere");
  const fs::path victim = elsewhere / "victim.txt";
  const fs::path output = folder / "Project.chm.xml";
  const struct {
    const char* name;
    void (*make)(const fs::path& output, const fs::path& victim);
    mode_t before;
    mode_t after;  // of the output; the victim keeps 0600
    const char* reason;
  } cases[] = {
      {"file", [](const fs::path& o, const fs::path&) { std::ofstream(o) << "x"; }, 0600, 0666, ""},
      {"program", [](const fs::path& o, const fs::path&) { std::ofstream(o) << "x"; }, 0700, 0777, ""},
      {"hard link", [](const fs::path& o, const fs::path& v) { fs::create_hard_link(v, o); }, 0600, 0600,
       "It has more than one name"},
      {"link", [](const fs::path& o, const fs::path& v) { fs::create_symlink(v, o); }, 0, 0,
       "It is a link or not a regular file"},
      {"pipe", [](const fs::path& o, const fs::path&) { ASSERT_EQ(::mkfifo(o.c_str(), 0600), 0); }, 0600, 0600,
       "It is a link or not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::trunc) << "precious";
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    c.make(output, victim);
    if (c.before != 0) {
      ASSERT_EQ(::chmod(output.c_str(), c.before), 0);
    }
    EXPECT_EQ(OpenFileToAllUsers(output), c.reason);
    if (c.after != 0) {
      EXPECT_EQ(ModeOf(output), c.after);
    }
    EXPECT_EQ(ModeOf(victim), 0600u);
    fs::remove(output);
  }
}

}  // namespace
}  // namespace platform
