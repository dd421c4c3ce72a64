#include <gtest/gtest.h>

#include "engine/analysis/text/CommentQuotes.h"
#include "engine/run/RecordingEventSink.h"
#include "engine/support/Placeholders.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

// Positions where the masked text differs from the original.
std::vector<size_t> Changes(const Text& before, const Text& after) {
  std::vector<size_t> at;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) at.push_back(i);
  }
  return at;
}

TEST(HideQuotesInCommentsTest, ApostropheInLineCommentAndMarkersInStrings) {
  const Text original = T("select 1 -- don't\r\nselect '--x', '/*'");
  Text text = original;
  HideQuotesInComments(text);
  ASSERT_EQ(text.size(), original.size());
  const size_t apostrophe = original.find(U"don't") + 3;
  const size_t dashes = original.find(U"'--x'") + 1;
  const size_t star = original.find(U"'/*'") + 2;
  EXPECT_EQ(text[apostrophe], kCode5);
  EXPECT_EQ(text[dashes], kCode8);
  EXPECT_EQ(text[dashes + 1], kCode8);
  EXPECT_EQ(text[star], kCode7);
  EXPECT_EQ(Changes(original, text), (std::vector<size_t>{apostrophe, dashes, dashes + 1, star}));
}

TEST(HideQuotesInCommentsTest, QuotesInBlockCommentsAndCommentsInDoubleQuotes) {
  const Text original = T("/* it's \"x\" */ select \"a--b\", 'it''s' /* y */");
  Text text = original;
  HideQuotesInComments(text);
  EXPECT_EQ(text, T("/* it") + Text(1, kCode5) + T("s ") + Text(1, kCode6) + T("x") + Text(1, kCode6) +
                      T(" */ select \"a") + Text(2, kCode8) + T("b\", 'it''s' /* y */"));
}

TEST(HideQuotesInCommentsTest, CommentOpenedInsideStringChangesNothingOutside) {
  const Text original = T("select '/*' from t -- it's\r\nselect 2");
  Text text = original;
  HideQuotesInComments(text);
  EXPECT_EQ(text.substr(original.find(U"' from")), original.substr(original.find(U"' from")).replace(
                                                       original.substr(original.find(U"' from")).find(U"'s"), 1,
                                                       Text(1, kCode5)));
}

TEST(HideQuotesInCommentsTest, TextWithoutMarkersOrUnclosedRegionsEnds) {
  for (const char* input : {"", "select 1", "select 'open", "/* open", "select \"open", "'''", "--"}) {
    Text text = T(input);
    HideQuotesInComments(text);
    EXPECT_EQ(text.size(), T(input).size()) << input;
  }
}

TEST(HideQuotesInCommentsTest, ProgressEveryTwoHundredMarkers) {
  Text text;
  for (int i = 0; i < 450; ++i) text += T("'a' ");
  RecordingEventSink sink;
  HideQuotesInComments(text, &sink);
  const auto status = sink.Named("Status");
  ASSERT_EQ(status.size(), 4u);  // 900 markers
  EXPECT_EQ(status[0].Args[0], T("Preparing source file section ... (200 of 900)"));
}

// Markers are read left to right without overlapping, a run of quotes as
// one: "*/*/**/--- '''' " holds five (*/ */ */ -- ''''), so forty copies
// hold two hundred.
TEST(HideQuotesInCommentsTest, AdjacentMarkersAreCountedOnceEach) {
  Text text;
  for (int i = 0; i < 40; ++i) text += T("*/*/**/--- '''' ");
  RecordingEventSink sink;
  HideQuotesInComments(text, &sink);
  const auto status = sink.Named("Status");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].Args[0], T("Preparing source file section ... (200 of 200)"));
}

// A long line with few markers is searched in stretches, the host let run
// after each: a stop asked at one of its turns ends the search at once,
// before the masking walk that follows it.
TEST(HideQuotesInCommentsTest, AStopEndsTheSearchForMarkers) {
  const Text original = Text(1 << 20, U'x') + T(" 'a' ");
  int turns = 0;
  SetEngineHostHook([&] { ++turns; });
  Text text = original;
  HideQuotesInComments(text);
  const int all = turns;
  EXPECT_GE(all, 16);  // a million characters
  bool abort = false;
  turns = 0;
  SetEngineHostHook([&] { abort = ++turns == 3; });
  {
    const StoppableAnalysis stoppable(abort);
    EXPECT_THROW(HideQuotesInComments(text), AnalysisStopped);
  }
  SetEngineHostHook(nullptr);
  EXPECT_EQ(turns, 3);
  EXPECT_EQ(text, original);
}

}  // namespace
}  // namespace fendrake
