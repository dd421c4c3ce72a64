#include <gtest/gtest.h>

#include "engine/support/DefinitionLines.h"
#include "engine/support/Placeholders.h"

using namespace fendrake;
using platform::Text;

// Each local object is found on the line that defines it, not on a line
// that only mentions it (before or after), nor inside comments and
// literals; names compare without case, brackets or quotes.
TEST(DefinitionLinesTest, EachLocalObjectIsFoundWhereItIsDefined) {
  const Text source =
      U" \r\n"                                                    // 1
      U"CREATE PROCEDURE dbo.load AS\r\n"                         // 2
      U"-- #early is filled below; WITH early AS ( in a comment\r\n"  // 3
      U"/* CREATE TABLE #early /* nested */ still a comment\r\n"  // 4
      U"   INTO #early */ SELECT 'CREATE TABLE #early' AS x\r\n"  // 5
      U"SELECT * FROM #early\r\n"                                 // 6
      U"CREATE TABLE #early (id int)\r\n"                         // 7
      U"DECLARE @n int, @rows TABLE (id int)\r\n"                 // 8
      U"DECLARE @t AS TABLE (id int)\r\n"                         // 9
      U"SELECT id INTO #copy FROM #early\r\n"                     // 10
      U";WITH [Totals Of Day] (d, n) AS (SELECT 1, 2),\r\n"       // 11
      U"  second\r\n"                                             // 12
      U"  AS (SELECT d FROM [totals of day]), \"third\" AS (SELECT 1)\r\n"  // 13
      U"SELECT * FROM second\n"                                   // 14
      U"EXEC ('x') ; SELECT orphan FROM t";                       // 15
  const DefinitionLines lines(source);
  const struct {
    const char32_t* name;
    size_t line;
  } cases[] = {
      {U"#early", 7},         {U"#EARLY", 7},   {U"@rows", 8},  {U"@t", 9},     {U"#copy", 10},
      {U"Totals Of Day", 11}, {U"[totals of day]", 11},         {U"second", 12}, {U"third", 13},
      {U"orphan", 15},  // mentioned only: where it first stands
      {U"missing", 0},  {U"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lines.LineOf(c.name), c.line) << platform::ToUtf8(c.name);
}

// Masked quotes and comment markers (as the analysis leaves them in a
// kept source) are read as the characters they stand for; an unclosed
// comment or literal runs to the end without harm.
TEST(DefinitionLinesTest, MaskedAndUnclosedTextIsReadSafely) {
  Text masked = U"SELECT 'it";
  masked += kCode5;  // a masked quote inside the literal
  masked += U"s' AS a\nCREATE TABLE #t (a int)\n/* open";
  EXPECT_EQ(DefinitionLines(masked).LineOf(U"#t"), 2u);
  EXPECT_EQ(DefinitionLines(U"SELECT 'open\nCREATE TABLE #t (a int)").LineOf(U"#t"), 0u);
  EXPECT_EQ(DefinitionLines(U"").LineOf(U"#t"), 0u);
}
