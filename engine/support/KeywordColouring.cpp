#include "engine/support/KeywordColouring.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/support/KeywordIndex.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/Placeholders.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr size_t kNone = TextView::npos;
constexpr size_t kTagLength = 72;  // the two tags and room for a colour

char32_t CloserOf(char32_t c) {
  switch (c) {
    case kCode1:
      return kCode2;
    case kCode3:
      return kCode4;
    case kCode21:
      return kCode22;
    default:
      return 0;
  }
}

// One place where an entry's keyword stands outside the marked stretches,
// between delimiters (a word) or anywhere (a variable).
struct Occurrence {
  uint32_t group;
  uint32_t entry;
  size_t begin;
  size_t end;
};

// The occurrences by group and entry, each entry's in text order. The
// reader finds them left to right and an entry occurs once at a place, so
// placing them stably by entry orders them in one pass, without a sort.
std::vector<Occurrence> ByEntry(const std::vector<Occurrence>& found) {
  std::vector<size_t> first;  // the first slot of each group's entries
  for (const Occurrence& o : found) {
    if (first.size() < o.group + 2) first.resize(o.group + 2, 0);
    first[o.group + 1] = std::max(first[o.group + 1], size_t{o.entry} + 1);
  }
  for (size_t g = 1; g < first.size(); ++g) first[g] += first[g - 1];
  std::vector<size_t> next(first.back() + 1, 0);  // where each entry's next occurrence goes
  for (const Occurrence& o : found) ++next[first[o.group] + o.entry + 1];
  for (size_t k = 1; k < next.size(); ++k) next[k] += next[k - 1];
  std::vector<Occurrence> ordered(found.size());
  for (const Occurrence& o : found) ordered[next[first[o.group] + o.entry]++] = o;
  return ordered;
}

struct Coloured {
  size_t begin;
  size_t end;
  uint32_t group;
  uint32_t entry;
};

// Finds every occurrence of every entry, reading each word once.
class OccurrenceReader {
 public:
  OccurrenceReader(TextView text, const std::vector<std::shared_ptr<const KeywordIndex>>& groups)
      : text_(text), groups_(groups) {}

  std::vector<Occurrence> Read() {
    size_t i = 0;
    while (i < text_.size()) {
      const char32_t c = text_[i];
      if (const char32_t closer = CloserOf(c)) {
        const size_t close = text_.find(closer, i + 1);
        i = close == kNone ? text_.size() : close + 1;
        continue;
      }
      if (!IsKeywordDelimiter(c) && (i == 0 || IsKeywordDelimiter(text_[i - 1]))) Word(i);
      if (c == U'@' && i + 1 < text_.size() && text_[i + 1] == U'@') Variable(i);
      ++i;
    }
    return std::move(found_);
  }

 private:
  size_t WordEnd(size_t from) const {
    while (from < text_.size() && !IsKeywordDelimiter(text_[from])) ++from;
    return from;
  }

  void Add(uint32_t group, const KeywordIndex::Positions* entries, size_t begin, size_t end) {
    if (!entries) return;
    for (uint32_t entry : *entries) found_.push_back({group, entry, begin, end});
  }

  // A keyword needs a delimiter after it, so a word that ends the text is
  // none.
  void Word(size_t begin) {
    StopPointOfShortTurn();
    const size_t end = WordEnd(begin);
    if (end >= text_.size()) return;
    const TextView word = text_.substr(begin, end - begin);
    for (uint32_t g = 0; g < groups_.size(); ++g) {
      const KeywordIndex& index = *groups_[g];
      if (!index.Word()) continue;
      Add(g, index.Words(word), begin, end);
      const size_t longest = index.LongestPhraseAfter(word);
      const size_t last = std::min(begin + longest, text_.size() - 1);
      for (size_t after = end + 1; longest > 0 && after <= last; ++after) {
        if (IsKeywordDelimiter(text_[after])) Add(g, index.Phrases(text_.substr(begin, after - begin)), begin, after);
      }
    }
  }

  void Variable(size_t begin) {
    const size_t end = WordEnd(begin);
    for (uint32_t g = 0; g < groups_.size(); ++g) {
      const KeywordIndex& index = *groups_[g];
      if (index.Word()) continue;
      for (size_t length : index.VariableLengths()) {
        if (begin + length > end) break;
        Add(g, index.Variables(text_.substr(begin, length)), begin, begin + length);
      }
    }
  }

  TextView text_;
  const std::vector<std::shared_ptr<const KeywordIndex>>& groups_;
  std::vector<Occurrence> found_;
};

// Decides, entry after entry in the order they apply, which occurrences
// each entry colours, as if the tags of the entries before it were already
// in the text: a tag inside a keyword breaks it, a tag next to one is a
// delimiter, and the delimiters a match takes are not there for the next
// match of the same entry.
class MatchResolver {
 public:
  MatchResolver(TextView text, const std::vector<std::shared_ptr<const KeywordIndex>>& groups)
      : text_(text), groups_(groups), tagAt_(text.size() + 1, false) {
    lo_ = std::min(text.find_first_not_of(U' '), text.size());
    const size_t last = text.find_last_not_of(U' ');
    hi_ = last == kNone ? 0 : last + 1;
  }

  std::vector<Coloured> Resolve(const std::vector<Occurrence>& found) {
    const std::vector<Occurrence> occurrences = ByEntry(found);
    EndAnalysisIfStopped();
    // The text is trimmed after the first entry that occurs at all; the
    // entries after it see the trimmed text.
    const auto first = std::make_pair(occurrences.front().group, occurrences.front().entry);
    const bool blankEnds = lo_ > 0 || hi_ < text_.size();
    std::vector<Coloured> all;
    for (size_t from = 0; from < occurrences.size();) {
      size_t to = from;
      while (to < occurrences.size() && occurrences[to].group == occurrences[from].group &&
             occurrences[to].entry == occurrences[from].entry) {
        ++to;
      }
      const bool trimmed = blankEnds && std::make_pair(occurrences[from].group, occurrences[from].entry) != first;
      viewBegin_ = trimmed ? lo_ : 0;
      viewEnd_ = trimmed ? hi_ : text_.size();
      const std::vector<Coloured> coloured =
          groups_[occurrences[from].group]->Word() ? Words(occurrences, from, to) : Variables(occurrences, from, to);
      for (const Coloured& c : coloured) tagAt_[c.begin] = tagAt_[c.end] = true;
      all.insert(all.end(), coloured.begin(), coloured.end());
      from = to;
    }
    return all;
  }

 private:
  bool Broken(size_t begin, size_t end) const {
    return std::any_of(tagAt_.begin() + static_cast<ptrdiff_t>(begin) + 1, tagAt_.begin() + static_cast<ptrdiff_t>(end),
                       [](bool tag) { return tag; });
  }
  // A delimiter follows the keyword in the text the entry sees.
  bool Closes(size_t end) const { return tagAt_[end] || end < viewEnd_; }

  std::vector<Coloured> Words(const std::vector<Occurrence>& o, size_t from, size_t to) const {
    std::vector<Coloured> out;
    bool matched = false;
    size_t lastEnd = 0;  // where the last match of this entry ended
    for (size_t k = from; k < to; ++k) {
      StopPointOfShortTurn();
      const size_t begin = o[k].begin;
      if (begin < viewBegin_ || !Closes(o[k].end) || Broken(begin, o[k].end)) continue;
      const bool tagBefore = tagAt_[begin];
      const bool atStart = begin == viewBegin_ && !tagBefore;
      // The delimiter before the keyword must not be the one the match
      // before took (a tag between them is a delimiter of its own).
      if (matched && begin < lastEnd + (tagAt_[lastEnd] ? 0 : 1) + (tagBefore ? 0 : 1)) continue;
      size_t end = o[k].end;
      // A keyword right after the taken delimiter continues the run; the
      // match at the start of the text has no run. Occurrences that begin
      // inside the match are passed over (the check above drops them).
      for (size_t next = k + 1; !atStart && next < to; ++next) {
        if (o[next].begin <= end) continue;
        if (o[next].begin != end + 1 || tagAt_[end] || tagAt_[end + 1] || !Closes(o[next].end) ||
            Broken(o[next].begin, o[next].end)) {
          break;
        }
        end = o[next].end;
        k = next;
      }
      out.push_back({begin, end, o[k].group, o[k].entry});
      matched = true;
      lastEnd = end;
    }
    return out;
  }

  std::vector<Coloured> Variables(const std::vector<Occurrence>& o, size_t from, size_t to) const {
    std::vector<Coloured> out;
    size_t resume = 0;
    for (size_t k = from; k < to; ++k) {
      StopPointOfShortTurn();
      const size_t begin = o[k].begin;
      const size_t end = o[k].end;
      if (begin < resume || begin < viewBegin_ || end > viewEnd_ || Broken(begin, end)) continue;
      out.push_back({begin, end, o[k].group, o[k].entry});
      resume = end;
    }
    return out;
  }

  TextView text_;
  const std::vector<std::shared_ptr<const KeywordIndex>>& groups_;
  std::vector<bool> tagAt_;  // a tag stands before the character at this index
  size_t lo_ = 0;
  size_t hi_ = 0;
  size_t viewBegin_ = 0;
  size_t viewEnd_ = 0;
};

struct Tag {
  size_t at;
  bool opens;
  uint32_t group;
  uint32_t entry;
};

// The tags in the order they are written: at one place, the closing tags
// (of the entry applied last first), then the opening ones (of the entry
// applied first first), which is how one entry after another would have
// nested them.
std::vector<Tag> OrderedTags(const std::vector<Coloured>& coloured) {
  std::vector<Tag> tags;
  tags.reserve(coloured.size() * 2);
  for (const Coloured& c : coloured) {
    tags.push_back({c.begin, true, c.group, c.entry});
    tags.push_back({c.end, false, c.group, c.entry});
  }
  EndAnalysisIfStopped();
  std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) {
    if (a.at != b.at) return a.at < b.at;
    if (a.opens != b.opens) return !a.opens;
    const auto ka = std::make_pair(a.group, a.entry);
    const auto kb = std::make_pair(b.group, b.entry);
    return a.opens ? ka < kb : kb < ka;
  });
  return tags;
}

// The opening tags by colour (a table has few colours), made once.
class OpeningTags {
 public:
  explicit OpeningTags(const std::vector<std::shared_ptr<const KeywordIndex>>& groups) : groups_(groups) {}
  const Text& Of(const Tag& tag) {
    const Text& colour = groups_[tag.group]->Entry(tag.entry).Colour;
    for (const auto& [known, made] : made_) {
      if (known == colour) return made;
    }
    return made_.emplace_back(colour, FontTag(colour)).second;
  }

 private:
  const std::vector<std::shared_ptr<const KeywordIndex>>& groups_;
  std::vector<std::pair<TextView, Text>> made_;
};

// The text with the tags, each piece handed on in order: a stretch between
// tags to emitText, a tag to emitTag with the tag it is.
template <class EmitText, class EmitTag>
void WriteWithTags(TextView text, const std::vector<Tag>& tags, OpeningTags& opening, EmitText&& emitText,
                   EmitTag&& emitTag) {
  size_t copied = 0;
  for (const Tag& tag : tags) {
    StopPointOfShortTurn();
    emitText(text.substr(copied, tag.at - copied));
    copied = tag.at;
    emitTag(tag.opens ? TextView(opening.Of(tag)) : TextView(CloseTag()), tag);
  }
  emitText(text.substr(copied));
}

// The tags of the one pass, in the order they are written; none when no
// keyword occurs. alone: the group whose occurrences, when they are the
// only ones, decide alone where the text is trimmed; set to whether they are.
std::optional<std::vector<Tag>> TagsOf(TextView text, const std::vector<std::shared_ptr<const KeywordIndex>>& groups,
                                       uint32_t group, bool& alone) {
  std::vector<Occurrence> occurrences;
  if (!groups.empty()) occurrences = OccurrenceReader(text, groups).Read();
  alone = std::all_of(occurrences.begin(), occurrences.end(), [group](const Occurrence& o) { return o.group == group; });
  if (occurrences.empty()) return std::nullopt;
  return OrderedTags(MatchResolver(text, groups).Resolve(occurrences));
}

// Leaves out the blanks at both ends of what is written through it, as
// TrimBlanksInPlace does to the whole: leading ones are dropped, a run of
// them is held until something else follows it.
class EndBlankTrimmer {
 public:
  explicit EndBlankTrimmer(const KeywordColouring::PieceSink& write) : write_(write) {}
  void operator()(TextView piece) {
    if (!started_) {
      piece = SkipBlanks(piece);
      if (piece.empty()) return;
      started_ = true;
    }
    const size_t last = piece.find_last_not_of(kBlank);
    if (last == TextView::npos) {
      held_ += piece.size();
      return;
    }
    WriteHeld();
    write_(piece.substr(0, last + 1));
    held_ = piece.size() - (last + 1);
  }
  // Writes the blanks held so far: something other than blanks follows.
  void Release() {
    if (started_) WriteHeld();
  }

 private:
  void WriteHeld() {
    static const Text blanks(64, kBlank);
    for (; held_ > 0; held_ -= std::min(held_, blanks.size())) write_(TextView(blanks).substr(0, held_));
  }
  const KeywordColouring::PieceSink& write_;
  bool started_ = false;
  size_t held_ = 0;
};

// The stretches a keyword must not be coloured in: marked comments,
// literals and names, and the tags of keywords coloured before.
class MarkedStretches {
 public:
  explicit MarkedStretches(TextView text) {
    char32_t closer = 0;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (closer == 0) {
        closer = c == kCode210 ? kCode211 : CloserOf(c);
        begin = i;
      } else if (c == closer) {
        spans_.push_back({begin, i});
        closer = 0;
      }
    }
    if (closer != 0) spans_.push_back({begin, text.size()});
  }
  // Asked with rising offsets.
  bool Contains(size_t offset) {
    while (next_ < spans_.size() && spans_[next_].second < offset) ++next_;
    return next_ < spans_.size() && spans_[next_].first <= offset;
  }

 private:
  std::vector<std::pair<size_t, size_t>> spans_;  // [open, close] offsets
  size_t next_ = 0;
};

bool ContainsNoCase(TextView text, TextView what) {
  const auto equal = [](char32_t a, char32_t b) { return platform::AsciiLower(a) == platform::AsciiLower(b); };
  return std::search(text.begin(), text.end(), what.begin(), what.end(), equal) != text.end();
}

Text KeywordPattern(TextView keyword, bool word) {
  if (!word) return Text(keyword);
  const Text k = EscapeRegExpLiteral(keyword);
  return U"[^\\w#@](" + k + U"[^\\w#@])+|^" + k + U"[^\\w#@]";
}

// The text between used matches as it was, each used match wrapped in the
// tag; with word set the delimiters around the keyword stay outside.
Text RebuiltWithTags(const Text& text, const platform::RegExpMatches& matches, TextView colour, bool word) {
  const Text open = FontTag(colour);
  MarkedStretches marked(text);
  Text out;
  out.reserve(text.size() + matches.size() * kTagLength);
  size_t copied = 0;
  for (const platform::RegExpMatch& match : matches) {
    // The first alternative of the word pattern begins with a delimiter.
    const size_t lead = word && !match.SubMatches.empty() && !match.SubMatches[0].empty() ? 1 : 0;
    const size_t trail = word ? 1 : 0;
    if (match.Length <= lead + trail || marked.Contains(match.FirstIndex + lead)) continue;
    out.append(text, copied, match.FirstIndex + lead - copied);
    out += open;
    out.append(text, match.FirstIndex + lead, match.Length - lead - trail);
    out += CloseTag();
    copied = match.FirstIndex + match.Length - trail;
  }
  out.append(text, copied, Text::npos);
  return out;
}

}  // namespace

Text FontTag(TextView colour) {
  return Text(1, kCode210) + U"font" + Text(1, kCode212) + U"color='" + Text(colour) + U"'" + Text(1, kCode211);
}

const Text& CloseTag() {
  static const Text tag = Text(1, kCode210) + U"/font" + Text(1, kCode211);
  return tag;
}

KeywordColouring::KeywordColouring() = default;
KeywordColouring::~KeywordColouring() = default;

void KeywordColouring::AddTable(const Attributes& table, bool word) {
  if (table.Count() > 0) groups_.push_back(KeywordIndex::Of(table, word));
}

void KeywordColouring::AddEntries(const Attributes& table, const std::vector<Text>& keys, Entries kind) {
  std::vector<KeywordEntry> entries;
  for (const Text& key : keys) {
    if (table.Exists(key)) entries.push_back({key, table.Item(key)->Value});
  }
  if (entries.empty()) return;
  if (kind == Entries::Separable) separable_ = static_cast<uint32_t>(groups_.size());
  groups_.push_back(std::make_shared<const KeywordIndex>(std::move(entries), true));
}

bool KeywordColouring::HasOthers() const {
  return std::any_of(groups_.begin(), groups_.end(), [](const auto& group) { return !group->Others().empty(); });
}

// The text is trimmed once any occurrence was found, whether it was
// coloured or not.
void KeywordColouring::Apply(Text& text) const {
  if (groups_.empty()) return;
  bool alone = false;
  if (const std::optional<std::vector<Tag>> tags = TagsOf(text, groups_, kNoGroup, alone)) {
    OpeningTags opening(groups_);
    size_t length = text.size();
    for (const Tag& tag : *tags) length += tag.opens ? opening.Of(tag).size() : CloseTag().size();
    Text coloured;
    coloured.reserve(length);
    const auto append = [&coloured](TextView piece) { coloured.append(piece); };
    WriteWithTags(text, *tags, opening, append, [&append](TextView piece, const Tag&) { append(piece); });
    TrimBlanksInPlace(coloured);
    text = std::move(coloured);
  }
  for (const auto& group : groups_) {
    for (uint32_t entry : group->Others()) {
      EndAnalysisIfStopped();
      AddKeyWordColor(text, group->Entry(entry).Keyword, group->Entry(entry).Colour, group->Word());
    }
  }
}

// The separable entries apply last, so they never change where the others
// colour; leaving their tags out matches the colouring without them unless
// they alone decided that the text is trimmed. A blank before one of their
// tags is written before it, as a tag in the pieces would have it.
KeywordColouring::Applied KeywordColouring::ApplyTo(TextView text, PieceRewrite rewrite, const PieceSink& write,
                                                    const PieceSink* separate) const {
  if (HasOthers()) return Applied::No;
  const bool separating = separate && separable_ != kNoGroup && separable_ + 1 == groups_.size();
  bool alone = false;
  const std::optional<std::vector<Tag>> tags = TagsOf(text, groups_, separating ? separable_ : kNoGroup, alone);
  if (!tags) {
    rewrite(text, write);
    return separating ? Applied::Separated : Applied::Joined;
  }
  const bool apart = separating && !alone;
  OpeningTags opening(groups_);
  EndBlankTrimmer trimmer(write);
  const PieceSink trimmed = [&trimmer](TextView piece) { trimmer(piece); };
  const auto writeText = [&](TextView piece) { rewrite(piece, trimmed); };
  WriteWithTags(text, *tags, opening, writeText, [&](TextView piece, const Tag& tag) {
    if (apart && tag.group == separable_) {
      trimmer.Release();
      (*separate)(piece);
    } else {
      writeText(piece);
    }
  });
  return apart ? Applied::Separated : Applied::Joined;
}

void AddKeyWordColor(Text& text, TextView keyword, TextView colour, bool word) {
  if (keyword.empty() || colour.empty() || !ContainsNoCase(text, keyword)) return;
  platform::RegExpMatches matches;
  try {
    matches = platform::RegExp(KeywordPattern(keyword, word), true, true).Execute(text);
  } catch (const EngineError& e) {
    // A colour-table entry that is no pattern colours nothing.
    WriteLog(U"AddKeyWordColor: colour table entry [" + Text(keyword) + U"] skipped: " + e.Description(), 0);
    return;
  }
  if (matches.empty()) return;
  text = RebuiltWithTags(text, matches, colour, word);
  TrimBlanksInPlace(text);
}

}  // namespace fendrake
