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

// Pieces are encoded through a small buffer: the file is the joined text,
// across the buffer's edges and for characters of every length. A piece
// that is the encoded text itself is written from its bytes (here marked
// so that their use shows); an equal text elsewhere is encoded anew.
TEST(PathsTest, PiecesAreWrittenAsTheJoinedText) {
  ScratchFolder root("pieces");
  Text big;
  for (int k = 0; k < 40000; ++k) big += k % 7 == 0 ? U"é€😀" : U"ab<br/> ";
  const std::string marked = "[encoded]";
  const EncodedText encoded{big, marked};
  const Text equalButApart = big;
  const Text head = U"<html>é";
  const Text tail = U"</html>";
  struct Case {
    const char* name;
    std::vector<TextView> pieces;
    const EncodedText* encoded;
    std::string expected;
  } cases[] = {
      {"plain", {head, big, tail}, nullptr, ToUtf8(head + big + tail)},
      {"known", {head, big, tail, big}, &encoded, ToUtf8(head) + marked + ToUtf8(tail) + marked},
      {"equal", {head, equalButApart, tail}, &encoded, ToUtf8(head + big + tail)},
      {"empty", {}, &encoded, ""},
  };
  for (const Case& c : cases) {
    const fs::path file = root / c.name;
    ASSERT_TRUE(WriteTextFileUtf8(file, c.pieces, c.encoded)) << c.name;
    EXPECT_EQ(ReadFileBytes(file), c.expected) << c.name;
  }
  EXPECT_FALSE(WriteTextFileUtf8(root / "missing" / "page.html", {head}, nullptr));
}
