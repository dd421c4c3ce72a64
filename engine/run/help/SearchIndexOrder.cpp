#include "engine/run/help/SearchIndexOrder.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/run/help/CompiledHelpFile.h"
#include "engine/run/help/HelpFileNumbers.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace fendrake {

namespace fs = std::filesystem;

namespace {

constexpr char kIndexName[] = "/$FIftiMain";

// Where the index header keeps what the walk needs.
constexpr std::size_t kCopyOfRootAt = 0x08;
constexpr std::size_t kLeafCountAt = 0x10;
constexpr std::size_t kRootOffsetAt = 0x14;
constexpr std::size_t kTreeDepthAt = 0x18;
constexpr std::size_t kNodeLengthAt = 0x2E;
constexpr std::size_t kHeaderLength = 0x32;
// A leaf: the next leaf's offset (0 for the last), two bytes, the free
// space at its end, then its entries. An index node: its free space, then
// its entries, each a word and the offset of the node below.
constexpr std::size_t kLeafFreeAt = 6;
constexpr std::size_t kLeafEntriesAt = 8;
constexpr std::size_t kIndexEntriesAt = 2;
constexpr std::size_t kMaxTreeDepth = 16;

std::size_t Get(std::string_view bytes, std::size_t at, std::size_t width) {
  return static_cast<std::size_t>(ReadLittleEndian(bytes, at, width));
}

void Put16(std::string& bytes, std::size_t at, std::uint32_t value) { WriteLittleEndian(bytes, at, value, 2); }

// One word entry of a leaf, where it stands: its word (front-coded: a length, how much of
// the previous word it keeps, the rest), then its tail: whether it is a
// title entry, its document count, where its locations are, their size.
struct Entry {
  std::size_t Tail = 0;
  std::size_t End = 0;
  std::string Word;
  bool Title = false;
};

class IndexWalk {
 public:
  explicit IndexWalk(std::string_view index) : index_(index) {}

  // The entries of every leaf in order, or nothing when the index is not
  // as expected.
  std::optional<std::vector<Entry>> Entries() {
    if (index_.size() < kHeaderLength) return std::nullopt;
    node_ = Get(index_, kNodeLengthAt, 4);
    const std::size_t depth = Get(index_, kTreeDepthAt, 2);
    if (node_ < 64 || node_ > 0x10000 || depth == 0 || depth > kMaxTreeDepth) return std::nullopt;
    std::optional<std::size_t> leaf = Get(index_, kRootOffsetAt, 4);
    for (std::size_t level = depth; leaf && level > 1; --level) leaf = FirstChild(*leaf);
    if (!leaf) return std::nullopt;
    std::vector<Entry> entries;
    // Each leaf is a node of its own: no more leaves than nodes fit.
    std::size_t leaves = 0;
    for (std::size_t at = *leaf; at != 0; at = Get(index_, at, 4)) {
      if (!InNode(at) || ++leaves > index_.size() / node_ || !ReadLeaf(at, entries)) return std::nullopt;
    }
    return entries;
  }

  std::size_t NodeLength() const { return node_; }

 private:
  // Appends the entries of the leaf at at; false when it is not as expected.
  bool ReadLeaf(std::size_t at, std::vector<Entry>& entries) const {
    const std::size_t free = Get(index_, at + kLeafFreeAt, 2);
    if (free > node_ - kLeafEntriesAt) return false;
    const std::size_t end = at + node_ - free;
    std::string previous;
    for (std::size_t i = at + kLeafEntriesAt; i < end;) {
      std::optional<Entry> entry = ReadEntry(i, end, previous);
      if (!entry) return false;
      previous = entry->Word;
      i = entry->End;
      entries.push_back(std::move(*entry));
    }
    return true;
  }

  bool InNode(std::size_t at) const { return at >= kHeaderLength && at <= index_.size() && index_.size() - at >= node_; }

  std::optional<std::size_t> FirstChild(std::size_t at) const {
    if (!InNode(at)) return std::nullopt;
    const std::size_t entry = at + kIndexEntriesAt;
    const std::size_t wordLength = static_cast<unsigned char>(index_[entry]);
    const std::size_t child = entry + 1 + wordLength;
    if (wordLength == 0 || child + 4 > at + node_) return std::nullopt;
    return Get(index_, child, 4);
  }

  std::optional<Entry> ReadEntry(std::size_t i, std::size_t end, const std::string& previous) const {
    if (end - i < 3) return std::nullopt;
    const std::size_t wordLength = static_cast<unsigned char>(index_[i]);
    const std::size_t kept = static_cast<unsigned char>(index_[i + 1]);
    if (wordLength == 0 || kept > previous.size()) return std::nullopt;
    Entry entry;
    entry.Tail = i + 1 + wordLength;
    if (entry.Tail >= end) return std::nullopt;
    entry.Word = previous.substr(0, kept) + std::string(index_.substr(i + 2, wordLength - 1));
    entry.Title = index_[entry.Tail] != 0;
    const auto count = ReadEncodedInteger(index_.substr(0, end), entry.Tail + 1);
    if (!count) return std::nullopt;
    const std::size_t size = entry.Tail + 1 + count->Length + 4 + 2;
    const auto locations = ReadEncodedInteger(index_.substr(0, end), size);
    if (!locations) return std::nullopt;
    entry.End = size + locations->Length;
    return entry;
  }

  std::string_view index_;
  std::size_t node_ = 0;
};

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) { WriteLittleEndian(bytes, at, value, 4); }

// A word front-coded against the word before it in its node: its length
// byte (the rest's length and one), how much of the word before it keeps,
// the rest.
std::string FrontCoded(const std::string& word, const std::string& before) {
  std::size_t kept = 0;
  while (kept < word.size() && kept < before.size() && kept < 0xFF && word[kept] == before[kept]) ++kept;
  return std::string{static_cast<char>(word.size() - kept + 1), static_cast<char>(kept)} + word.substr(kept);
}

// One entry as a leaf holds it: its word, and its tail as read.
struct Listed {
  std::string Word;
  std::string Tail;
  bool Title = false;
};

bool IsTitleThenText(const Listed& first, const Listed& second) {
  return first.Title && !second.Title && first.Word == second.Word;
}

// Nodes of the new tree, put after the end of the index as they are made;
// the old ones stay where they are, unused, so that no offset of the word
// locations moves.
class TreeWriter {
 public:
  TreeWriter(std::string& index, std::size_t node) : index_(index), node_(node) {}

  // The leaves for the entries in order, a word's entries always in one
  // leaf; with each leaf's offset and last word. False when a word's
  // entries do not fit in a leaf.
  bool Leaves(const std::vector<Listed>& entries, std::vector<std::pair<std::string, std::uint32_t>>& keys) {
    std::string leaf;
    std::string before;
    for (std::size_t i = 0; i < entries.size();) {
      std::size_t j = i + 1;
      while (j < entries.size() && entries[j].Word == entries[i].Word) ++j;
      // The word's first entry is coded against the word before it in the
      // leaf; the others repeat it whole.
      std::string rest = entries[i].Tail;
      for (std::size_t k = i + 1; k < j; ++k) rest += FrontCoded(entries[k].Word, entries[i].Word) + entries[k].Tail;
      std::string head = FrontCoded(entries[i].Word, before);
      if (kLeafEntriesAt + leaf.size() + head.size() + rest.size() > node_) {
        if (leaf.empty()) return false;
        keys.emplace_back(before, Flush(leaf, true));
        head = FrontCoded(entries[i].Word, "");
      }
      leaf += head + rest;
      before = entries[i].Word;
      i = j;
    }
    keys.emplace_back(before, Flush(leaf, false));
    return true;
  }

  // The index nodes above the given nodes, level by level, up to one root.
  std::pair<std::uint32_t, std::size_t> Above(std::vector<std::pair<std::string, std::uint32_t>> keys) {
    std::size_t depth = 1;
    while (keys.size() > 1) {
      std::vector<std::pair<std::string, std::uint32_t>> parents;
      std::string node;
      std::string before;
      for (const auto& [word, child] : keys) {
        std::string entry = FrontCoded(word, before) + std::string(6, '\0');
        if (kIndexEntriesAt + node.size() + entry.size() > node_) {
          parents.emplace_back(before, IndexNode(node));
          node.clear();
          entry = FrontCoded(word, "") + std::string(6, '\0');
        }
        Put32(entry, entry.size() - 6, child);
        node += entry;
        before = word;
      }
      parents.emplace_back(before, IndexNode(node));
      keys = std::move(parents);
      ++depth;
    }
    return {keys.front().second, depth};
  }

 private:
  std::uint32_t Flush(std::string& entries, bool more) {
    const auto at = static_cast<std::uint32_t>(index_.size());
    std::string leaf(kLeafEntriesAt, '\0');
    // The next leaf comes right after this one.
    if (more) Put32(leaf, 0, static_cast<std::uint32_t>(at + node_));
    leaf += entries;
    Put16(leaf, kLeafFreeAt, static_cast<std::uint32_t>(node_ - leaf.size()));
    leaf.resize(node_, '\0');
    index_ += leaf;
    entries.clear();
    return at;
  }

  std::uint32_t IndexNode(const std::string& entries) {
    const auto at = static_cast<std::uint32_t>(index_.size());
    std::string node(kIndexEntriesAt, '\0');
    node += entries;
    Put16(node, 0, static_cast<std::uint32_t>(node_ - node.size()));
    node.resize(node_, '\0');
    index_ += node;
    return at;
  }

  std::string& index_;
  std::size_t node_;
};

}  // namespace

std::size_t PutTextEntriesFirst(std::string& index) {
  IndexWalk walk(index);
  const std::optional<std::vector<Entry>> read = walk.Entries();
  if (!read) return 0;
  std::vector<Listed> entries;
  for (const Entry& entry : *read) {
    entries.push_back({entry.Word, index.substr(entry.Tail, entry.End - entry.Tail), entry.Title});
  }
  std::size_t reordered = 0;
  for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
    if (!IsTitleThenText(entries[k], entries[k + 1])) continue;
    std::swap(entries[k], entries[k + 1]);
    ++reordered;
  }
  if (reordered == 0) return 0;
  // The leaves are written anew: a word's text entry and title entry may
  // stand in two leaves, and a whole-word search reads only the leaf the
  // index points to for the word.
  std::string written = index;
  TreeWriter writer(written, walk.NodeLength());
  std::vector<std::pair<std::string, std::uint32_t>> keys;
  if (!writer.Leaves(entries, keys)) return 0;
  const std::size_t leafCount = keys.size();
  const auto [root, depth] = writer.Above(std::move(keys));
  Put32(written, kRootOffsetAt, root);
  Put32(written, kCopyOfRootAt, root);
  Put32(written, kLeafCountAt, static_cast<std::uint32_t>(leafCount));
  Put16(written, kTreeDepthAt, static_cast<std::uint32_t>(depth));
  index = std::move(written);
  return reordered;
}

namespace {

std::optional<std::string> ReadIndex(const fs::path& helpFile, const fs::path& lister, const fs::path& target,
                                     std::chrono::milliseconds timeLimit) {
  std::error_code ignored;
  fs::remove(target, ignored);
  platform::ProcessOptions options;
  options.captureOutput = true;
  options.timeLimit = timeLimit;
  const platform::ProcessResult result =
      platform::RunProcess({lister.string(), "extract", helpFile.string(), kIndexName, target.string()}, options);
  if (!result.started || result.exitCode != 0) return std::nullopt;
  return platform::ReadFileBytes(target);
}

void ReportLeftAsCompiled(const std::string& why) {
  WriteLog(platform::FromUtf8("The help file's search index was left as compiled (" + why +
                              "): a whole-word search may miss pages that show a word some page's title holds."),
           0);
}

}  // namespace

void OrderSearchIndex(const fs::path& helpFile, const fs::path& lister, std::chrono::milliseconds timeLimit) {
  std::error_code error;
  if (!fs::is_regular_file(lister, error)) {
    ReportLeftAsCompiled("the help file lister chmls was not found");
    return;
  }
  const fs::path work = helpFile.parent_path() / "search-index";
  std::optional<std::string> index = ReadIndex(helpFile, lister, work, timeLimit);
  // A help file compiled without full-text search has no index to order.
  if (!index) return;
  const std::size_t reordered = PutTextEntriesFirst(*index);
  if (reordered == 0) return;
  CompiledHelpFile file(helpFile);
  std::string why;
  if (!file.StoreUncompressed(kIndexName, *index, why)) {
    ReportLeftAsCompiled(why);
  } else if (ReadIndex(helpFile, lister, work, timeLimit) != index) {
    ReportLeftAsCompiled("it did not read back as stored");
    // A help file that cannot be put back is not published: the previous
    // one stays.
    if (!file.Restore()) fs::remove(helpFile, error);
  } else {
    WriteLog(platform::FromUtf8("The help file's search index lists the pages whose text holds a word before those "
                                "whose title holds it, for " + std::to_string(reordered) + " words."),
             1);
  }
  fs::remove(work, error);
}

}  // namespace fendrake
