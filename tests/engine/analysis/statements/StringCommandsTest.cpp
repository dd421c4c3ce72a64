/*
 * Keywords inside string literals must not be taken for commands: HideStringCommands swaps their
 * first letter for a placeholder, and UnmaskLetters puts the letters back. The tests mask a batch,
 * ask the batch predicates what it defines or drops, then unmask it and compare it with the
 * original. One character replaces one, so offsets in the batch stay valid throughout. The last
 * test masks the same texts a second way, with regular expressions, and compares both the batches
 * and the log lines.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "engine/analysis/batch/BatchTests.h"
#include "engine/analysis/statements/StringCommands.h"
#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/QuoteParityIndex.h"
#include "engine/support/RegExpObject.h"
#include "tests/engine/support/EngineLogCapture.h"

namespace fendrake {
namespace {

using platform::T;

class HideStringCommandsTest : public testing::EngineLogCapture {};

TEST_F(HideStringCommandsTest, KeywordsInsideLiteralsLoseTheirFirstLetter) {
  Text batch = T("select 'the create procedure section' as x");
  HideStringCommands(batch, T("f.sql"));
  // The outer select is code, so its first letter stays although the same word would be masked in
  // a literal.
  EXPECT_EQ(batch[0], U's');
  // Only the first letter changes, so "reate" can still be found and the placeholder stands just
  // before it.
  EXPECT_EQ(batch[batch.find(U"reate")- 1], kCode183);
  EXPECT_FALSE(IsProcedureBatch(batch));
  UnmaskLetters(batch);
  EXPECT_EQ(batch, T("select 'the create procedure section' as x"));
}

// «create or alter procedure» in a literal (an example that a COMMENT ON
// shows) defines nothing, nor does RECREATE.
TEST_F(HideStringCommandsTest, NoDefinitionIsReadFromALiteral) {
  for (const char* literal : {"create or alter procedure q as begin end", "alter procedure q as begin end",
                              "recreate procedure q as begin end", "ALTER VIEW v AS SELECT 1",
                              "Recreate Table t (a int)", "alter trigger t active"}) {
    const Text original = T("comment on procedure p is '") + T(literal) + T("'");
    Text batch = original;
    HideStringCommands(batch, T("f.sql"));
    EXPECT_FALSE(IsProcedureBatch(batch) || IsViewBatch(batch) || IsTableBatch(batch) || IsTriggerBatch(batch))
        << literal;
    // The placeholder carries the case of its letter, so "ALTER", "Recreate" and "alter" all come
    // back as written.
    UnmaskLetters(batch);
    EXPECT_EQ(batch, original);
  }
}

// A DROP or sp_rename in a literal (a description, a message) removes and
// renames nothing; a quoted name "sp_rename" is the procedure.
TEST_F(HideStringCommandsTest, NoDropOrRenameIsReadFromALiteral) {
  Text batch = T("comment on table t is 'Reload: drop table t first; exec sp_rename t, u'");
  const Text original = batch;
  HideStringCommands(batch, T("f.sql"));
  EXPECT_FALSE(IsDropBatch(batch));
  // The search fails because the s is masked, while "p_rename" is still in the text.
  EXPECT_EQ(batch.find(U"sp_rename"), Text::npos);
  UnmaskLetters(batch);
  EXPECT_EQ(batch, original);
  batch = T("exec \"sp_rename\" 't', 'u'");
  HideStringCommands(batch, T("f.sql"));
  EXPECT_EQ(batch, T("exec \"sp_rename\" 't', 'u'"));
}

TEST_F(HideStringCommandsTest, LetterCaseDecidesThePlaceholder) {
  Text batch = T("exec ('CREATE PROCEDURE p AS SELECT 1 BEGIN END')");
  // The mask is raised only around the call, so that the log lines read below are written, and is
  // set back to 0 at once.
  SetLogMask(2);
  HideStringCommands(batch, T("f.sql"));
  SetLogMask(0);
  EXPECT_EQ(batch[0], U'e');  // outside the literal
  // A capital C gives kCode181 where the small c of the first test gives kCode183; without two
  // codes unmasking could not restore the case.
  EXPECT_NE(batch.find(Text(1, kCode181) + T("REATE")), Text::npos);
  EXPECT_NE(batch.find(Text(1, kCode182) + T("ELECT")), Text::npos);
  EXPECT_NE(batch.find(Text(1, kCode197) + T("EGIN")), Text::npos);
  EXPECT_NE(batch.find(Text(1, kCode195) + T("ND")), Text::npos);
  const std::string log = LogText();
  // The offset counts from zero: "exec ('" takes positions 0 to 6, so the C is at 7. The log names
  // this keyword in small letters although the batch has CREATE, whereas BEGIN below keeps its
  // case.
  EXPECT_NE(log.find("Located potential dynamic create at batch offset of [7] in file [f.sql]."), std::string::npos);
  EXPECT_NE(log.find("Located potential dynamic BEGIN at batch offset of ["), std::string::npos);
}

// The literal 'x' holds no keyword, and create, if, begin, select and end all stand outside it, so
// nothing may change.
TEST_F(HideStringCommandsTest, CodeOutsideLiteralsIsUntouched) {
  const Text original = T("create procedure p as if 1=1 begin select 'x' end");
  Text batch = original;
  HideStringCommands(batch, T("f.sql"));
  EXPECT_EQ(batch, original);
}

// The masking as one regular-expression search per keyword group over the
// whole batch, each match tested for lying in a literal: the word walk must
// mask the same letters and log the same lines in the same order.
struct PatternMasking {
  Text Batch;
  std::vector<Text> Lines;
};

// Builds the expected result. The groups run one after another, so the lines come out by keyword
// group first and by position within a group second; the order of kPatterns is therefore part of
// what is compared.
PatternMasking MaskedByPatterns(Text batch) {
  static const std::u32string_view kPatterns[] = {
      U"\\bcreate\\b|\\balter\\b|\\brecreate\\b", U"\\bselect\\b", U"\\bupdate\\b", U"\\binsert\\b|\\bif\\b",
      U"\\bdelete\\b|\\bdeny\\b", U"\\bgrant\\b", U"\\bexec(ute)?\\b|\\bend\\b", U"\\bbegin\\b",
      U"\\bloop\\b", U"\\braiserror\\b", U"\\bdrop\\b|\\bsp_rename\\b"};
  PatternMasking out;
  // The quotes are indexed once, before any letter changes. That stays right for all groups, since
  // masking moves no character and touches no quote.
  const QuoteParityIndex quotes(batch);
  for (size_t p = 0; p < std::size(kPatterns); ++p) {
    for (const RegExpMatch& match : ExecutePattern(kPatterns[p], batch)) {
      if (!quotes.InString(match.FirstIndex)) continue;
      // «"sp_rename"» is a quoted name.
      if (platform::EqualsNoCase(match.Value, U"sp_rename") && quotes.SingleQuotesBefore(match.FirstIndex) % 2 == 0) {
        // Two single quotes before the word, as in the last batch below, mean that the literal is
        // closed and only double quotes surround it. An odd count means a real literal, and the
        // word is masked.
        continue;
      }
      batch[match.FirstIndex] = LetterPlaceholder(batch[match.FirstIndex]);
      // The first three groups (create, alter and recreate; select; update) are logged in small
      // letters, the later ones as the batch writes them: "UPDATE" becomes "update", but "IF"
      // stays "IF".
      out.Lines.push_back(T("Located potential dynamic ") + (p < 3 ? platform::LowerAscii(match.Value) : match.Value) +
                          T(" at batch offset of [") + platform::ToText(static_cast<long long>(match.FirstIndex)) +
                          T("] in file [f.sql]."));
    }
  }
  out.Batch = std::move(batch);
  return out;
}

TEST_F(HideStringCommandsTest, TheWordWalkMasksWhatTheKeywordPatternsMatch) {
  // Each text aims at a boundary where a walk over words could differ from \b in a pattern:
  // underscores and digits join a word, while quotes, placeholders and the accented letter end it.
  const char32_t* const batches[] = {
      U"exec ('Select * from t; UPDATE t set a = 1; Insert t values (1); IF 1=1 delete t; deny x; grant y')",
      U"exec('exec sp_x; execute sp_y; executes; exe; end; ends; begin; loop; RaisError(1,2,3)')",
      U"select 'selected _select select1 1select endif ifx create_x xcreate'",    // longer words
      U"select '\uE005select\uE006end' + 'a\u00E9create\u00E9b'",              // placeholders and é divide words
      U"select \"create\" , 'it''s an update' , \"a 'b\" select 'c' grant",      // doubled and mixed quotes
      U"'create'select'select'",                                                 // a keyword right at the quotes
      U"select 'open literal never closed create table t",                       // no closing quote
      U"create procedure p as select 'if' \"begin\" 'end' raiserror",
      U"comment on procedure p is 'create or alter procedure q; Alter x; recreate table t; altered'",
      U"print 'Drop table t; drop; dropped; sp_rename x; SP_RENAME; sp_renamed' exec \"sp_rename\" 'a', 'b'",
  };
  for (const char32_t* text : batches) {
    // The log gathers over the whole test, so without this the lines of earlier batches would be
    // counted for this one.
    ClearLog();
    Text batch = text;
    SetLogMask(2);
    HideStringCommands(batch, T("f.sql"));
    SetLogMask(0);
    // The reference starts from the untouched text, not from the batch that was just masked, in
    // which the keywords are already hidden.
    const PatternMasking expected = MaskedByPatterns(text);
    EXPECT_EQ(batch, expected.Batch) << platform::ToUtf8(text);
    std::vector<Text> lines;
    for (const Text& line : LogLines()) {
      const size_t at = line.find(U"Located potential dynamic ");
      // Whatever the log puts before the message is cut off, and lines about other things are
      // passed over, so only wording, offsets and order are compared.
      if (at != Text::npos) lines.push_back(line.substr(at));
    }
    EXPECT_EQ(lines, expected.Lines) << platform::ToUtf8(text);
  }
}

}  // namespace
}  // namespace fendrake
