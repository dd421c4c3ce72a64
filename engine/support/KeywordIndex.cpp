/*
 * Sorts the keywords of a colour table into look-ups by kind, and keeps the result for reuse.
 * KeywordIndex::Of asks one process-wide cache, which copies the table's items and constructs an
 * index when it holds none for the table's present revision. The constructor then files each
 * usable entry as a plain word, a phrase, a variable or one of the others. What is stored for a
 * keyword is its entry number, which Entry turns back into keyword and colour.
 */
#include "engine/support/KeywordIndex.h"

#include <algorithm>
#include <mutex>

namespace fendrake {
namespace {

using platform::Text;
using platform::TextView;

// The indexes of the tables in use, by table, revision and mode. There are
// five tables and two modes, so a short list serves.
class IndexCache {
 public:
  std::shared_ptr<const KeywordIndex> Get(const Attributes& table, bool word) {
    // The lock is held during a build too, so two threads that ask for the same table do not both
    // build its index.
    const std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t revision = table.Revision();
    for (Slot& slot : slots_) {
      if (slot.table != &table || slot.word != word) continue;
      // A changed revision replaces the index in its slot. A pass that still holds the old pointer
      // keeps the old index alive until it is done.
      if (slot.revision != revision) slot = Slot{&table, revision, word, Build(table, word)};
      return slot.index;
    }
    // With 16 slots taken, the one added first goes, however recently it was used.
    if (slots_.size() >= kSlots) slots_.erase(slots_.begin());
    slots_.push_back(Slot{&table, revision, word, Build(table, word)});
    return slots_.back().index;
  }

 private:
  static constexpr size_t kSlots = 16;
  struct Slot {
    const Attributes* table;
    uint64_t revision;
    bool word;
    std::shared_ptr<const KeywordIndex> index;
  };

  static std::shared_ptr<const KeywordIndex> Build(const Attributes& table, bool word) {
    std::vector<KeywordEntry> entries;
    for (const AttributeItemPtr& item : table.Items()) entries.push_back({item->Key, item->Value});
    return std::make_shared<const KeywordIndex>(std::move(entries), word);
  }

  std::mutex mutex_;
  std::vector<Slot> slots_;
};

// A variable read in the pass: "@@" and word or joining characters only, so
// that as a pattern it matches just itself.
bool IsPlainVariable(TextView keyword) {
  return keyword.size() > 2 && keyword.substr(0, 2) == U"@@" &&
         std::none_of(keyword.begin(), keyword.end(), IsKeywordDelimiter);
}

}  // namespace

KeywordIndex::KeywordIndex(std::vector<KeywordEntry> entries, bool word) : entries_(std::move(entries)), word_(word) {
  // Entries left out still use up their number, so a stored number is always a place in entries_.
  for (uint32_t number = 0; number < entries_.size(); ++number) {
    const KeywordEntry& entry = entries_[number];
    if (entry.Keyword.empty() || entry.Colour.empty()) continue;
    if (word_) {
      AddWord(number);
    } else {
      AddVariable(number);
    }
  }
  std::sort(variableLengths_.begin(), variableLengths_.end());
  variableLengths_.erase(std::unique(variableLengths_.begin(), variableLengths_.end()), variableLengths_.end());
}

std::shared_ptr<const KeywordIndex> KeywordIndex::Of(const Attributes& table, bool word) {
  static IndexCache cache;
  return cache.Get(table, word);
}

size_t KeywordIndex::LongestPhraseAfter(TextView head) const {
  // MayHold may say yes for a head that is absent, but not no for one that is present, so a yes
  // still needs the map.
  if (!phraseHeads_.MayHold(head)) return 0;  // asked for every word: spare the hash
  const auto hit = phraseHeads_.map.find(head);
  return hit == phraseHeads_.map.end() ? 0 : hit->second;
}

void KeywordIndex::AddWord(uint32_t number) {
  const Text& keyword = entries_[number].Keyword;
  const size_t delimiter = static_cast<size_t>(std::find_if(keyword.begin(), keyword.end(), IsKeywordDelimiter) -
                                               keyword.begin());
  // A keyword that starts with a delimiter has no leading word to be found by.
  if (delimiter == 0) {
    others_.push_back(number);
  } else if (delimiter == keyword.size()) {
    words_.map[keyword].push_back(number);
    // Note has to accompany each insertion: without it MayHold would deny a key that the map
    // holds.
    words_.Note(keyword);
  } else {
    phrases_[keyword].push_back(number);
    const Text head = keyword.substr(0, delimiter);
    // A new head starts at 0. "sys.objects" has its delimiter at 3, so the head "sys" gets at
    // least 11, the length of the whole phrase.
    size_t& longest = phraseHeads_.map[head];
    longest = std::max(longest, keyword.size());
    phraseHeads_.Note(head);
  }
}

void KeywordIndex::AddVariable(uint32_t number) {
  const Text& keyword = entries_[number].Keyword;
  if (!IsPlainVariable(keyword)) {
    others_.push_back(number);
    return;
  }
  variables_[keyword].push_back(number);
  variableLengths_.push_back(keyword.size());
}

}  // namespace fendrake
