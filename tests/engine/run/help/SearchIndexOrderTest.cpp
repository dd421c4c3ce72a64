// The help file's full-text search index, reordered so that a whole-word
// search, which takes the first entry it meets for a word, finds the pages
// whose text holds the word; a search of titles only still finds the
// title's. The index is read here as a help viewer reads it: down the index
// nodes to the first whose key is not below the word, then along that one
// leaf.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run/help/HelpFileNumbers.h"
#include "engine/run/help/SearchIndexOrder.h"

namespace fendrake {
namespace {

constexpr std::size_t kNode = 96;

void Put(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t width) {
  WriteLittleEndian(bytes, at, value, width);
}

std::size_t Get(const std::string& bytes, std::size_t at, std::size_t width) {
  return static_cast<std::size_t>(ReadLittleEndian(bytes, at, width));
}

// An entry: its word, whether it is the title's, and a number that tells
// it apart (stored as its document count).
struct Word {
  std::string Text;
  bool Title;
  std::uint32_t Id;
};

std::string Coded(const std::string& word, const std::string& before) {
  std::size_t kept = 0;
  while (kept < word.size() && kept < before.size() && word[kept] == before[kept]) ++kept;
  return std::string{static_cast<char>(word.size() - kept + 1), static_cast<char>(kept)} + word.substr(kept);
}

// An index as the help compiler lays it out: a header, the leaves (each
// front-coding its words from its first), one index node above them keyed
// by each leaf's last word.
std::string IndexOf(const std::vector<std::vector<Word>>& leaves) {
  std::string index(0x400, '\0');
  Put(index, 0x2E, kNode, 4);
  std::string keys;
  std::string lastKey;
  for (std::size_t n = 0; n < leaves.size(); ++n) {
    const std::size_t at = index.size();
    std::string leaf(8, '\0');
    if (n + 1 < leaves.size()) Put(leaf, 0, static_cast<std::uint32_t>(at + kNode), 4);
    std::string before;
    for (const Word& word : leaves[n]) {
      leaf += Coded(word.Text, before) + std::string(1, word.Title ? '\1' : '\0') + EncodeInteger(word.Id) +
              std::string(6, '\0') + EncodeInteger(1);
      before = word.Text;
    }
    Put(leaf, 6, static_cast<std::uint32_t>(kNode - leaf.size()), 2);
    leaf.resize(kNode, '\0');
    index += leaf;
    std::string key = Coded(before, lastKey) + std::string(6, '\0');
    Put(key, key.size() - 6, static_cast<std::uint32_t>(at), 4);
    keys += key;
    lastKey = before;
  }
  std::string node(2, '\0');
  node += keys;
  Put(node, 0, static_cast<std::uint32_t>(kNode - node.size()), 2);
  node.resize(kNode, '\0');
  const auto root = static_cast<std::uint32_t>(index.size());
  index += node;
  Put(index, 0x08, root, 4);
  Put(index, 0x14, root, 4);
  Put(index, 0x18, 2, 2);
  return index;
}

// The id of the entry a viewer's whole-word search stops at, or 0.
std::uint32_t Search(const std::string& index, const std::string& word, bool titlesOnly) {
  std::size_t at = Get(index, 0x14, 4);
  for (std::size_t depth = Get(index, 0x18, 2); depth > 1; --depth) {
    const std::size_t end = at + kNode - Get(index, at, 2);
    std::string key;
    std::size_t child = 0;
    for (std::size_t i = at + 2; i < end && child == 0;) {
      const std::size_t length = static_cast<unsigned char>(index[i]);
      key = key.substr(0, static_cast<unsigned char>(index[i + 1])) + index.substr(i + 2, length - 1);
      if (word <= key) child = Get(index, i + 1 + length, 4);
      i += length + 1 + 6;
    }
    if (child == 0) return 0;
    at = child;
  }
  const std::size_t end = at + kNode - Get(index, at + 6, 2);
  std::string read;
  for (std::size_t i = at + 8; i < end;) {
    const std::size_t length = static_cast<unsigned char>(index[i]);
    read = read.substr(0, static_cast<unsigned char>(index[i + 1])) + index.substr(i + 2, length - 1);
    const bool title = index[i + 1 + length] != 0;
    const auto count = ReadEncodedInteger(index, i + 2 + length);
    const auto size = ReadEncodedInteger(index, i + 2 + length + count->Length + 6);
    i += 2 + length + count->Length + 6 + size->Length;
    if (titlesOnly && !title) continue;
    if (read == word) return static_cast<std::uint32_t>(count->Value);
  }
  return 0;
}

TEST(SearchIndexOrderTest, AWholeWordSearchMeetsAWordsTextEntryFirst) {
  struct Case {
    const char* shape;
    std::vector<std::vector<Word>> leaves;
    std::size_t reordered;
  } cases[] = {
      {"the pair in one leaf", {{{"orderedon", true, 1}, {"orderedon", false, 2}, {"zero", false, 3}}}, 1},
      {"the pair across two leaves",
       {{{"alpha", false, 4}, {"beta", false, 5}, {"orderedon", true, 1}},
        {{"orderedon", false, 2}, {"orderid", false, 6}, {"zero", false, 3}}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    std::string index = IndexOf(c.leaves);
    ASSERT_EQ(Search(index, "orderedon", false), 1u) << "the viewer meets the title entry first";
    EXPECT_EQ(PutTextEntriesFirst(index), c.reordered);
    EXPECT_EQ(Search(index, "orderedon", false), 2u);
    EXPECT_EQ(Search(index, "orderedon", true), 1u);
    for (const auto& leaf : c.leaves) {
      for (const Word& word : leaf) {
        if (word.Text != "orderedon") {
          EXPECT_EQ(Search(index, word.Text, false), word.Id) << word.Text;
        }
      }
    }
  }
}

TEST(SearchIndexOrderTest, AnIndexThatNeedsNothingOrIsNotAsWrittenStaysAsItWas) {
  const std::vector<std::vector<Word>> untitled = {{{"orderedon", false, 2}, {"orders", true, 1}}};
  std::string truncated = IndexOf({{{"orderedon", true, 1}, {"orderedon", false, 2}}});
  truncated.resize(0x400 + kNode / 2);
  std::string badLength = IndexOf({{{"orderedon", true, 1}, {"orderedon", false, 2}}});
  badLength[0x400 + 8] = '\x7F';  // a word longer than its leaf
  for (const std::string& given : {IndexOf(untitled), truncated, badLength, std::string("short")}) {
    std::string index = given;
    EXPECT_EQ(PutTextEntriesFirst(index), 0u);
    EXPECT_EQ(index, given);
  }
}

}  // namespace
}  // namespace fendrake
