#pragma once
// The entries of one colour table (or of a few entries picked from one),
// indexed for a pass that reads each word of a source once: keywords are
// found by the word as written, without regard to case. The index of a
// whole table is built once and kept until the table changes.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/support/NoCaseKeys.h"
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

// Word characters of the keyword patterns, and the two characters that may
// join a name ("@", "#"); every other character delimits a keyword.
inline bool IsKeywordWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}
inline bool IsKeywordDelimiter(char32_t c) { return !IsKeywordWordCharacter(c) && c != U'#' && c != U'@'; }

struct KeywordEntry {
  platform::Text Keyword;
  platform::Text Colour;
};

class KeywordIndex {
 public:
  using Positions = std::vector<uint32_t>;  // entry numbers, in table order
  using Map = std::unordered_map<platform::Text, Positions, NoCaseHash, NoCaseEqual>;

  // word: the entries are words (else "@@" variables read as patterns).
  // Entries with an empty keyword or colour colour nothing and are left out.
  KeywordIndex(std::vector<KeywordEntry> entries, bool word);

  // The index of a whole table, shared while the table does not change.
  static std::shared_ptr<const KeywordIndex> Of(const Attributes& table, bool word);

  bool Word() const { return word_; }
  const KeywordEntry& Entry(uint32_t number) const { return entries_[number]; }
  // Keywords without a delimiter, found by the word itself.
  const Positions* Words(platform::TextView word) const {
    return words_.MayHold(word) ? Find(words_.map, word) : nullptr;
  }
  // Keywords holding delimiters ("sys.objects", "RDB$FIELDS"): the longest
  // one that begins with this word, 0 when none does, and the look-up of
  // a whole candidate.
  size_t LongestPhraseAfter(platform::TextView head) const;
  const Positions* Phrases(platform::TextView phrase) const { return Find(phrases_, phrase); }
  // Variables ("@@ERROR"): the distinct lengths, rising, and the look-up.
  const std::vector<size_t>& VariableLengths() const { return variableLengths_; }
  const Positions* Variables(platform::TextView variable) const { return Find(variables_, variable); }
  // Entries the pass cannot read as plain text, in table order.
  const Positions& Others() const { return others_; }

 private:
  // Keys of a map and what their lengths and first characters allow: most
  // words of a source are names that no short table holds, and are told
  // so without hashing them.
  template <class Value>
  struct Filtered {
    static constexpr size_t kLengths = 32;  // longer keys pass as one length
    std::unordered_map<platform::Text, Value, NoCaseHash, NoCaseEqual> map;
    uint32_t lengths[128] = {};  // by folded first character: bit n, length n (capped)
    void Note(platform::TextView key) {
      if (!key.empty() && key[0] < 128) lengths[platform::AsciiLower(key[0])] |= LengthBit(key.size());
    }
    bool MayHold(platform::TextView key) const {
      if (key.empty() || key[0] >= 128) return !map.empty();
      return (lengths[platform::AsciiLower(key[0])] & LengthBit(key.size())) != 0;
    }
    static uint32_t LengthBit(size_t length) { return uint32_t{1} << std::min(length, kLengths - 1); }
  };

  static const Positions* Find(const Map& map, platform::TextView key) {
    if (map.empty()) return nullptr;
    const auto hit = map.find(key);
    return hit == map.end() ? nullptr : &hit->second;
  }
  void AddWord(uint32_t number);
  void AddVariable(uint32_t number);

  std::vector<KeywordEntry> entries_;
  bool word_;
  Filtered<Positions> words_;
  Map phrases_;
  Filtered<size_t> phraseHeads_;
  Map variables_;
  std::vector<size_t> variableLengths_;
  Positions others_;
};

}  // namespace fendrake
