#include "engine/support/CommentIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/EngineDialect.h"
#include "platform/Text.h"

namespace fendrake {
namespace {

using platform::T;
using platform::Text;

// The comments of a text as the slices they cover, an unclosed one marked.
std::vector<std::string> CommentsOf(const std::string& source) {
  const Text text = T(source);
  const CommentIndex index(text);
  std::vector<std::string> out;
  for (const SqlComment& c : index.Comments()) {
    out.push_back(platform::ToUtf8(text.substr(c.Begin, c.End - c.Begin)) + (c.Closed ? "" : " (open)"));
  }
  return out;
}

class CommentIndexTest : public ::testing::Test {
 protected:
  void TearDown() override { SetEngineDialect(kDialectSqlServer2000); }
};

TEST_F(CommentIndexTest, FindsCommentsOutsideLiteralsAndNames) {
  struct Case {
    std::string text;
    std::vector<std::string> comments;
  } cases[] = {
      {"a -- b\nc", {"-- b"}},
      {"a -- b", {"-- b"}},
      {"a /* b */ c /* d */", {"/* b */", "/* d */"}},
      {"'--' x -- y", {"-- y"}},
      {"'it''s /* x */' -- y", {"-- y"}},
      {"\"a--b\" [c--d] [e]]--f] /* g */", {"/* g */"}},
      {"-- a /* b\nc */ d", {"-- a /* b"}},
      {"/* a -- b */ c /* d */", {"/* a -- b */", "/* d */"}},
      {"/* a 'b */ c", {"/* a 'b */"}},
      {"a /* b", {"/* b (open)"}},
      // A quote or bracket that never closes is an ordinary character.
      {"it's -- note\nx", {"-- note"}},
      {"[a -- b", {"-- b"}},
      {"a-/**/-b", {"/**/"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommentsOf(c.text), c.comments) << c.text;
}

TEST_F(CommentIndexTest, BlockCommentsNestInSqlServerOnly) {
  EXPECT_EQ(CommentsOf("/* a /* b */ c */ d"), std::vector<std::string>{"/* a /* b */ c */"});
  // A nested comment the text never closes ends at its last "*/".
  EXPECT_EQ(CommentsOf("x /* a /* b */ c"), std::vector<std::string>{"/* a /* b */"});
  SetEngineDialect(kDialectFirebird);
  EXPECT_EQ(CommentsOf("/* a /* b */ c */ d"), std::vector<std::string>{"/* a /* b */"});
  SetEngineDialect(kDialectSqlAnywhere);
  EXPECT_EQ(CommentsOf("a // b\nc -- d"), (std::vector<std::string>{"// b", "-- d"}));
}

TEST_F(CommentIndexTest, AnswersWhereAPlaceLies) {
  const Text text = T("a -- b\n/* c */ 'd' e");
  const CommentIndex index(text);
  EXPECT_FALSE(index.InLineComment(0));
  EXPECT_TRUE(index.InLineComment(2));
  EXPECT_TRUE(index.InLineComment(5));
  EXPECT_FALSE(index.InLineComment(6));  // the line feed ends it
  EXPECT_NE(index.At(8), nullptr);
  EXPECT_FALSE(index.InLineComment(8));
  EXPECT_EQ(index.At(16), nullptr);
  EXPECT_FALSE(index.EndsInLineComment());
  EXPECT_TRUE(CommentIndex(T("x\n-- y")).EndsInLineComment());
}

TEST_F(CommentIndexTest, LongHostileTextsInOnePass) {
  // Every opener without its closer, and very deep nesting, stay linear.
  const Text quotes(200000, U'\'');
  EXPECT_TRUE(CommentIndex(Text(100000, U'[') + quotes).Comments().empty());
  Text deep;
  for (int i = 0; i < 100000; ++i) deep += U"/*";
  const CommentIndex nested(deep);
  ASSERT_EQ(nested.Comments().size(), 1u);
  EXPECT_FALSE(nested.Comments()[0].Closed);
}

}  // namespace
}  // namespace fendrake
