#include "platform/RegExpHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/RegExpCalls.h"

using namespace platform;

namespace {

std::vector<Text> SortedLiterals(TextView pattern, bool ignoreCase) {
  std::vector<Text> literals = RegExpHead(pattern, ignoreCase).Literals();
  std::sort(literals.begin(), literals.end());
  return literals;
}

// Only a literal every match must reach through known characters is
// taken; anything that could let a match begin elsewhere gives none.
TEST(RegExpHeadTest, ReadsOnlyLiteralsEveryMatchMustReach) {
  struct Case {
    const char32_t* pattern;
    std::vector<Text> literals;
  };
  const Case cases[] = {
      {U"\\bexec(ute)?\\s+", {U"exec"}},
      {U"(\\bcreate|\\balter|\\brecreate|\\bcreate\\s+or\\s+alter)\\s+proc(edure)*\\b", {U"alter", U"create", U"recreate"}},
      {U"\\bEXEC(ute)?\\b|\\bend\\b", {U"end", U"exec"}},  // lower case when case is ignored
      {U"(?:ab|cd)e", {U"ab", U"cd"}},
      {U"(ab|c[de])+x", {U"ab", U"c"}},
      {U"ab?c", {U"a"}},
      {U"ab*", {U"a"}},
      {U"a+b", {U"a"}},
      {U"abc{2}", {U"ab"}},
      {U"x\\.y", {U"x"}},
      {U"@p = 1", {U"@p"}},
      {U"(abc)?def", {U"def"}},
      {U"(abc)*def", {U"def"}},
      {U"\\s*exec", {U"exec"}},
      {U"\\\\bx", {U"bx"}},  // an escaped backslash, not a word boundary
      {U"((\\bfor\\s+)|(\\bif\\s+)|(\\s*,\\s*))?\\bdelete\\s+(from\\s+)?", {U"delete"}},
      {U"'*\\s*\\bdelete\\s+|'*\\s*\\binsert", {U"delete", U"insert"}},
      {U"\\(\\s*select\\s+|\\s+select\\s+|for\\s+select\\s+", {U"for", U"select"}},
      {U"[ab]c", {}},
      {U"\\w+", {}},
      {U"(\\s*,\\s*)delete", {}},  // a group that must match but reaches no literal
      {U"(a.)?b", {}},
      {U"(\\w)?b", {}},
      {U"a{2}b", {}},
      {U"a|", {}},
      {U"", {}},
      {U"(?i)abc", {}},
      {U"abc|(?-i)def", {}},
      {U"a(?i)b|cd", {}},  // the option carries into the next alternative
      {U"(?=a)abc", {}},
      {U"\\Qab\\E", {}},
      {U"\\Gab", {}},
      {U"(*UTF)abc", {}},
      {U"[[:alpha:]]x|y", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortedLiterals(c.pattern, true), c.literals) << ToUtf8(c.pattern);
  }
  EXPECT_EQ(SortedLiterals(U"\\bEXEC", false), std::vector<Text>{U"EXEC"});
}

TEST(RegExpHeadTest, LeadingCharactersComeFromTheItemsBeforeTheLiteral) {
  const RegExpHead head(U"((\\bfor\\s+)|(\\s*,\\s*))?'*\\bdelete", true);
  for (const char32_t c : {U'f', U'O', U'r', U',', U'\'', U' ', U'\t', U'\n', U'\r'}) EXPECT_TRUE(head.Leads(c)) << static_cast<unsigned>(c);
  for (const char32_t c : {U'd', U'x', U';', U'(', U'\u00E9'}) EXPECT_FALSE(head.Leads(c)) << static_cast<unsigned>(c);
  EXPECT_FALSE(RegExpHead(U"(for\\s+)?delete", false).Leads(U'F'));  // case counts when it is not ignored
}

// A search that starts at the first head gives the same matches as one
// that does not know the head. "(?:)" in front hides the head from the
// reading, so the same pattern is matched both ways.
TEST(RegExpHeadTest, SearchesFromTheHeadFindWhatTheWholeSearchFinds) {
  struct Case {
    const char32_t* pattern;
    const char32_t* subject;
  };
  const Case cases[] = {
      {U"\\bexec(ute)?\\s+", U"EXEC x; Execute y; exec"},                    // case, the text's end
      {U"\\bexec(ute)?\\s+", U"xexec a; execs b; exec_c d; 1exec e; exec f"},  // inside longer words
      {U"\\bexec\\b", U"\uE005exec \u00E9exec\u00E9 'exec'"},                   // masked and non-ASCII neighbours
      {U"\\bselect\\b", U"a\u212Aselect sElEcT"},
      {U"(\\bcreate|\\balter)\\s+table\\b", U"create view v; alter   TABLE t; recreate table u; create table"},
      {U"key", U"\u212Aey KEY kEy"},  // the Kelvin sign is no K without Unicode folding
      {U"ab+c", U"abbbc ac abc"},
      {U"(?:ab|cd)e", U"xxcde abe ab e"},
      {U"select", U""},
      {U"((\\bfor\\s+)|(\\bif\\s+)|(\\band\\s+)|(\\s*,\\s*))?\\bdelete\\s+(from\\s+)?",
       U"for insert, update,\r\n\tDELETE from t; x ,  delete t; deleted; if  delete u; band delete v"},
      {U"'*\\s*\\bdelete\\s+(from\\s+)*#*|'*\\s*\\binsert\\s+(into\\s+)*#*", U"exec('' delete from #t'); ' insert into #u"},
      {U"\\s+insert\\s+|'insert\\s+", U"x\u00A0insert y;\tinsert z; 'insert w; xinsert v"},
      {U"\\(\\s*select\\s+|\\s+select\\s+|for\\s+select\\s+", U"(  select 1) for select 2; forselect; x select"},
      // Literals that are no match before the one that is: the search goes on past each.
      {U"\\b(grant|deny|revoke)\\s+", U"granted denying revoked; xgrant a; grant"},
      {U"(\\bcreate|\\balter|\\brecreate)\\s+table\\b", U"create proc p as alter view v recreate tables; ALTER TABLE"},
      // More literals than the scan compares at once, and literals of one character.
      {U"\\bselect\\b|\\bif\\b|\\bbegin\\b|\\binsert\\b|\\bdelete\\b|\\bset\\b|\\bdrop\\b|\\bexec\\b",
       U"selects ifs; xbegin inserted; a set b; drop it; exec x"},
      {U"(a|bc)d", U"xxad bcd bd cd; abcd"},
      // Characters the scan folds together: "@" and "`", "_" and DEL, digits and control characters.
      {U"@v_1\\b", U"`v_1 @V_1 @v\u007F1 @v_\u0011 @v_1"},
      // A literal at every place of a group of eight, and cut off by the end.
      {U"\\bon\\s+", U"on 1on on  xon\ton\non \u00A0on on"},
      {U"\\s*=\\s*null\\b", U"a = nul; b=NULL; c =  null"},
      {U"(?<=[^'])'\\s*(select|insert)\\b", U"''select 'select x' insert"},
  };
  for (const Case& c : cases) {
    for (const bool ignoreCase : {true, false}) {
      const RegExpMatches expected = ExecuteRegExp(Text(U"(?:)") + c.pattern, c.subject, true, ignoreCase);
      const RegExpMatches found = ExecuteRegExp(c.pattern, c.subject, true, ignoreCase);
      ASSERT_EQ(found.size(), expected.size()) << ToUtf8(c.pattern) << " / " << ToUtf8(c.subject) << " / " << ignoreCase;
      for (size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(found[k].FirstIndex, expected[k].FirstIndex) << ToUtf8(c.pattern) << " / " << ignoreCase;
        EXPECT_EQ(found[k].Value, expected[k].Value) << ToUtf8(c.pattern) << " / " << ignoreCase;
      }
      EXPECT_EQ(TestRegExp(c.pattern, c.subject, ignoreCase), !expected.empty()) << ToUtf8(c.pattern);
    }
  }
}

TEST(RegExpHeadTest, FindGivesTheFirstPlaceOfAnyLiteral) {
  const RegExpHead head(U"\\b(exec|end)\\b", true);
  ASSERT_TRUE(head.Known());
  EXPECT_EQ(head.Find(U"xx ENDEXEC", 0), 3u);
  EXPECT_EQ(head.Find(U"xx ENDEXEC", 4), 6u);
  EXPECT_EQ(head.Find(U"xx ENDEXEC", 7), TextView::npos);
  EXPECT_EQ(head.Find(U"en", 0), TextView::npos);  // a literal cut off by the end
  EXPECT_EQ(RegExpHead(U"\\bexec", false).Find(U"EXEC exec", 0), 5u);
}

}  // namespace
