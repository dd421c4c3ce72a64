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

// Pieces are encoded through a small buffer, and a shared text's piece is
// written from its kept bytes: the file must be the same bytes as the
// joined text, across the buffer's edges and for characters of every length.
TEST(PathsTest, PiecesAreWrittenAsTheJoinedText) {
  ScratchFolder root("pieces");
  Text big;
  for (int k = 0; k < 40000; ++k) big += k % 7 == 0 ? U"é€😀" : U"ab<br/> ";
  const SharedText shared(big);
  const Text equalButApart = big;
  const Text head = U"<html>é";
  const Text tail = U"</html>";
  struct Case {
    const char* name;
    std::vector<TextView> pieces;
    const SharedText* encoded;
  } cases[] = {
      {"plain", {head, big, tail}, nullptr},
      {"shared", {head, shared.text(), tail, shared.text()}, &shared},
      // An equal text elsewhere is encoded, not taken for the shared one.
      {"equal", {head, equalButApart, tail}, &shared},
      {"empty", {}, &shared},
  };
  for (const Case& c : cases) {
    Text joined;
    for (TextView piece : c.pieces) joined += piece;
    const fs::path file = root / c.name;
    ASSERT_TRUE(WriteTextFileUtf8(file, c.pieces, c.encoded)) << c.name;
    EXPECT_EQ(ReadFileBytes(file), ToUtf8(joined)) << c.name;
  }
  EXPECT_EQ(shared.Utf8(), ToUtf8(big));
  EXPECT_FALSE(WriteTextFileUtf8(root / "missing" / "page.html", {head}, nullptr));
}
