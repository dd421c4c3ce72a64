// Hostile text through every scanner: no failure, no hang, and the results
// that promise to be leading parts of their input are.
#include <gtest/gtest.h>

#include <random>

#include "EngineLogCapture.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/BracketLocations.h"
#include "engine/support/DefinitionTests.h"
#include "engine/support/Expressions.h"
#include "engine/support/Masking.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ParameterItems.h"
#include "engine/support/Placeholders.h"
#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/Words.h"

using namespace fendrake;
using platform::Text;
using platform::TextView;

class ScannersRobustnessTest : public fendrake::testing::EngineLogCapture {};

namespace {

// Pieces that steer the scanners into every branch.
const TextView kPieces[] = {U" ",   U"  ",   U"\r\n", U"'",     U"''",    U"\"",    U"[",    U"]",    U"(",
                            U")",   U".",    U",",    U";",     U"=",     U"*=",    U"+",    U"-",    U"--",
                            U"/*",  U"*/",   U"|",    U"||",    U"^",     U"~",     U"::",   U"N'",   U"+@",
                            U"case", U"end", U"begin", U"select", U"if",  U"with",  U"encryption", U"as", U"x",
                            U"@a",  U"dbo",  U"#t",   U"\u00C0", U"\uE005"};

Text RandomText(std::mt19937& random, size_t pieces) {
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  Text text;
  for (size_t i = 0; i < pieces; ++i) text += kPieces[pick(random)];
  return text;
}

bool IsLeadingPart(TextView part, TextView text) { return text.substr(0, part.size()) == part; }

}  // namespace

TEST_F(ScannersRobustnessTest, RandomTextNeverFailsAndKeepsLeadingParts) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 3000; ++round) {
    const Text text = RandomText(random, 1 + round % 40);
    const std::string shown = platform::ToUtf8(text);
    const auto scanAll = [&] {
      EXPECT_TRUE(IsLeadingPart(GetExpression(text, U"o"), text)) << shown;
      EXPECT_TRUE(IsLeadingPart(GetParameter(text, U"o"), text)) << shown;
      Text span;
      GetIdentifer(text, span, U"o");
      EXPECT_TRUE(IsLeadingPart(span, text)) << shown;
      GetSoloWord(text, true, U"o");
      GetStartPhrase(text, U"o");
      GetEndPhrase(text, U"o");
      Text first, owner, object;
      GetTriplet(text, first, owner, object, U"o");
      Text cleaned = text;
      size_t removed = 0;
      GetCleanedObjectName(cleaned, removed, true, true);
      Text type = text;
      GetCleanedTypeName(type);
      size_t asPos = 0;
      EXPECT_LE(GetEndLocation(text, asPos), text.size() + 1) << shown;
      IsEncrypted(text, U"o");
      size_t offset = 0, start = 0, end = 0;
      FindStartOfNextCommand(text, offset);
      LocateConditionalBlock(text, start, end, U"o");
      for (size_t position = 0; position <= text.size() + 1; position += 3) {
        IsValidSQL(text, position, static_cast<int>(position % 2), position % 3 == 0, true);
      }
      EXPECT_EQ(UnmaskText(MaskCommentsAndSingleQuotes(text)).size(), text.size());
    };
    ASSERT_NO_THROW(scanAll()) << shown;
    if (round % 500 == 0) ClearLog();
  }
}

TEST_F(ScannersRobustnessTest, HugeNestingIsWalkedWithoutRecursion) {
  const Text parens = Text(200000, U'(') + U"x" + Text(200000, U')');
  size_t end = 0;
  EXPECT_EQ(GetExpression(parens, U"o").size(), parens.size());
  EXPECT_EQ(GetSoloWord(parens, false, U"o").size(), parens.size());
  Text dotted;
  for (int i = 0; i < 100000; ++i) dotted += U"[a].";
  dotted += U"[b] x";
  EXPECT_EQ(GetStartPhrase(dotted, U"o").size(), dotted.size() - 2);
  Text span;
  EXPECT_EQ(GetIdentifer(dotted, span, U"o").size(), dotted.size() - 2);
  const Text open = Text(300000, U'(');
  EXPECT_EQ(GetParenValue(open, end, true, U"o"), U"");
  Text cases;
  for (int i = 0; i < 50000; ++i) cases += U"case ";
  EXPECT_EQ(GetExpression(cases, U"o"), U"case");
}
