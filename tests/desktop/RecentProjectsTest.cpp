#include "desktop/wizard/RecentProjects.h"

#include <gtest/gtest.h>

#include "desktop/wizard/PathRules.h"
#include "tests/desktop/ProjectFixture.h"

namespace desktop::testing {
namespace {

using wizard::MRUFiles;
using platform::T;

std::tm Day(int day, int hour = 0) {
  std::tm date{};
  date.tm_year = 124;
  date.tm_mon = 0;
  date.tm_mday = day;
  date.tm_hour = hour;
  return date;
}

MRUFiles NewList() {
  return MRUFiles([] { return Day(28, 12); });
}

std::vector<std::string> Names(const MRUFiles& list) {
  std::vector<std::string> names;
  for (const auto& entry : list.Entries()) names.push_back(platform::ToUtf8(entry->ProjectName));
  return names;
}

// The list keeps MaxCount entries, dropping the earliest used one, never the
// one just added (even when it is the oldest).
TEST(RecentProjectsTest, KeepsMaxCountDroppingTheEarliest) {
  struct Case {
    int maxCount;
    int added;
    size_t kept;
  } cases[] = {{11, 12, 11}, {3, 6, 3}, {5, 5, 5}, {1, 3, 1}, {0, 2, 1}};
  for (const Case& c : cases) {
    MRUFiles list = NewList();
    list.SetMaxCount(c.maxCount);
    for (int i = 1; i <= c.added; ++i) list.Add(T("p") + platform::ToText(i), T("/f") + platform::ToText(i), Day(i));
    EXPECT_EQ(list.Entries().size(), c.kept) << c.maxCount;
    EXPECT_EQ(Names(list).back(), "p" + std::to_string(c.added));
    EXPECT_EQ(list.Exists(U"p1"), c.added <= c.maxCount) << c.maxCount;
  }
  MRUFiles list = NewList();
  list.SetMaxCount(2);
  list.Add(U"new", U"/a", Day(20));
  list.Add(U"newer", U"/b", Day(21));
  list.Add(U"old", U"/c", Day(1));  // the one just added stays though it is the oldest
  EXPECT_EQ(Names(list), (std::vector<std::string>{"newer", "old"}));
}

TEST(RecentProjectsTest, ReRecordingMovesTheEntryToTheEndWithItsNewDate) {
  MRUFiles list = NewList();
  list.Add(U" Sales ", U"/s/Sales.Cartalune", Day(1));
  list.Add(U"HR", U"/h/HR.Cartalune", Day(2));
  list.Add(U"sales", U"/t/Sales.Cartalune", std::tm{});
  EXPECT_EQ(Names(list), (std::vector<std::string>{"HR", "sales"}));
  EXPECT_EQ(list.Item(U"SALES")->ProjectFile, U"/t/Sales.Cartalune");
  EXPECT_EQ(list.Item(U"SALES")->LastUsed.tm_mday, 28);  // a zero date is now
  EXPECT_EQ(list.Item(U"none")->ProjectFile, U"");
  EXPECT_FALSE(list.Exists(U"none"));
}

// The file form reads back whole: titles with "=", paths with "=", dates
// of any region; unreadable lines are skipped (and reported), not the rest.
TEST(RecentProjectsTest, FileListRoundTripsAndSkipsBadLines) {
  MRUFiles list = NewList();
  list.Add(U"a=b", U"/p/a=b.Cartalune", Day(3, 14));
  list.Add(U"Plain", U"/p/Plain.Cartalune", Day(4));
  const Text text = list.FileList();
  EXPECT_EQ(platform::ToUtf8(text),
            "a=b=2024-01-03 14:00:00=/p/a=b.Cartalune\r\nPlain=2024-01-04 00:00:00=/p/Plain.Cartalune\r\n");
  MRUFiles back = NewList();
  const auto bad = back.SetFileList(T("garbage line\r\nX=03/01/2024=/p/X.Cartalune\r\n\r\n") + text +
                                    T("Dup=2024-01-05 00:00:00=/p/Plain.Cartalune\nLast=2024-01-06 10:00:00=/p/L\n"));
  EXPECT_EQ(Names(back), (std::vector<std::string>{"a=b", "Plain", "Last"}));
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0], U"garbage line");
  EXPECT_EQ(back.Item(U"a=b")->ProjectFile, U"/p/a=b.Cartalune");
}

class RecentChoiceTest : public ProjectFixture {};

TEST_F(RecentChoiceTest, HistoryIsCreatedWithItsFolderAndFillsTheBox) {
  Begin();
  EXPECT_FALSE(C().edtPreviousProjects.Enabled());
  P().Recent().Add(U"One", U"/x/One.Cartalune", std::tm{});
  P().WriteRecentProjects();
  ASSERT_TRUE(std::filesystem::exists(P().HistoryFile()));
  WriteBytes(P().HistoryFile(), ReadBytes(P().HistoryFile()) + "bad\r\nTwo=2030-01-01 00:00:00=/x/Two.Cartalune\r\n");
  P().LoadRecentProjects(true);
  EXPECT_EQ(C().edtPreviousProjects.Items(), (std::vector<Text>{U"One", U"Two"}));
  EXPECT_EQ(C().edtPreviousProjects.Text(), U"Two");  // the newest
  EXPECT_TRUE(C().btnLoadPrevious.Enabled());
  EXPECT_NE(LogText().find("Recent projects: the line [bad] could not be read and was skipped."), std::string::npos);
  // Typing is undone; choosing an entry sticks.
  C().edtPreviousProjects.SetText(U"Tw");
  EXPECT_EQ(C().edtPreviousProjects.Text(), U"Two");
  C().edtPreviousProjects.SetListIndex(0);
  C().edtPreviousProjects.SetText(U"x");
  EXPECT_EQ(C().edtPreviousProjects.Text(), U"One");
  // Delete the two: the box and its buttons go grey.
  C().btnRemoveProject.UserClick();
  C().btnRemoveProject.UserClick();
  EXPECT_EQ(P().Recent().Count(), 0);
  EXPECT_FALSE(C().edtPreviousProjects.Enabled());
  EXPECT_FALSE(C().btnRemoveProject.Enabled());
  EXPECT_EQ(ReadBytes(P().HistoryFile()), "");
}

TEST_F(RecentChoiceTest, AFailedHistoryWriteIsLogged) {
  Begin();
  std::filesystem::create_directories(P().HistoryFile());  // a folder where the file belongs
  P().Recent().Add(U"One", U"/x/One.Cartalune", std::tm{});
  P().WriteRecentProjects();
  EXPECT_NE(LogText().find("could not be written."), std::string::npos);
}

// Without a recent-projects file the wizard lists the project it opened from
// the command line as it stands, unsaved: only a project file that is there
// may be listed, or the next "Load project" reports it missing.
struct OpenProjectCase {
  const char* name;
  bool savedInSourceFolder;  // a project file of the output's name lies in the source folder
};
void PrintTo(const OpenProjectCase& c, std::ostream* out) { *out << c.name; }

class OpenProjectListingTest : public ProjectFixture, public ::testing::WithParamInterface<OpenProjectCase> {};

TEST_P(OpenProjectListingTest, ListsOnlyAProjectFileThatIsThere) {
  const std::filesystem::path source = Folder("src");
  const std::filesystem::path loaded = scratch_ / "projects" / "sales.Cartalune";
  const std::filesystem::path saved = source / "Sales.Cartalune";
  WriteBytes(source / "a.sql", "select 1\n");
  WriteBytes(loaded, ProjectBytes({{"Project", "Sales.chm"}, {"LoadDirectory", source.string()}}, {"a.sql"}));
  if (GetParam().savedInSourceFolder) WriteBytes(saved, ReadBytes(loaded));
  commandLine = platform::PathText(loaded);
  Begin();
  ASSERT_EQ(S().mintStep, 2);
  ASSERT_EQ(P().Recent().Count(), 1);
  const Text listed = P().Recent().Entries()[0]->ProjectFile;
  EXPECT_EQ(Utf8(listed), GetParam().savedInSourceFolder ? saved.string() : loaded.string());
  EXPECT_TRUE(wizard::FileExists(listed));
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenProjectListingTest,
                         ::testing::Values(OpenProjectCase{"NeverSaved", false}, OpenProjectCase{"SavedBefore", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecentChoiceTest, MaxFileListCountFromTheStoreLimitsTheList) {
  StoreDword(platform::Hive::User, U"MaxFileListCount", 3);
  Begin();
  for (int i = 1; i <= 5; ++i) P().Recent().Add(T("p") + platform::ToText(i), T("/f") + platform::ToText(i), Day(i));
  EXPECT_EQ(P().Recent().Count(), 3);
}

}  // namespace
}  // namespace desktop::testing
