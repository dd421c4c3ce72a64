// The two dialects of libkestrine: every pattern compiles and finds what it
// is for, the flags and operations answer as each dialect needs, and the
// batch patterns find every separator of the real scripts.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "dialect_options/Firebird15.h"
#include "dialect_options/Kestrine.h"
#include "dialect_options/TSQL2000.h"
#include "platform/EngineError.h"
#include "platform/Paths.h"
#include "platform/RegExp.h"
#include "tests/engine/CorpusFiles.h"

namespace kestrine {
namespace {

namespace fs = std::filesystem;
using platform::RegExp;

// The members a dialect answers as patterns, by name.
using PatternMember = Text (IOptions::*)() const;
// The entries point at the interface's members, so calling one through a dialect object runs that
// dialect's override. Both the bare interface test and the compile test walk this table, and a
// pattern left out of it is skipped by both. BuildBlockCommentComment takes arguments and so is
// tested by hand.
const std::pair<const char*, PatternMember> kPatterns[] = {
    {"BatchPattern", &IOptions::BatchPattern},
    {"RolePattern", &IOptions::RolePattern},
    {"SelectPattern", &IOptions::SelectPattern},
    {"ConcatPattern", &IOptions::ConcatPattern},
    {"CoreExecPattern", &IOptions::CoreExecPattern},
    {"DynamicSQLPattern", &IOptions::DynamicSQLPattern},
    {"EmbeddedSQLPattern", &IOptions::EmbeddedSQLPattern},
    {"FunctionListPattern", &IOptions::FunctionListPattern},
    {"FunctionBatchTest", &IOptions::FunctionBatchTest},
    {"DomainBatchTest", &IOptions::DomainBatchTest},
    {"SingleLineCommentPattern", &IOptions::SingleLineCommentPattern},
};

// Each call registers into a factory of its own, so no test depends on another's registrations.
// The factory is gone when the caller uses the result, so the object must not need it. A program
// id that creates nothing gives a null pointer.
std::shared_ptr<IOptions> Create(platform::TextView progId) {
  platform::ProgIdFactory factory;
  RegisterKestrine(factory);
  return factory.Create<IOptions>(progId);
}

// Regular expression matches never overlap. Two separators that share a line break count as two
// only when the pattern leaves that break for the second one.
size_t CountMatches(platform::TextView pattern, platform::TextView subject) {
  return RegExp(pattern, true, true).Execute(subject).size();
}

// dynamic_cast of a null pointer is null, so an id that creates nothing fails the first two
// expectations just as a wrong type does. The second id is in lower case because the lookup must
// ignore letter case.
TEST(KestrineTest, FactoryCreatesBothDialectsButNotTheInterface) {
  EXPECT_NE(dynamic_cast<TSQL2000*>(Create(U"VeltraneKestrine.TSQL2000").get()), nullptr);
  EXPECT_NE(dynamic_cast<Firebird15*>(Create(U"veltranekestrine.firebird15").get()), nullptr);
  EXPECT_EQ(Create(U"VeltraneKestrine.IOptions"), nullptr);
  EXPECT_EQ(Create(U"VeltraneKestrine._IOptions"), nullptr);
}

TEST(KestrineTest, TheInterfaceAnswersEmptyAndFalse) {
  // This compiles only while the interface has no pure virtual member, which is what lets a
  // dialect override just the members it needs.
  struct Bare : IOptions {};
  const Bare bare;
  for (const auto& [name, member] : kPatterns) EXPECT_EQ((bare.*member)(), U"") << name;
  EXPECT_EQ(bare.DefaultSeparator(), U"");
  EXPECT_EQ(bare.ProcedureResultSetListName(), U"");
  EXPECT_FALSE(bare.RequiresLeadingParamAt() || bare.RemoveSelfLinkedFunctions() || bare.AllowProcedureAsTableView() ||
               bare.AllowFunctionAsTableView() || bare.SupportsPrependedParameterDirection() ||
               bare.SupportsAppendedParameterDirection() || bare.SupportsDottedOwnership());
  // Both start as true so that a default which cleared them would show. Starting from false could
  // not tell clearing from leaving alone.
  bool valid = true, output = true;
  bare.TestAppendedParameter(U"output", valid, output);
  EXPECT_TRUE(valid && output) << "flags are left as they were";
  EXPECT_EQ(bare.BuildBlockCommentComment(U"x", U"##PD"), U"");
  EXPECT_EQ(bare.GetParameterDefault(U"int = 5", U"p"), U"");
  EXPECT_EQ(bare.GetParameterType(U"int = 5", U"p"), U"");
}

TEST(KestrineTest, ConstantsAndFlagsOfEachDialect) {
  const TSQL2000 tsql;
  const Firebird15 firebird;
  EXPECT_EQ(tsql.DefaultSeparator(), U"go");
  EXPECT_EQ(firebird.DefaultSeparator(), U";");
  EXPECT_EQ(tsql.ProcedureResultSetListName(), U"");
  EXPECT_EQ(firebird.ProcedureResultSetListName(), U"returns");
  // An empty pattern means the dialect has none, which is why the compile test below passes over
  // empty answers.
  EXPECT_EQ(firebird.SingleLineCommentPattern(), U"");
  // The position in the array is the only link to the expected values, so the order here and in
  // the two lists below must change together. TSQL2000 sets the first, fourth, sixth and seventh
  // flags, Firebird15 the second, third and sixth, and neither takes a direction in front of a
  // parameter.
  const auto flags = [](const IOptions& o) {
    return std::array<bool, 7>{o.RequiresLeadingParamAt(), o.RemoveSelfLinkedFunctions(),
                               o.AllowProcedureAsTableView(), o.AllowFunctionAsTableView(),
                               o.SupportsPrependedParameterDirection(), o.SupportsAppendedParameterDirection(),
                               o.SupportsDottedOwnership()};
  };
  EXPECT_EQ(flags(tsql), (std::array<bool, 7>{true, false, false, true, false, true, true}));
  EXPECT_EQ(flags(firebird), (std::array<bool, 7>{false, true, true, false, false, true, false}));
}

TEST(KestrineTest, EveryPatternCompiles) {
  const TSQL2000 tsql;
  const Firebird15 firebird;
  // The casts give both elements one type; without them the braced list of two different pointer
  // types could not be deduced.
  for (const IOptions* dialect : {static_cast<const IOptions*>(&tsql), static_cast<const IOptions*>(&firebird)}) {
    for (const auto& [name, member] : kPatterns) {
      const Text pattern = (dialect->*member)();
      if (pattern.empty()) continue;
      // The pattern is run as well as built, so an error raised at either moment is caught.
      // Whether it matches "x" does not matter here.
      EXPECT_NO_THROW(RegExp(pattern, true, true).Test(U"x")) << name;
    }
    // The content is placed inside the pattern as it stands, so it is tried both as a capturing
    // group and as plain text.
    for (const Text content : {U"(.*?)", U"@id"}) {
      EXPECT_NO_THROW(RegExp(dialect->BuildBlockCommentComment(content, U"##PD"), false, true).Test(U"x"));
    }
  }
}

// One row of a pattern table. The pattern member selects what is run, while the member text only
// labels a failure and may say more, such as "BatchPattern at the end".
struct Snippet {
  const char* member;
  PatternMember pattern;
  const char32_t* finds;
  const char32_t* missed;  // nullptr: no counter-example
};

// Most counter-examples lie close to the real thing, to pin where a pattern stops: "goto x" begins
// with go, "select 1 go" has go on a line with other code, and sp_addrolemember continues
// sp_addrole.
TEST(KestrineTest, TSQL2000PatternsFindTheirSnippets) {
  const Snippet snippets[] = {
      {"BatchPattern", &IOptions::BatchPattern, U"select 1\r\nGO\r\nselect 2", U"select 1\r\ngoto x\r\n"},
      {"BatchPattern at the end", &IOptions::BatchPattern, U"select 1\n  go  ", U"select 1 go"},
      {"RolePattern", &IOptions::RolePattern, U"EXEC sp_addrole 'readers'", U"exec sp_addrolemember 'r', 'u'"},
      {"SelectPattern", &IOptions::SelectPattern, U"  SELECT DISTINCT TOP 10 PERCENT WITH TIES a", U"x select a"},
      {"ConcatPattern", &IOptions::ConcatPattern, U"'abc' + 'def'", U"'abc' || 'def'"},
      {"CoreExecPattern", &IOptions::CoreExecPattern, U"begin execute dbo.p", U"begin executed"},
      {"DynamicSQLPattern", &IOptions::DynamicSQLPattern, U"EXEC (@sql)", U"exec dbo.p"},
      {"DynamicSQLPattern sp_executesql", &IOptions::DynamicSQLPattern, U"exec sp_executesql @stmt = @s", nullptr},
      {"DynamicSQLPattern return code", &IOptions::DynamicSQLPattern, U"exec @rc = sp_executesql @s", nullptr},
      {"EmbeddedSQLPattern", &IOptions::EmbeddedSQLPattern, U"exec sp_executesql @s", U"sp_executesql"},
      {"FunctionListPattern", &IOptions::FunctionListPattern, U"select dbo.fn_total(1)", U"select fn_total(1)"},
      {"FunctionListPattern brackets", &IOptions::FunctionListPattern, U"set @a = [dbo].[fn](1)", nullptr},
      {"FunctionBatchTest", &IOptions::FunctionBatchTest, U"ALTER FUNCTION dbo.f()", U"create procedure f"},
      {"DomainBatchTest", &IOptions::DomainBatchTest, U"exec sp_addtype id, 'int'", U"create domain id int"},
      {"SingleLineCommentPattern", &IOptions::SingleLineCommentPattern, U"select 1 -- one", U"select 1 - 2"},
      {"SingleLineCommentPattern at the start", &IOptions::SingleLineCommentPattern, U"-- one", nullptr},
  };
  const TSQL2000 tsql;
  for (const Snippet& s : snippets) {
    // The snippets mix spellings such as GO and go, so matching has to ignore letter case. A yes
    // or no is enough here, so the first flag stays false.
    const RegExp re((tsql.*s.pattern)(), false, true);
    // Test searches the whole text, so "begin execute dbo.p" counts although the match starts in
    // the middle. A pattern that must hold at the start has to say so itself: SelectPattern
    // accepts leading blanks but misses "x select a".
    EXPECT_TRUE(re.Test(s.finds)) << s.member;
    if (s.missed != nullptr) {
      EXPECT_FALSE(re.Test(s.missed)) << s.member;
    }
  }
}

// The first counter-example also shows that BatchPattern finds the SET TERM lines and not the
// plain ";" that DefaultSeparator answers: "x;" followed by SET TERMS must give no match.
TEST(KestrineTest, Firebird15PatternsFindTheirSnippets) {
  const Snippet snippets[] = {
      {"BatchPattern", &IOptions::BatchPattern, U"x;\nSET TERM !! ;\n", U"x;\nSET TERMS\n"},
      {"BatchPattern back", &IOptions::BatchPattern, U"end !!\nSET TERM ; !!", nullptr},
      {"BatchPattern one character", &IOptions::BatchPattern, U"\r\nset term ^ ;\r\n", nullptr},
      {"RolePattern", &IOptions::RolePattern, U"CREATE ROLE readers;", U"create rolex"},
      {"SelectPattern", &IOptions::SelectPattern, U"select first 10 skip 5 distinct a", U"(select a)"},
      {"ConcatPattern", &IOptions::ConcatPattern, U"'abc' || 'def'", U"'abc' + 'def'"},
      {"CoreExecPattern", &IOptions::CoreExecPattern, U"EXECUTE PROCEDURE p", U"exec p"},
      {"CoreExecPattern statement", &IOptions::CoreExecPattern, U"execute statement :s", nullptr},
      {"DynamicSQLPattern", &IOptions::DynamicSQLPattern, U"execute statement :s", U"execute procedure p"},
      {"EmbeddedSQLPattern", &IOptions::EmbeddedSQLPattern, U"EXECUTE  STATEMENT 'x'", U"execute procedure p"},
      {"FunctionListPattern", &IOptions::FunctionListPattern, U"upper (name)", U"a + b"},
      {"FunctionBatchTest", &IOptions::FunctionBatchTest, U"DECLARE EXTERNAL FUNCTION lower", U"declare function"},
      {"DomainBatchTest", &IOptions::DomainBatchTest, U"CREATE DOMAIN empno AS SMALLINT", U"create domains"},
  };
  const Firebird15 firebird;
  for (const Snippet& s : snippets) {
    const RegExp re((firebird.*s.pattern)(), false, true);
    EXPECT_TRUE(re.Test(s.finds)) << s.member;
    if (s.missed != nullptr) {
      EXPECT_FALSE(re.Test(s.missed)) << s.member;
    }
  }
}

// The terminator lands in one of two groups, depending on whether the SET TERM line is followed by
// a line break or ends the text. Code that reads the new terminator has to look at both and take
// the one that is not empty.
TEST(KestrineTest, FirebirdBatchPatternCapturesTheNewTerminator) {
  const RegExp re(Firebird15().BatchPattern(), true, true);
  const auto matches = re.Execute(U"a;\nSET TERM !! ;\nb !!\nSET TERM ; !!");
  // A fatal check, because the lines below index both matches.
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].SubMatches[0], U"!!");
  // The last line ends the text: the second alternative holds the group.
  EXPECT_EQ(matches[1].SubMatches[0], U"");
  EXPECT_EQ(matches[1].SubMatches[1], U";");
}

// In both dialects the first group is the content, so a caller can read it without knowing the
// dialect; the "--" group of TSQL2000 comes second. The lazy content grows only until the end tag
// fits, and the blanks on either side go to the \s parts, which leaves "@id ^^ the key".
TEST(KestrineTest, BlockCommentPatternsFindATagAfterALineComment) {
  const Text tsql = TSQL2000().BuildBlockCommentComment(U"(.*?)", U"##PD");
  const Text firebird = Firebird15().BuildBlockCommentComment(U"(.*?)", U"##PD");
  EXPECT_EQ(tsql, UR"(##PD_BEGIN\s+(.*?)(--)?\s*##PD_END\b)");
  EXPECT_EQ(firebird, UR"(##PD_BEGIN\s+(.*?)\s*##PD_END\b)");
  const Text comment = U"-- ##PD_BEGIN @id ^^ the key ##PD_END";
  for (const Text& pattern : {tsql, firebird}) {
    const auto matches = RegExp(pattern, false, true).Execute(comment);
    ASSERT_EQ(matches.size(), 1u) << platform::ToUtf8(pattern);
    EXPECT_EQ(matches[0].SubMatches[0], U"@id ^^ the key");
  }
  // The end tag on a line of its own, or right after a line comment's "--".
  EXPECT_TRUE(RegExp(tsql, false, true).Test(U"/* ##PD_BEGIN @id the key\r\n   ##PD_END */"));
  // The optional group keeps the closing "--" out of the content: the first group ends after "key
  // " and the dashes go to the second.
  EXPECT_TRUE(RegExp(tsql, false, true).Test(U"-- ##PD_BEGIN @id the key --##PD_END"));
  EXPECT_TRUE(RegExp(firebird, false, true).Test(U"/* ##PD_BEGIN @id the key\n  ##PD_END */"));
  // The \b after END refuses this, since the D is followed by another letter.
  EXPECT_FALSE(RegExp(tsql, false, true).Test(U"##PD_BEGIN @id ##PD_ENDING"));
}

TEST(KestrineTest, AppendedDirectionWords) {
  struct Case {
    const IOptions* dialect;
    const char32_t* word;
    bool answer;
  };
  const TSQL2000 tsql;
  const Firebird15 firebird;
  // The two dialects accept opposite words: TSQL2000 takes output but not out, Firebird15 takes
  // out but not output. Case is ignored, and TSQL2000 also accepts blanks around the word.
  const Case cases[] = {
      {&tsql, U"OUTPUT", true},   {&tsql, U"output", true},  {&tsql, U" Output ", true}, {&tsql, U"out", false},
      {&tsql, U"outputs", false}, {&firebird, U"output", false}, {&firebird, U"OUT", true}, {&firebird, U"", false},
  };
  for (const Case& c : cases) {
    // The flags start as the opposite of the expected answer, so a call that leaves either of them
    // alone fails. For "out" under TSQL2000 both start true and must come back false.
    bool valid = !c.answer, output = !c.answer;
    c.dialect->TestAppendedParameter(c.word, valid, output);
    EXPECT_EQ(valid, c.answer) << platform::ToUtf8(c.word);
    EXPECT_EQ(output, c.answer) << platform::ToUtf8(c.word);
    // Neither dialect supports a direction in front, so both flags must be cleared for every word,
    // unlike in the bare interface, which leaves them as they were.
    valid = output = true;
    c.dialect->TestPrependParameter(c.word, valid, output);
    EXPECT_FALSE(valid || output);
  }
}

// The type is what stands before the first "=", without the blank next to it, so "int = 5 = 6"
// gives "int". A text without "=" comes back unchanged, outer blanks included.
TEST(KestrineTest, ParameterTypeAndDefault) {
  const TSQL2000 tsql;
  EXPECT_EQ(tsql.GetParameterType(U"int = 5", U"p"), U"int");
  EXPECT_EQ(tsql.GetParameterType(U" varchar(10) ", U"p"), U" varchar(10) ");
  EXPECT_EQ(tsql.GetParameterType(U"int = 5 = 6", U"p"), U"int");
  EXPECT_EQ(tsql.GetParameterDefault(U"varchar(10) = ''", U"p"), U"''");
  EXPECT_EQ(tsql.GetParameterDefault(U"int = NULL", U"p"), U"NULL");
  // A direction word after the default is not part of it, while a blank inside quotes is: "'a b'
  // OUTPUT" gives "'a b'".
  EXPECT_EQ(tsql.GetParameterDefault(U"int = 5 output", U"p"), U"5");
  EXPECT_EQ(tsql.GetParameterDefault(U"varchar(10) = 'a b' OUTPUT", U"p"), U"'a b'");
  // A missing default and an "=" with nothing after it both answer empty. A default of the empty
  // string stays distinct, because its two quotes are returned.
  EXPECT_EQ(tsql.GetParameterDefault(U"int", U"p"), U"");
  EXPECT_EQ(tsql.GetParameterDefault(U"int =", U"p"), U"");
  const Firebird15 firebird;
  EXPECT_EQ(firebird.GetParameterType(U"int = 5", U"p"), U"");
  EXPECT_EQ(firebird.GetParameterDefault(U"int = 5", U"p"), U"");
}

// No value is checked, only that the calls come back. The nested brackets may end in an
// EngineError that names the method, while the unclosed quote is read outside the try block and
// must not throw at all.
TEST(KestrineTest, HostileParameterTextsDoNotCrash) {
  const TSQL2000 tsql;
  const Text deep = U"int = " + Text(100000, U'(');
  try {
    (void)tsql.GetParameterDefault(deep, U"p");
  } catch (const platform::EngineError& error) {
    EXPECT_NE(error.Description().find(U"TSQL2000::GetParameterDefault::"), Text::npos);
  }
  (void)tsql.GetParameterDefault(U"int = '" + Text(100000, U'x'), U"p");
}

// A missing corpus folder skips the test, but a file missing from a folder that exists fails it.
// The counts are exact, so a false match is caught as well as a missed separator, and they hold
// only for these very files.
TEST(KestrineTest, BatchPatternsFindEverySeparatorOfTheCorpus) {
  const fs::path corpus = fendrake::testing::CorpusFolder();
  if (!fs::is_directory(corpus)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(corpus);
  struct Case {
    const char* file;
    const IOptions* dialect;
    size_t separators;
  };
  const TSQL2000 tsql;
  const Firebird15 firebird;
  const Case cases[] = {
      {"tsql2000/pubs/instpubs.sql", &tsql, 75},
      {"tsql2000/northwind/instnwnd.sql", &tsql, 403},
      {"tsql2005/adventureworks/instawdb.sql", &tsql, 434},
      {"firebird/employee/employee.sql", &firebird, 10},
  };
  for (const Case& c : cases) {
    const auto text = platform::ReadTextFile(corpus / c.file);
    ASSERT_TRUE(text.has_value()) << c.file;
    EXPECT_EQ(CountMatches(c.dialect->BatchPattern(), *text), c.separators) << c.file;
  }
}

}  // namespace
}  // namespace kestrine
