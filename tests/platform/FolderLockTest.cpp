// One run at a time in a folder: the lock is held by an open file, so a
// second holder, in this process or another, is refused at once; the lock
// file left by a run that was killed locks again; and nothing planted at
// the lock file's name is followed, opened to block or changed.
#include "platform/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "platform/Process.h"
#include "tests/ScratchFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using State = FolderLock::State;

TEST(FolderLockTest, OneHolderAtATimeAndTheLockFileGoesWithTheLock) {
  ScratchFolder folder("folder-lock");
  const fs::path file = folder / FolderLock::kFileName;
  // What a killed run left: the file, no longer locked by anyone.
  std::ofstream(file) << "";
  {
    FolderLock first(folder.Path());
    ASSERT_EQ(first.Status(), State::Held);
    EXPECT_EQ(FolderLock(folder.Path()).Status(), State::Busy);
    // Another process asking without waiting (flock of util-linux) is refused too.
    const auto other = RunProcess({"flock", "-n", "-E", "7", file.string(), "true"});
    ASSERT_TRUE(other.started);
    EXPECT_EQ(other.exitCode, 7);
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
  FolderLock again(folder.Path());
  EXPECT_EQ(again.Status(), State::Held);
}

TEST(FolderLockTest, WhatIsPlantedAtTheLocksNameIsNeitherFollowedNorChanged) {
  ScratchFolder folder("folder-lock-planted");
  ScratchFolder elsewhere("folder-lock-elsewhere");
  const fs::path file = folder / FolderLock::kFileName;
  const fs::path victim = elsewhere / "victim.txt";
  const struct {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& victim);
  } cases[] = {
      {"link to a file", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
      {"dangling link", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v.parent_path() / "new", at); }},
      {"pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::trunc) << "precious";
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
    c.plant(file, victim);
    {
      const FolderLock lock(folder.Path());
      EXPECT_EQ(lock.Status(), State::Failed);
      EXPECT_NE(lock.Error(), 0);
    }
    EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << "what was planted stays where it was";
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(elsewhere / "new"));
    fs::remove(file);
  }
}

}  // namespace
}  // namespace platform
