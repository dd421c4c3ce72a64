/*
 * Checks how raised errors are pulled out of procedure source text and how error entries are
 * keyed, linked and copied. Source goes through ParseDetails, which follows the engine dialect
 * currently set: RAISERROR for SQL Server, EXCEPTION statements for Firebird. The tests then look
 * at the resulting entries in order, including what must not be taken for a raise. The last tests
 * skip parsing and add entries directly, to check page numbers, links and the sharing of usage
 * lists.
 */
#include "engine/model/ErrorDetails.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

using platform::T;

struct Raised {
  int32_t id;
  const char* text;
  const char* severity;
  const char* state;
};

// The dialect is global state that the parser reads, so it is set before parsing and put back to
// SQL Server 2000 afterwards. Without that, a Firebird case would change how later tests parse.
std::vector<ErrorDetailPtr> Parse(const char* code, int32_t dialect = kDialectSqlServer2000) {
  SetEngineDialect(dialect);
  ErrorDetails errors;
  errors.ParseDetails(T("dbo.p"), T(code));
  SetEngineDialect(kDialectSqlServer2000);
  return errors.Members();
}

TEST(ErrorDetails, RaiserrorForms) {
  // A raise by text gets the number 50000, and a raise by number has empty text. The form without
  // parentheses carries no severity or state and gets 16 and 1. Doubled quotes inside a literal
  // become one. A plus sign within a literal is ordinary text, whereas an expression with a
  // variable is kept as source, as in 'a+b' + @x.
  struct Case {
    const char* code;
    Raised expected;
  } cases[] = {
      {"RAISERROR('Customer not found', 16, 1)", {50000, "Customer not found", "16", "1"}},
      {"RAISERROR(50001, 10, 2)", {50001, "", "10", "2"}},
      {"raiserror 50002 'Bad thing'", {50002, "Bad thing", "16", "1"}},
      {"RAISERROR(N'Unicode text', 11, 3)", {50000, "Unicode text", "11", "3"}},
      {"RAISERROR('a+b', 16, 1)", {50000, "a+b", "16", "1"}},
      {"RAISERROR('It''s gone', 16, 1)", {50000, "It's gone", "16", "1"}},
      {"raiserror 50003 'Can''t'", {50003, "Can't", "16", "1"}},
      {"RAISERROR('a+b' + @x, 16, 1)", {50000, "'a+b' + @x", "16", "1"}},
      {"RAISERROR(@msg, 16, 1)", {50000, "@msg", "16", "1"}},
      {"RAISERROR ('Spaced' , 14 , 5);", {50000, "Spaced", "14", "5"}},
  };
  for (const auto& c : cases) {
    const auto errors = Parse(c.code);
    ASSERT_EQ(errors.size(), 1u) << c.code;
    const ErrorDetail& error = *errors[0];
    EXPECT_EQ(error.Id, c.expected.id) << c.code;
    EXPECT_EQ(error.Text, T(c.expected.text)) << c.code;
    EXPECT_EQ(error.Severity, T(c.expected.severity)) << c.code;
    EXPECT_EQ(error.State, T(c.expected.state)) << c.code;
    EXPECT_EQ(error.Name, T("")) << c.code;
    EXPECT_EQ(error.IndexKey, 0) << c.code;
  }
}

TEST(ErrorDetails, DistinctRaisesAreDistinctEntries) {
  const auto errors = Parse(
      "RAISERROR(50001, 16, 1)\nRAISERROR(50002, 16, 1)\nRAISERROR('x', 16, 1)\n"
      "RAISERROR('x', 10, 1)\nRAISERROR(50001, 16, 1)");
  // Five raises give four entries. The repeated 50001 replaces its first occurrence and moves to
  // the end, which leaves 50002 in front. The two raises of 'x' share number and text but differ
  // in severity, 16 against 10, so both stay.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0]->Id, 50002);
  EXPECT_EQ(errors[3]->Id, 50001);
}

TEST(ErrorDetails, FirebirdExceptions) {
  const auto errors = Parse(
      "begin\n  exception;\n  EXCEPTION my_error 'Detail';\n  exception other_error;\n"
      "  exception third 'a' || :v;\nend",
      kDialectFirebird);
  // Four statements give three entries, because a bare exception names nothing new and adds no
  // entry.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0]->Name, T("my_error"));
  EXPECT_EQ(errors[0]->Text, T("Detail"));
  EXPECT_EQ(errors[1]->Name, T("other_error"));
  EXPECT_EQ(errors[1]->Text, T(""));
  EXPECT_EQ(errors[2]->Name, T("third"));
  // Only raiserror is read outside Firebird.
  EXPECT_TRUE(Parse("EXCEPTION my_error 'Detail';").empty());
}

// Only an EXCEPTION statement raises: the word in a name holding "$", in a
// literal, in a handler or in a definition raises nothing.
TEST(ErrorDetails, FirebirdWordsThatRaiseNothing) {
  // An empty raised list means that the code must yield no entries at all.
  struct Case {
    const char* what;
    const char* code;
    std::vector<std::pair<const char*, const char*>> raised;  // name, text
  };
  const std::vector<Case> cases = {
      {"a system table and its column",
       "select count(*) from rdb$exceptions where rdb$exception_name = :n into c;", {}},
      {"longer names", "x = my_exception + exception1 + exceptions;", {}},
      {"the word in a literal", "msg = 'Unexpected exception during update'; y = 'exception when';", {}},
      {"the word in a quoted name", "select \"exception when\" from t;", {}},
      {"a handler", "when exception e_one, exception e_two do x = 1;", {}},
      {"definitions that dynamic SQL may bring",
       "create exception e1 'a'; alter exception e2 'b'; recreate exception e3 'c'; drop exception e4; "
       "comment on exception e5 is 'd';",
       {}},
      {"a raise whose text holds the word", "exception e_a 'an exception during load';",
       {{"e_a", "an exception during load"}}},
      {"a raise without text after a system table", "if (not exists(select 1 from rdb$exceptions)) then exception e_b;",
       {{"e_b", ""}}},
      {"raises in a handler's body", "when any do begin exception e_c 'x'; end when exception e_d do exception;",
       {{"e_c", "x"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const ErrorDetailPtr& error : Parse(c.code, kDialectFirebird)) {
      got.emplace_back(platform::ToUtf8(error->Name), platform::ToUtf8(error->Text));
    }
    // Turning the pairs into std::string makes the comparison look at characters; the const char*
    // members would be compared by address.
    const std::vector<std::pair<std::string, std::string>> expected(c.raised.begin(), c.raised.end());
    EXPECT_EQ(got, expected) << c.what;
  }
}

// Literals joined by the dialect's operator and nothing else make one
// message; a variable among them leaves the expression to the usual rule.
TEST(ErrorDetails, MessagesJoinedFromLiterals) {
  // Quotes are undone literal by literal before joining, so 'It''s ' || 'done' || '!' reads It's
  // done!. The operator belongs to the dialect: Firebird joins with ||, so 'a' + 'b' is not merged
  // there. When a variable keeps 'a' || :v || 'b' from being joined, the outermost quotes go and
  // the inner ones stay. The first case also shows that the word exception at the start of a later
  // literal does not begin a second raise.
  struct Case {
    int32_t dialect;
    const char* code;
    const char* text;
  };
  const Case cases[] = {
      {kDialectFirebird, "exception e 'x' || 'exception y';", "xexception y"},
      {kDialectFirebird, "exception e 'It''s ' ||\n  'done' || '!';", "It's done!"},
      {kDialectFirebird, "exception e 'a' || :v || 'b';", "a' || :v || 'b"},
      {kDialectFirebird, "exception e 'a' + 'b';", "a' + 'b"},
      {kDialectSqlServer2000, "RAISERROR('Customer ' + 'not found', 16, 1)", "Customer not found"},
      {kDialectSqlServer2000, "RAISERROR(N'It''s ' + N'gone', 16, 1)", "It's gone"},
      {kDialectSqlServer2000, "raiserror 50004 'Bad ' + 'thing'", "Bad thing"},
      {kDialectSqlServer2000, "RAISERROR('a' + 'b' + @x, 16, 1)", "a' + 'b' + @x"},
  };
  for (const Case& c : cases) {
    const auto errors = Parse(c.code, c.dialect);
    ASSERT_EQ(errors.size(), 1u) << c.code;
    EXPECT_EQ(errors[0]->Text, T(c.text)) << c.code;
  }
}

TEST(ErrorDetails, HostileCodeEndsQuietly) {
  // Calls that are cut off, nested without end or badly quoted. What the parser finds in them is
  // left open; it must simply come back without throwing.
  for (const char* code : {"RAISERROR", "RAISERROR(", "RAISERROR((((", "raiserror ''''", "RAISERROR(,,,)",
                           "RAISERROR('a' + 'b, 1, 1)", "RAISERROR('a' + ', 1, 1)", "RAISERROR('' + '' + ''')"}) {
    EXPECT_NO_THROW(Parse(code)) << code;
  }
  EXPECT_NO_THROW(Parse("exception", kDialectFirebird));
}

TEST(ErrorDetails, KeyedAddsAndLinks) {
  ErrorDetails messages;
  messages.Add(T("1"), true);
  messages.Add(T("2"), false);
  ErrorDetailPtr message = messages.Add(T("50001"), true);
  message->Name = T("50001");
  // Page numbers follow the position in the collection, not the count of entries with pages. The
  // second message has no page and keeps 0, yet the third still gets 3, giving 11_3.
  EXPECT_EQ(message->IndexKeyString(), T("11_3"));
  EXPECT_EQ(message->HTMLFileName(), T("11_3.html"));
  EXPECT_EQ(message->HRef(), T("<a class='clsLink' href=\"11_3.html\">50001</a>"));
  EXPECT_EQ(messages.Item(T("2"))->IndexKey, 0);

  ErrorDetail raised;
  raised.Id = 50000;
  // With no page number there is nothing to link to, so the result is plain text: the name if
  // there is one, otherwise the error number.
  EXPECT_EQ(raised.HRef(), T("50000"));
  raised.Name = T("my_error");
  EXPECT_EQ(raised.HRef(), T("my_error"));
  // Linked to its catalogue message, a raise without a name links by number.
  ErrorDetail linked;
  linked.Id = 50001;
  linked.IndexKey = 3;
  EXPECT_EQ(linked.HRef(), T("<a class='clsLink' href=\"11_3.html\">50001</a>"));
}

TEST(ErrorDetails, AddErrorSharesUsedIn) {
  ErrorDetails messages;
  ErrorDetailPtr message = messages.Add(T("50001"), true);
  message->Text = T("Text");
  message->UsedIn()->Add(T("dbo.p"), {});
  ErrorDetails reference;
  ErrorDetailPtr copy = reference.AddError(message);
  // The copy points at the same usage list, so a user recorded later through either entry shows in
  // both. Plain fields such as the text and the page number are carried over by value.
  EXPECT_EQ(copy->UsedIn(), message->UsedIn());
  EXPECT_EQ(copy->Text, T("Text"));
  EXPECT_EQ(copy->IndexKey, 1);
  EXPECT_TRUE(reference.Exists(T("50001")));
}

}  // namespace
}  // namespace fendrake
