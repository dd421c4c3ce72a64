// Every writer replaces its file: the new contents go to a new file in the
// same folder that is renamed over the old one once complete, and a file that
// did not exist is written in its place. A link in its place is replaced,
// never written through; a writer that fails or never finishes leaves the
// old contents (or no file) and nothing of its own.
#include "platform/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileReplacementStream.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
 protected:
  // Everything in the folder but the two files the test made.
  std::vector<std::string> Strays() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != "page.html" && name != "victim.txt") names.push_back(name);
    }
    return names;
  }

  ScratchFolder folder_{"replacement"};
  ScratchFolder elsewhere_{"replacement-elsewhere"};
};

using Writer = std::function<bool(const fs::path&, const std::string&)>;

const std::pair<const char*, Writer> kWriters[] = {
    {"WriteFileBytes", [](const fs::path& path, const std::string& text) { return WriteFileBytes(path, text); }},
    {"WriteTextFileUtf8",
     [](const fs::path& path, const std::string& text) { return WriteTextFileUtf8(path, FromUtf8(text)); }},
    {"pieces",
     [](const fs::path& path, const std::string& text) {
       const Text whole = FromUtf8(text);
       const size_t cut = std::min<size_t>(2, whole.size());
       return WriteTextFileUtf8(path, std::vector<TextView>{TextView(whole).substr(0, cut), TextView(whole).substr(cut)});
     }},
    {"Utf8FileWriter",
     [](const fs::path& path, const std::string& text) {
       Utf8FileWriter writer(path);
       writer.Write(FromUtf8(text));
       return writer.Close();
     }},
    {"FileReplacementStream",
     [](const fs::path& path, const std::string& text) {
       FileReplacementStream out(path);
       out << text;
       return out.Commit();
     }},
};

TEST_F(FileReplacementTest, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
  const fs::path victim = elsewhere_ / "victim.txt";
  for (const auto& [name, write] : kWriters) {
    SCOPED_TRACE(name);
    std::ofstream(victim) << "precious";
    fs::remove(folder_ / "page.html");
    fs::create_symlink(victim, folder_ / "page.html");
    ASSERT_TRUE(write(folder_ / "page.html", "<html>é</html>"));
    EXPECT_FALSE(fs::is_symlink(folder_ / "page.html"));
    EXPECT_EQ(ReadFileBytes(folder_ / "page.html"), "<html>é</html>");
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(Strays(), std::vector<std::string>{});
  }
}

TEST_F(FileReplacementTest, AnUnfinishedWriteLeavesTheOldFileAndNothingElse) {
  std::ofstream(folder_ / "page.html") << "old";
  {
    FileReplacement file(folder_ / "page.html");
    ASSERT_TRUE(file.Write("new, but never committed"));
    EXPECT_TRUE(fs::exists(file.TemporaryPath()));
    EXPECT_EQ(file.TemporaryPath().parent_path(), folder_.Path());
  }
  {
    Utf8FileWriter writer(folder_ / "page.html");
    writer.Write(U"dropped");
  }
  EXPECT_EQ(ReadFileBytes(folder_ / "page.html"), "old");
  EXPECT_EQ(Strays(), std::vector<std::string>{});
  // A folder in the file's place cannot be replaced: the write fails.
  fs::create_directory(folder_ / "taken.html");
  EXPECT_FALSE(WriteFileBytes(folder_ / "taken.html", "x"));
  EXPECT_FALSE(WriteFileBytes(folder_ / "no-such-folder" / "x.html", "x"));
  fs::remove(folder_ / "taken.html");
  EXPECT_EQ(Strays(), std::vector<std::string>{});
}

TEST_F(FileReplacementTest, ANewFileIsWrittenInItsPlaceAndNothingIsLeftOfAnUnfinishedOne) {
  for (const auto& [name, write] : kWriters) {
    SCOPED_TRACE(name);
    fs::remove(folder_ / "page.html");
    ASSERT_TRUE(write(folder_ / "page.html", "<html>new</html>"));
    EXPECT_EQ(ReadFileBytes(folder_ / "page.html"), "<html>new</html>");
    EXPECT_EQ(Strays(), std::vector<std::string>{});
  }
  fs::remove(folder_ / "page.html");
  {
    FileReplacement file(folder_ / "page.html");
    ASSERT_TRUE(file.Write("half a page"));
  }
  {
    Utf8FileWriter writer(folder_ / "page.html");
    writer.Write(U"dropped");
  }
  {
    FileReplacementStream out(folder_ / "page.html");
    out << "dropped";
  }
  EXPECT_FALSE(fs::exists(folder_ / "page.html"));
  EXPECT_EQ(Strays(), std::vector<std::string>{});
  // A dangling link is something in the file's place: it is replaced, and
  // what it names is never created.
  fs::create_symlink(elsewhere_ / "victim.txt", folder_ / "page.html");
  ASSERT_TRUE(WriteFileBytes(folder_ / "page.html", "x"));
  EXPECT_FALSE(fs::is_symlink(folder_ / "page.html"));
  EXPECT_FALSE(fs::exists(elsewhere_ / "victim.txt"));
}

// A file whose new contents equal the old is left as it stands (the same
// file, not a copy); any difference, wherever it falls and whatever the
// lengths, replaces it. The bytes are compared a piece at a time, so the
// cases put differences before, on and past a piece's end.
TEST_F(FileReplacementTest, AFileIsReplacedOnlyWhenItsContentsChange) {
  const std::string longText(40000, 'p');
  struct Case {
    const char* name;
    std::string old, written;
  };
  const Case cases[] = {
      {"unchanged", "<html>same</html>", "<html>same</html>"},
      {"unchanged, long", longText, longText},
      {"empty both", "", ""},
      {"changed at the start", "<html>old</html>", "<html>new</html>"},
      {"cut short", "<html>longer</html>", "<html>long"},
      {"grown", "<html>", "<html>grown</html>"},
      {"from nothing", "", "x"},
      {"to nothing", "x", ""},
      {"changed past the first piece", longText, longText.substr(0, 30000) + "q" + longText.substr(30001)},
      {"changed on a piece's end", longText, longText.substr(0, 16383) + "q" + longText.substr(16384)},
  };
  const auto inode = [&] {
    struct stat info {};
    return ::stat((folder_ / "page.html").c_str(), &info) == 0 ? info.st_ino : 0;
  };
  for (const auto& [writer, write] : kWriters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer) + ": " + c.name);
      fs::remove(folder_ / "page.html");
      ASSERT_TRUE(WriteFileBytes(folder_ / "page.html", c.old));
      const auto before = inode();
      ASSERT_TRUE(write(folder_ / "page.html", c.written));
      EXPECT_TRUE(ReadFileBytes(folder_ / "page.html") == c.written);
      EXPECT_EQ(inode() == before, c.old == c.written);
      EXPECT_EQ(Strays(), std::vector<std::string>{});
    }
  }
  // A link is replaced even when what it names holds the same bytes.
  std::ofstream(elsewhere_ / "victim.txt") << "precious";
  fs::remove(folder_ / "page.html");
  fs::create_symlink(elsewhere_ / "victim.txt", folder_ / "page.html");
  ASSERT_TRUE(WriteFileBytes(folder_ / "page.html", "precious"));
  EXPECT_FALSE(fs::is_symlink(folder_ / "page.html"));
  // So is a file with another name (a hard link to a file elsewhere): the
  // page becomes a file of its own, and the other name keeps the old one.
  fs::remove(folder_ / "page.html");
  fs::create_hard_link(elsewhere_ / "victim.txt", folder_ / "page.html");
  ASSERT_TRUE(WriteFileBytes(folder_ / "page.html", "precious"));
  EXPECT_EQ(fs::hard_link_count(folder_ / "page.html"), 1u);
  EXPECT_EQ(fs::hard_link_count(elsewhere_ / "victim.txt"), 1u);
  EXPECT_EQ(ReadFileBytes(folder_ / "page.html"), "precious");
  // So is a pipe, which is not opened to be read, so the write does not wait.
  fs::remove(folder_ / "page.html");
  ASSERT_EQ(::mkfifo((folder_ / "page.html").c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileBytes(folder_ / "page.html", "x"));
  EXPECT_TRUE(fs::is_regular_file(folder_ / "page.html"));
}

// Contents that another program writes by name go to a new file beside the
// target whatever stands in its place, so that program always has a path
// to write to, and a write that is never committed (its program ended)
// leaves the target as it was, a missing one missing.
TEST_F(FileReplacementTest, ANewFileBesideTakesWhatAnotherProgramWrote) {
  const struct {
    const char* name;
    std::optional<std::string> old;  // nothing: no file there
  } cases[] = {{"no file", std::nullopt}, {"the same bytes", "%PDF"}, {"other bytes", "an earlier run's"}};
  for (const auto& c : cases) {
    for (const bool commit : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (commit ? ", committed" : ", not committed"));
      fs::remove(folder_ / "page.html");
      if (c.old) {
        ASSERT_TRUE(WriteFileBytes(folder_ / "page.html", *c.old));
      }
      {
        FileReplacement file(folder_ / "page.html", FileReplacement::Beside{});
        ASSERT_TRUE(file.Good());
        ASSERT_FALSE(file.TemporaryPath().empty());
        EXPECT_EQ(file.TemporaryPath().parent_path(), folder_.Path());
        EXPECT_NE(file.TemporaryPath().filename(), "page.html");
        std::ofstream(file.TemporaryPath(), std::ios::trunc) << "%PDF";
        if (commit) {
          EXPECT_TRUE(file.Commit());
        }
      }
      if (commit) {
        EXPECT_EQ(ReadFileBytes(folder_ / "page.html"), "%PDF");
      } else {
        EXPECT_EQ(ReadFileBytes(folder_ / "page.html"), c.old);
      }
      EXPECT_EQ(Strays(), std::vector<std::string>{});
    }
  }
}

TEST_F(FileReplacementTest, TheLongestFileNameAndTheUsualModeAreKept) {
  const std::string longest(255, 'n');
  ASSERT_TRUE(WriteFileBytes(folder_ / longest, "x"));
  EXPECT_EQ(ReadFileBytes(folder_ / longest), "x");
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat((folder_ / longest).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
}

// The stream gathers short pieces and passes long ones on from where they
// are: whatever their lengths, the bytes reach the file in their order.
TEST_F(FileReplacementTest, TheStreamKeepsTheOrderOfShortAndLongPieces) {
  const std::vector<std::vector<size_t>> cases = {
      {5, 40000, 3},
      {32767, 1, 32768, 32768},
      {70000, 70000},
      {1, 32768, 0, 100000, 2},
  };
  for (const auto& lengths : cases) {
    std::string expected;
    {
      FileReplacementStream out(folder_ / "page.html");
      for (size_t i = 0; i < lengths.size(); ++i) {
        const std::string piece(lengths[i], static_cast<char>('a' + i));
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        out.put('|');
        expected += piece + "|";
      }
      ASSERT_TRUE(out.Commit());
    }
    const std::string written = ReadFileBytes(folder_ / "page.html").value_or("");
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "pieces " << lengths.size() << " first " << lengths.front();
  }
}

}  // namespace
}  // namespace platform
