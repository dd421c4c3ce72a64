#include "platform/RegExp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/EngineError.h"
#include "platform/Logger.h"
#include "platform/RegExpCalls.h"

using namespace platform;

namespace {

struct Found {
  size_t index;
  Text value;
};

std::vector<Found> Scan(const char32_t* pattern, TextView subject, bool ignoreCase = true) {
  std::vector<Found> out;
  for (const auto& m : RegExp(pattern, true, ignoreCase).Execute(subject)) {
    EXPECT_EQ(m.Length, m.Value.size());
    out.push_back({m.FirstIndex, m.Value});
  }
  return out;
}

std::string Show(const std::vector<Found>& found) {
  std::string s;
  for (const auto& f : found) s += std::to_string(f.index) + ":[" + ToUtf8(f.value) + "] ";
  return s;
}

}  // namespace

TEST(RegExpTest, MatchesFollowTheScannersSemantics) {
  struct Case {
    const char* what;
    const char32_t* pattern;
    Text subject;
    bool ignoreCase;
    std::string expected;
  } cases[] = {
      // "$" and "^" only at the very ends of the whole text.
      {"dollar before newline", U"a$", U"a\nb", true, ""},
      {"dollar before final newline", U"a$", U"a\n", true, ""},
      {"dollar at end", U"a$", U"b\na", true, "2:[a] "},
      {"caret after newline", U"^b", U"a\nb", true, ""},
      // Case folding is ASCII-only.
      {"ascii letters fold", U"create", U"CReaTE", true, "0:[CReaTE] "},
      {"no fold when case matters", U"create", U"CREATE", false, ""},
      {"e acute against capital", U"\u00E9", U"\u00C9", true, ""},
      {"k against kelvin sign", U"k", U"\u212A", true, ""},
      {"s against long s", U"s", U"\u017F", true, ""},
      // \w \d \s \b are ASCII-only.
      {"word stops at e acute", U"\\w+", U"caf\u00E9s", true, "0:[caf] 4:[s] "},
      {"digit is ascii only", U"\\d+", U"1\u0661\u00B22", true, "0:[1] 3:[2] "},
      {"space is ascii only", U"\\s", U"a\u00A0b\u2003c\td", true, "5:[\t] "},
      {"boundary at non-ascii", U"\\bb\\w*", U"\u00E9b \u00E9x bx", true, "1:[b] 6:[bx] "},
      // Placeholders are non-word characters.
      {"placeholder splits words", U"\\w+", U"ab\uE001cd\uE010", true, "0:[ab] 3:[cd] "},
      {"placeholder makes boundary", U"\\bcd\\b", U"\uE001cd\uE002", true, "1:[cd] "},
      {"placeholder is \\W", U"\\W", U"a\uE005b", true, "1:[\uE005] "},
      // Classes holding escaped punctuation and a literal dollar.
      {"class with paren and dollar", U"[\\s\\($]", U"a(b$c d", true, "1:[(] 3:[$] 5:[ ] "},
      {"negated class", U"[^\\w\\s]+", U"ab,;c d.", true, "2:[,;] 7:[.] "},
      // Global iteration: left to right, no overlap, past empty matches.
      {"no overlap", U"aa", U"aaaaa", true, "0:[aa] 2:[aa] "},
      {"empty then longer", U"a*", U"baaa", true, "0:[] 1:[aaa] 4:[] "},
      {"only empty matches", U"x*", U"ab", true, "0:[] 1:[] 2:[] "},
      {"empty subject", U"x*", U"", true, "0:[] "},
      {"counted quantifier", U"\\d{2,3}", U"1234567", true, "0:[123] 3:[456] "},
      {"unknown escape is the letter", U"\\q\\_x", U"aq_x", true, "1:[q_x] "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(Scan(c.pattern, c.subject, c.ignoreCase)), c.expected) << c.what;
  }
}

TEST(RegExpTest, NonGlobalExecuteAndTestTakeTheFirstMatch) {
  RegExp re(U"\\bproc\\w*", false, true);
  auto matches = re.Execute(U"create PROC p; create procedure q");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].FirstIndex, 7u);
  EXPECT_EQ(matches[0].Value, U"PROC");
  EXPECT_TRUE(re.Test(U"x procedure"));
  EXPECT_FALSE(re.Test(U"xprocedure"));
}

TEST(RegExpTest, SubMatchesGiveEmptyTextForGroupsThatTookNoPart) {
  auto matches = RegExp(U"(a)|(b)(c)?", true, true).Execute(U"ab");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].SubMatches, (std::vector<Text>{U"a", U"", U""}));
  EXPECT_EQ(matches[1].SubMatches, (std::vector<Text>{U"", U"b", U""}));
  EXPECT_TRUE(RegExp(U"abc", true, true).Execute(U"abc")[0].SubMatches.empty());
}

TEST(RegExpTest, ReplaceExpandsGroupReferences) {
  const char32_t* twelve = U"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)";
  struct Case {
    const char32_t* pattern;
    bool global;
    const char32_t* subject;
    const char32_t* replacement;
    const char32_t* expected;
  } cases[] = {
      {U"(\\w+)\\s*=\\s*(\\w+)", true, U"a = 1, b=2", U"$2:$1", U"1:a, 2:b"},
      {U"o", true, U"foo", U"[$&]", U"f[o][o]"},
      {U"o", false, U"foo", U"0", U"f0o"},
      {U"\\$", true, U"a$b", U"$$", U"a$b"},
      {U"([.\\[\\]])", true, U"a.b[c]", U"\\$1", U"a\\.b\\[c\\]"},
      {U"(x)", true, U"x", U"$12", U"x2"},
      {twelve, true, U"abcdefghijkl", U"$12$11$1", U"lka"},
      {U"(x)", true, U"x", U"$0$5$", U"$0$5$"},
      {U"x*", true, U"ab", U"-", U"-a-b-"},
      {U"z", true, U"abc", U"y", U"abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegExp(c.pattern, c.global, true).Replace(c.subject, c.replacement), c.expected)
        << ToUtf8(c.pattern) << " / " << ToUtf8(c.replacement);
  }
}

TEST(RegExpTest, APatternThatDoesNotCompileRaises) {
  RegExp re(U"(unclosed", true, true);
  EXPECT_THROW(re.Execute(U"x"), EngineError);
  EXPECT_THROW(re.Test(U"x"), EngineError);
  // Asking for Unicode mode from inside the pattern is refused too.
  EXPECT_THROW(RegExp(U"(*UTF)x", true, true).Test(U"x"), EngineError);
}

TEST(RegExpTest, CachedCodeServesBothCaseModesSeparately) {
  EXPECT_TRUE(RegExp(U"Go", true, true).Test(U"GO"));
  EXPECT_FALSE(RegExp(U"Go", true, false).Test(U"GO"));
  EXPECT_TRUE(RegExp(U"Go", true, true).Test(U"gO"));
}

// The quick lookup of recent codes picks its slot from the length and a
// few characters: patterns alike there, and one pattern in both case modes,
// must still each get their own code, in any order of use.
TEST(RegExpTest, PatternsAlikeInLengthAndSampledCharactersKeepTheirOwnCode) {
  const Text first = U"q1q2q3q4q";
  const Text second = U"q9q2q3q4q";  // differs only at a character the slot is not chosen by
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(TestRegExp(first, U"q1q2q3q4q", false));
    EXPECT_FALSE(TestRegExp(second, U"q1q2q3q4q", false));
    EXPECT_TRUE(TestRegExp(second, U"Q9Q2Q3Q4Q", true));
    EXPECT_FALSE(TestRegExp(second, U"Q9Q2Q3Q4Q", false));
    EXPECT_EQ(ExecuteRegExp(first, U"xq1q2q3q4q q1q2q3q4q", true, false).size(), 2u);
    EXPECT_TRUE(RegExp(first, false, true).Test(U"Q1Q2Q3Q4Q"));
  }
}

class RegExpLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("regexp-limit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    logger_.SetFolder(folder_);
    SetRegExpLogger(&logger_);
  }
  void TearDown() override {
    SetRegExpLogger(nullptr);
    std::filesystem::remove_all(folder_);
  }
  std::string LogText() {
    std::ifstream in(logger_.LogPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path folder_;
  Logger logger_{"regexp-test", U"RegExpTest"};
};

TEST_F(RegExpLimitTest, CatastrophicBacktrackingEndsAsNoMatchWithALogLine) {
  const Text line = U"x x " + Text(20000, U'a') + U"!";
  const char32_t* pattern = U"x|(a+)+$";
  RegExp re(pattern, true, true);
  auto matches = re.Execute(line);
  // The matches found before the limit are kept.
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1].FirstIndex, 2u);
  EXPECT_FALSE(RegExp(U"(a+)+$", true, true).Test(line));
  EXPECT_EQ(RegExp(U"(a+)+$", true, true).Replace(line, U"-"), line);
  const std::string log = LogText();
  EXPECT_NE(log.find("match limit"), std::string::npos) << log;
  EXPECT_NE(log.find("x|(a+)+$"), std::string::npos) << log;
}

TEST(RegExpSilentTest, WithoutALoggerALimitHitIsSilent) {
  SetRegExpLogger(nullptr);
  EXPECT_TRUE(RegExp(U"(a+)+$", true, true).Execute(Text(5000, U'a') + U"!").empty());
}
