#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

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

// A name need not be UTF-8 (a Windows-1252 name from a copied archive):
// listed, it is opened by the bytes it has, names that show alike stay
// apart, and it is shown with U+FFFD for each byte that is no UTF-8.
TEST(PathsTest, ANameThatIsNoUtf8IsOpenedByItsOwnBytes) {
  ScratchFolder root("name-bytes");
  const std::string names[] = {"caf\xE9.sql", "caf\xEF\xBF\xBD.sql", "caf\xC3\xA9.sql",
                               "\xED\xB2\x80.sql" /* a surrogate's bytes */, "cut\xC3", "d\xFF"};
  for (const std::string& name : names) std::ofstream(root / name) << name;
  std::vector<std::string> read;
  for (const auto& entry : fs::directory_iterator(root.Path())) {
    const Text text = PathText(entry.path());
    EXPECT_EQ(MapPath(text), entry.path());
    read.push_back(ReadFileBytes(MapPath(text)).value_or("<not read>"));
  }
  std::sort(read.begin(), read.end());
  std::vector<std::string> expected(std::begin(names), std::end(names));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(read, expected);
  EXPECT_EQ(MapPath(PathText(root / "d\xFF") + U"\\x.sql"), root / "d\xFF/x.sql");
  EXPECT_EQ(PathText("caf\xC3\xA9.sql"), U"caf\u00E9.sql");
  EXPECT_NE(PathText("caf\xE9.sql"), PathText("caf\xEF\xBF\xBD.sql"));
  EXPECT_EQ(ToUtf8(PathText("caf\xE9\xFF.sql")), "caf\xEF\xBF\xBD\xEF\xBF\xBD.sql");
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
