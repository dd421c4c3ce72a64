#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/ScratchFolder.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(PathsTest, BackslashesBecomeSlashes) {
  EXPECT_EQ(MapPath(U"Templates\\1033\\tsql\\lang.ini"), fs::path("Templates/1033/tsql/lang.ini"));
}

TEST(PathsTest, InstallationNamesAreFoundWhateverTheirCase) {
  ScratchFolder root("paths");
  fs::create_directories(root / "templates/1033/firebird");
  std::ofstream(root / "templates/1033/firebird/lang.ini") << "x";
  const Text base = PathText(root.Path());
  EXPECT_EQ(ResolvePath(base + U"\\Templates\\1033\\FireBird\\Lang.INI"),
            root / "templates/1033/firebird/lang.ini");
  EXPECT_EQ(ResolvePath(base + U"/templates/1033/firebird/lang.ini"), root / "templates/1033/firebird/lang.ini");
  EXPECT_EQ(ResolvePath(base + U"\\Templates\\Missing.txt"), MapPath(base + U"\\Templates\\Missing.txt"));
}
