/*
 * Writes pages into a scratch folder, then reads the files back and compares bytes. The tests set
 * an output switch on the generator first, since the switches decide whether a page is kept, kept
 * and listed for cleanup, or only listed. Failed writes are checked through the error's number and
 * description. Google Test builds a fresh fixture for each test, so switches, cleanup list and
 * folder start anew.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/run/output/PageFile.h"
#include "engine/run/RunContext.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"
#include "tests/FileSizeLimit.h"
#include "tests/ScratchFolder.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

class PageFileTest : public ::testing::Test {
 protected:
  // Joined with a backslash whatever the platform, while Exists goes through std::filesystem, so
  // the two agree only if the writer accepts this separator.
  Text PathOf(const char* name) const { return platform::PathText(out_.Path()) + T("\\") + T(name); }
  bool Exists(const char* name) const { return std::filesystem::exists(out_ / name); }

  ScratchFolder out_{"page-file"};
  HTMLGenerator generator_;
};

TEST_F(PageFileTest, WritesUtf8AndKeepsHtmlPages) {
  generator_.Settings().HTMLOutput = true;
  // Letters of two bytes and one of four in UTF-8. Writing over "old" shows that the file is
  // replaced, not appended to.
  const Text page = T("<p>Größe ") + Text(1, U'\U0001F600') + T("</p>");
  WritePageFile(generator_, PathOf("1_1.html"), T("old"));
  WritePageFile(generator_, PathOf("1_1.html"), page);
  EXPECT_EQ(platform::ReadFileBytes(out_ / "1_1.html").value(), platform::ToUtf8(page));
  EXPECT_TRUE(generator_.Context().CleanupFiles.Items().empty());
}

TEST_F(PageFileTest, IntermediatePagesAreRecordedOnce) {
  generator_.Settings().CHMOutput = true;
  WritePageFile(generator_, PathOf("1_1.html"), T("a"));
  WritePageFile(generator_, PathOf("1_1.html"), T("b"));
  EXPECT_TRUE(Exists("1_1.html"));
  EXPECT_EQ(generator_.Context().CleanupFiles.Items(), std::vector<Text>{PathOf("1_1.html")});
}

// With no switch set the page is not written, yet its path still enters the cleanup list.
TEST_F(PageFileTest, NoOutputSwitchWritesNothing) {
  WritePageFile(generator_, PathOf("1_1.html"), T("a"));
  EXPECT_FALSE(Exists("1_1.html"));
  EXPECT_EQ(generator_.Context().CleanupFiles.Items().size(), 1u);
}

TEST_F(PageFileTest, AFileThatCannotBeWrittenRaisesWithThePath) {
  generator_.Settings().HTMLOutput = true;
  const Text path = PathOf("missing-folder\\1_1.html");
  try {
    WritePageFile(generator_, path, T("a"));
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    EXPECT_EQ(error.Number(), 75);
    EXPECT_NE(error.Description().find(path), Text::npos);
    EXPECT_NE(error.Description().find(T(": No such file or directory.")), Text::npos) << platform::ToUtf8(error.Description());
  }
}

// A page larger than a full disk holds (the file-size limit stands in for
// one) fails with the system's reason, whichever way it is written, and the
// page an earlier run wrote in its place stays.
TEST_F(PageFileTest, APageTheDiskCannotHoldSaysWhyAndLeavesTheEarlierPage) {
  generator_.Settings().HTMLOutput = true;
  // 65536 one-byte letters, four times the limit of 16384 bytes set below.
  const Text page(64 << 10, U'x');
  const PageWriter written = [&](const PageEmit& emit) { emit(page); };
  const struct {
    const char* name;
    std::function<void(const Text& path)> write;
  } writers[] = {
      {"whole", [&](const Text& path) { WritePageFile(generator_, path, page); }},
      {"pieces", [&](const Text& path) { WritePageFile(generator_, path, std::vector<platform::TextView>{page}); }},
      {"streamed", [&](const Text& path) { WriteStreamedPageFile(generator_, path, written); }},
      {"unmasked", [&](const Text& path) { WriteUnmaskedPageFile(generator_, path, written); }},
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    // Put back in each round, so that every writer meets an earlier page.
    ASSERT_TRUE(platform::WriteFileBytes(out_ / "1_1.html", "an earlier run's page"));
    const FileSizeLimit full(16 << 10);
    try {
      writer.write(PathOf("1_1.html"));
      // FAIL would leave the test here; this lets the remaining writers run.
      ADD_FAILURE() << "no error";
    } catch (const platform::EngineError& error) {
      EXPECT_EQ(error.Number(), 75);
      EXPECT_EQ(error.Description(), T("The page [") + PathOf("1_1.html") + T("] could not be written: File too large."));
    }
    // Compared without value(), so a vanished file is a failed check and not an exception.
    EXPECT_EQ(platform::ReadFileBytes(out_ / "1_1.html"), "an earlier run's page");
  }
}

}  // namespace
}  // namespace fendrake
