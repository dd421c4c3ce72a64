#include "platform/PrivateFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "../ScratchFolder.h"

namespace platform {
namespace {

TEST(PrivateFolderTest, PrivateUniqueAndRemovedWithItsContents) {
  std::filesystem::path kept;
  {
    PrivateFolder a("cartalune-test-");
    PrivateFolder b("cartalune-test-");
    EXPECT_NE(a.Path(), b.Path());
    struct stat info {};
    ASSERT_EQ(::stat(a.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::filesystem::create_directories(a.Path() / "sub");
    std::ofstream(a.Path() / "sub" / "x.sql") << "x";
    kept = a.Path();
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(PrivateFolderTest, RemovalDoesNotFollowLinks) {
  ScratchFolder outside("private-outside");
  std::ofstream(outside / "keep.txt") << "keep";
  {
    PrivateFolder folder("cartalune-test-");
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "link");
  }
  EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
}

}  // namespace
}  // namespace platform
