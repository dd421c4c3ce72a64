/*
 * Checks the text that turns the ticked file types into a file dialog filter, and the way that
 * text is split up again. The filter is a flat run of label and pattern pairs joined by bars: a
 * "Selected Files" pair when something counts as selected, then the three fixed pairs. The first
 * test compares whole strings; the second feeds a built filter to the splitter and compares the
 * resulting texts.
 */
#include "desktop/options/FileFilter.h"

#include <gtest/gtest.h>

using desktop::options::BuildFileFilter;
using desktop::options::FileTypeChoice;
using platform::T;

namespace {

// Ticks the listed fields through pointers to members. Fields not listed keep their defaults,
// which have to be unticked or the "nothing ticked" case would gain a selected pair.
FileTypeChoice Choice(std::initializer_list<bool FileTypeChoice::*> ticked, const char* extension = "") {
  FileTypeChoice choice;
  for (auto member : ticked) choice.*member = true;
  choice.extension = T(extension);
  return choice;
}

const char kFixed[] = "SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

}  // namespace

TEST(FileFilterTest, SelectedTypesComeFirstThenTheFixedPairs) {
  struct Case {
    const char* name;
    FileTypeChoice choice;
    std::string expected;
  };
  // The patterns follow the builder's order, not the order of ticking: the case that lists db
  // first still expects *.sql first. An extension is dropped only when the whole pattern repeats.
  const Case cases[] = {
      {"sql, txt and a custom extension", Choice({&FileTypeChoice::sql, &FileTypeChoice::txt}, ".prc"),
       std::string("Selected Files (*.sql;*.txt;*.prc)|*.sql;*.txt;*.prc|") + kFixed},
      {"nothing ticked", Choice({}), kFixed},
      {"custom extension already ticked", Choice({&FileTypeChoice::sql}, ".sql"),
       std::string("Selected Files (*.sql)|*.sql|") + kFixed},
      // A custom extension that only begins like a ticked one is its own pattern.
      {"custom extension a prefix of a ticked one", Choice({&FileTypeChoice::sql}, ".sq"),
       std::string("Selected Files (*.sql;*.sq)|*.sql;*.sq|") + kFixed},
      {"every type in the fixed order",
       Choice({&FileTypeChoice::db, &FileTypeChoice::query, &FileTypeChoice::txt, &FileTypeChoice::tsq,
               &FileTypeChoice::ssq, &FileTypeChoice::sp, &FileTypeChoice::sql}),
       std::string("Selected Files (*.sql;*.sp;*.ssq;*.tsq;*.txt;*.query;*.db)|*.sql;*.sp;*.ssq;*.tsq;*.txt;*.query;"
                   "*.db|") +
           kFixed},
      {"report types without report parsing", Choice({&FileTypeChoice::rdl, &FileTypeChoice::xml}), kFixed},
      {"report types with report parsing",
       Choice({&FileTypeChoice::parseRdl, &FileTypeChoice::rdl, &FileTypeChoice::xml}),
       std::string("Selected Files (*.rdl;*.xml)|*.rdl;*.xml|") + kFixed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ToUtf8(BuildFileFilter(c.choice)), c.expected) << c.name;
  }
}

TEST(FileFilterTest, PairsBecomeNameFiltersThatMatchLinuxNames) {
  const auto filters = desktop::options::SplitFileFilter(
      BuildFileFilter(Choice({&FileTypeChoice::sql, &FileTypeChoice::txt}, ".prc")));
  std::vector<std::string> texts;
  for (const auto& filter : filters) texts.push_back(platform::ToUtf8(desktop::options::NameFilterText(filter)));
  // The last pair loses its *.* and becomes *, because a Linux file name need not contain a dot.
  EXPECT_EQ(texts, (std::vector<std::string>{"Selected Files (*.sql *.txt *.prc)", "SQL Files (*.sql)",
                                             "Text Files (*.txt)", "All Files (*)"}));
  // A label with an empty pattern, or text with no bar at all, gives no filter.
  EXPECT_TRUE(desktop::options::SplitFileFilter(U"Lonely|").empty());
  EXPECT_TRUE(desktop::options::SplitFileFilter(U"odd").empty());
}
