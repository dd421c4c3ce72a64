#include "engine/support/Batches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineLogCapture.h"
#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

using platform::T;
using platform::ToUtf8;

std::vector<std::string> Pieces(const Batches& batches) {
  std::vector<std::string> pieces;
  for (const BatchPtr& batch : batches.Items()) pieces.push_back(ToUtf8(batch->SQL));
  return pieces;
}

std::vector<std::string> SplitIn(int32_t dialect, const std::string& text) {
  SetEngineDialect(dialect);
  Batches batches;
  batches.Split(T(text), T("test.sql"));
  SetEngineDialect(kDialectSqlServer2000);
  return Pieces(batches);
}

class RecordingEvents : public BatchesEvents {
 public:
  void Status(const Text& text) override { seen.push_back(ToUtf8(text)); }
  std::vector<std::string> seen;
};

class BatchesTest : public testing::EngineLogCapture {};

using Strings = std::vector<std::string>;

struct SplitCase {
  const char* what;
  std::string text;
  Strings expected;
};

TEST_F(BatchesTest, GoLinesCutTheText) {
  const std::vector<SplitCase> cases = {
      {"every piece starts with the character that ended the GO line, the last one too",
       " \r\nA\r\nGO -- c\r\nB\r\nGO -- d\r\nC\r\n",
       {" \r\nA\r\n", "-- c\r\nB\r\n", "-- d\r\nC\r\n"}},
      {"GO lines inside comments do not cut, and do not merge the pieces around the next real GO",
       " \r\nA\r\nGO\r\n/* o1\r\nGO\r\n*/\r\nB\r\nGO\r\n/* o2\r\nGO\r\n*/\r\nC\r\nGO\r\n",
       {" \r\nA\r\n", "\r\n/* o1\r\nGO\r\n*/\r\nB\r\n", "\r\n/* o2\r\nGO\r\n*/\r\nC\r\n"}},
      {"GO on the last line without a line break", " \r\nselect 1\r\nGO", {" \r\nselect 1\r\n"}},
      {"no separator: one batch", " \r\nselect 1\r\n", {" \r\nselect 1\r\n"}},
      {"blank-only pieces are not batches", " \r\nGO\r\nA\r\nGO\r\n  \r\nGO\r\n", {"\r\nA\r\n"}},
      {"case and blanks around GO", " \r\nA\n  go  \nB", {" \r\nA\n", "\nB"}},
      {"bare line feeds, two GO lines in a row", " \nA\nGO\nGO\nB\n", {" \nA\n", "\nB\n"}},
      {"GOTO and GO inside a word are no separators", " \r\nGOTO x\r\nlabel: GO\r\n", {" \r\nGOTO x\r\nlabel: GO\r\n"}},
      {"a comment opening before and closing after a GO line keeps it in the batch",
       " \r\nA /* x\r\nGO\r\ny */ B\r\nGO\r\nC",
       {" \r\nA /* x\r\nGO\r\ny */ B\r\n", "\r\nC"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitIn(kDialectSqlServer2000, c.text), c.expected) << c.what;
  }
  // SQL Anywhere, SQL Server 2005 and the unset dialect 0 use GO lines too.
  for (int32_t dialect : {0, kDialectSqlAnywhere, kDialectSqlServer2005}) {
    EXPECT_EQ(SplitIn(dialect, cases[0].text), cases[0].expected) << "dialect " << dialect;
  }
}

TEST_F(BatchesTest, AnUnclosedCommentSwallowsTheGoLinesAfterItAndSaysSo) {
  EXPECT_EQ(SplitIn(kDialectSqlServer2000, " \r\nA\r\nGO\r\n/* open\r\nGO\r\nB\r\nGO\r\n"),
            (Strings{" \r\nA\r\n", "\r\n/* open\r\nGO\r\nB\r\nGO\r\n"}));
  EXPECT_NE(LogText().find("IsValidBatchSQL has found an opening element, but no closing element."), std::string::npos);
  EXPECT_NE(LogText().find("Block [2] is not valid SQL, skipping"), std::string::npos);
}

TEST_F(BatchesTest, ATextWhoseOnlySeparatorsAreCommentedOutIsOneBatch) {
  EXPECT_EQ(SplitIn(kDialectSqlServer2000, " \r\nA\r\n/*\r\nGO\r\n*/\r\nB"), (Strings{" \r\nA\r\n/*\r\nGO\r\n*/\r\nB"}));
  EXPECT_NE(LogText().find("Split: We have no more sections to work with. No sections contain SQL in file [test.sql]."
                           "  Entire file will be considered a batch."),
            std::string::npos);
}

TEST_F(BatchesTest, AnUnknownDialectGivesNoBatchesAndOneLogLine) {
  EXPECT_TRUE(SplitIn(5, " \r\nA\r\nGO\r\nB").empty());
  EXPECT_EQ(LogLineCount(), 1u);
  EXPECT_NE(LogText().find("No matching batch pattern could be located, so the file will not be process.  The dialect is 5"),
            std::string::npos);
}

TEST_F(BatchesTest, FirebirdCutsStatementsAtTheTerminatorInForce) {
  const std::string script =
      " \r\ncreate table t (a int);\r\n"
      "SET TERM ^ ;\r\n"
      "create procedure p as begin\r\n  insert into t values (1);\r\nend^\r\n"
      "SET TERM ; ^\r\n"
      "insert into t values (';');\r\n"
      "-- a comment; with a terminator\r\n"
      "commit;\r\n";
  EXPECT_EQ(SplitIn(kDialectFirebird, script),
            (Strings{" \r\ncreate table t (a int)",
                     "\r\ncreate procedure p as begin\r\n  insert into t values (1);\r\nend",
                     "\r\ninsert into t values (';')",
                     "\r\n-- a comment; with a terminator\r\ncommit"}));
}

TEST_F(BatchesTest, FirebirdStatementsEdgeCases) {
  const std::vector<SplitCase> cases = {
      {"the last statement starts right after the terminator", " \r\na;b", {" \r\na", "b"}},
      {"a line comment ends at its line and stops no later cut",
       " \r\n-- note\r\na;\r\nb; -- c;\r\nd;", {" \r\n-- note\r\na", "\r\nb", " -- c;\r\nd"}},
      {"terminators inside block comments and quoted names", " \r\na /* ; */ \"x;y\";b", {" \r\na /* ; */ \"x;y\"", "b"}},
      {"a doubled quote stays inside its literal", " \r\nx = 'it''s; fine';y", {" \r\nx = 'it''s; fine'", "y"}},
      {"an empty statement is dropped", " \r\na;;b;", {" \r\na", "b"}},
      {"two-character terminator", " \r\nSET TERM !! ;\r\np1 end!!\r\np2 end!!\r\nSET TERM ; !!\r\nx;",
       {"\r\np1 end", "\r\np2 end", "\r\nx"}},
      {"a commented-out SET TERM changes nothing", " \r\na;\r\n/*\r\nSET TERM ^ ;\r\n*/\r\nb;c;",
       {" \r\na", "\r\n/*\r\nSET TERM ^ ;\r\n*/\r\nb", "c"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitIn(kDialectFirebird, c.text), c.expected) << c.what;
  }
}

TEST_F(BatchesTest, FirebirdSetTermLinesInsideTextChangeNothing) {
  // The procedure after the text is cut at "^" only when the SET TERM line
  // before it is code.
  const std::string procedure = "\nSET TERM ^ ;\ncreate procedure p as begin x; end^\nSET TERM ; ^\ny;";
  const Strings cutProcedure = {"\ncreate procedure p as begin x; end", "\ny"};
  auto with = [&](const std::string& first, Strings expected) {
    expected.insert(expected.end(), cutProcedure.begin(), cutProcedure.end());
    return SplitCase{nullptr, " \n" + first + procedure, expected};
  };
  struct Case {
    const char* what;
    SplitCase split;
  };
  const std::vector<Case> cases = {
      {"a single-quoted literal showing an example script",
       with("comment on procedure p is 'Example:\nset term ^ ;\ncreate procedure q as begin suspend; end^\n"
            "set term ; ^\ndone';",
            {" \ncomment on procedure p is 'Example:\nset term ^ ;\ncreate procedure q as begin suspend; end^\n"
             "set term ; ^\ndone'"})},
      {"a literal with a doubled quote",
       with("a = 'it''s\nset term ^ ;\n';", {" \na = 'it''s\nset term ^ ;\n'"})},
      {"a literal in Q'{...}' quotes, whose quote within is not doubled",
       with("a = q'{it's\nset term ^ ;\n}';", {" \na = q'{it's\nset term ^ ;\n}'"})},
      {"a quoted name", with("a = \"b\nset term ^ ;\n\";", {" \na = \"b\nset term ^ ;\n\""})},
      {"a block comment", with("a;\n/*\nset term ^ ;\n*/", {" \na", "\n/*\nset term ^ ;\n*/\n"})},
      {"a line comment", with("a; -- set term ^ ;", {" \na", " -- set term ^ ;\n"})},
      {"a line comment on the line before a real SET TERM line",
       with("a; -- it's the end", {" \na", " -- it's the end\n"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitIn(kDialectFirebird, c.split.text), c.split.expected) << c.what;
  }
}

TEST_F(BatchesTest, SetTermTerminatorsAreLiteralText) {
  for (const std::string term : {"|", "||", "\\", "$", ".*"}) {
    const std::string script = " \r\nSET TERM " + term + " ;\r\np1" + term + "\r\np2" + term + "\r\nSET TERM ; " + term +
                               "\r\nx;";
    EXPECT_EQ(SplitIn(kDialectFirebird, script), (Strings{"\r\np1", "\r\np2", "\r\nx"})) << term;
  }
}

TEST_F(BatchesTest, StatementModeIsFixedWhenTheListIsCreated) {
  SetEngineDialect(kDialectFirebird);
  Batches batches;
  SetEngineDialect(kDialectSqlServer2000);
  EXPECT_TRUE(batches.StatementMode());
  EXPECT_FALSE(Batches().StatementMode());
}

TEST_F(BatchesTest, CollectionMembers) {
  Batches batches;
  batches.Split(T(" \r\nA\r\nGO\r\nB\r\nGO\r\nC"), T("f.sql"));
  ASSERT_EQ(batches.Count(), 3);
  EXPECT_EQ(batches.Item(T(" 1 "))->SQL, T("\r\nB\r\n"));
  EXPECT_EQ(batches.Item(T("1"))->Key, T("1"));
  EXPECT_TRUE(batches.Exists(T("2")));
  EXPECT_FALSE(batches.Exists(T("3")));
  EXPECT_TRUE(batches.Item(T("7"))->SQL.empty());
  EXPECT_EQ(batches.Count(), 3);
  EXPECT_EQ(batches.Join(), T(" \r\nA\r\n\r\nB\r\n\r\nC"));
  EXPECT_EQ(batches.SourceText(), T(" \r\nA\r\nGO\r\nB\r\nGO\r\nC"));
  batches.Remove(T("1"));
  EXPECT_EQ(batches.Count(), 2);
  EXPECT_EQ(batches.Item(T("2"))->SQL, T("\r\nC"));
  // Taken, the batches leave the list and its index.
  const std::vector<BatchPtr> taken = batches.TakeItems();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0]->Key, T("0"));
  EXPECT_EQ(taken[1]->SQL, T("\r\nC"));
  EXPECT_EQ(batches.Count(), 0);
  EXPECT_FALSE(batches.Exists(T("2")));
  // The file's text goes with them: the taken batches alone hold it.
  EXPECT_TRUE(batches.SourceText().empty());
  EXPECT_EQ(taken[1]->Source.use_count(), 2);
  batches.Split(T(""), T("f.sql"));
  EXPECT_EQ(batches.Count(), 0);
}

// A split of a view copies the text; a split of a moved text keeps it: both
// give the same pieces and the same source text.
TEST_F(BatchesTest, OwnedAndViewedTextsSplitAlike) {
  const Text script = T(" \r\nA\r\nGO\r\n/* GO\r\n */ B\r\nGO\r\nC");
  Batches viewed;
  viewed.Split(TextView(script), T("f.sql"));
  Batches owned;
  owned.Split(Text(script), T("f.sql"));
  EXPECT_EQ(owned.SourceText(), script);
  EXPECT_EQ(viewed.SourceText(), script);
  ASSERT_EQ(owned.Count(), viewed.Count());
  EXPECT_EQ(owned.Count(), 3);
  for (int32_t i = 0; i < owned.Count(); ++i) {
    EXPECT_EQ(owned.Items()[i]->SQL, viewed.Items()[i]->SQL);
    EXPECT_EQ(owned.Items()[i]->Separator, viewed.Items()[i]->Separator);
  }
}

// The pieces view the file's one text: a batch taken from the list stays
// readable after the list splits another file or is gone, and the list
// holds no second copy of the text.
TEST_F(BatchesTest, BatchesOutliveTheirListAndShareItsText) {
  BatchPtr kept;
  {
    Batches batches;
    batches.Split(T(" \r\nselect 1\r\nGO\r\nselect 2"), T("f.sql"));
    ASSERT_EQ(batches.Count(), 2);
    kept = batches.Items()[1];
    const Text& source = batches.SourceText();
    EXPECT_GE(kept->SQL.data(), source.data());
    EXPECT_LE(kept->SQL.data() + kept->SQL.size(), source.data() + source.size());
    batches.Split(T(" \r\nselect 3"), T("g.sql"));
    EXPECT_EQ(batches.Items()[0]->SQL, T(" \r\nselect 3"));
  }
  EXPECT_EQ(kept->SQL, T("\r\nselect 2"));
}

TEST_F(BatchesTest, StatusReportsProgressAndClearsAfterLongFiles) {
  std::string script = " \r\n";
  for (int i = 0; i < 12; ++i) script += "select " + std::to_string(i) + "\r\nGO\r\n";
  Batches batches;
  RecordingEvents events;
  batches.SetEvents(&events);
  batches.Split(T(script), T("f.sql"));
  EXPECT_EQ(batches.Count(), 12);
  EXPECT_EQ(events.seen, (Strings{"Validating batches ... (0 of 11)", "Validating batches ... (10 of 11)", ""}));
}

}  // namespace
}  // namespace fendrake
