#include "engine/support/SourceColouring.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/support/ColorTables.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Masking.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/Placeholders.h"
#include "engine/support/modErrorHandler.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsMarker(char32_t c) {
  switch (c) {
    case kCode1:
    case kCode2:
    case kCode3:
    case kCode4:
    case kCode21:
    case kCode22:
    case kCode210:
    case kCode211:
    case kCode212:
      return true;
    default:
      return false;
  }
}

// Source text never holds the markers written here; one that arrives anyway
// is made harmless so that it cannot open a tag in the page.
Text WithoutMarkers(TextView source) {
  Text text(source);
  std::replace_if(text.begin(), text.end(), IsMarker, kReplacementCharacter);
  return text;
}

enum class Stretch { None, Comment, Literal, QuotedName, PlainRest };

struct StretchEnd {
  Stretch kind;
  size_t end;  // one past the stretch
};

// Reads the source once, left to right, and wraps each comment, literal and
// quoted or bracketed name in its pair of markers. Because one reader sees
// all of them, a "--" inside a literal, a quote inside a comment or a
// "/*" inside a comment is just part of the stretch it stands in.
class StretchMarker {
 public:
  explicit StretchMarker(TextView text) : text_(text), slashComments_(EngineDialect() == kDialectSqlAnywhere) {}

  Text Run() {
    Text out;
    out.reserve(text_.size() + 64);
    size_t i = 0;
    while (i < text_.size()) {
      const StretchEnd found = StretchAt(i);
      const TextView stretch = text_.substr(i, found.end - i);
      switch (found.kind) {
        case Stretch::Comment:
          Wrap(out, kCode1, stretch, kCode2);
          break;
        case Stretch::Literal:
          Wrap(out, kCode3, stretch, kCode4);
          break;
        case Stretch::QuotedName:
          Wrap(out, kCode21, stretch, kCode22);
          break;
        case Stretch::None:
        case Stretch::PlainRest:
          out += stretch;
          break;
      }
      i = found.end;
    }
    return marked_ ? platform::TrimBlanks(out) : out;
  }

 private:
  void Wrap(Text& out, char32_t open, TextView stretch, char32_t close) {
    out += open;
    out += stretch;
    out += close;
    marked_ = true;
  }

  StretchEnd StretchAt(size_t i) {
    const char32_t c = text_[i];
    const char32_t next = i + 1 < text_.size() ? text_[i + 1] : U'\0';
    if ((c == U'-' && next == U'-') || (slashComments_ && c == U'/' && next == U'/')) {
      // The comment ends before its line feed, or with the text.
      return {Stretch::Comment, std::min(text_.find(U'\n', i), text_.size())};
    }
    if (c == U'/' && next == U'*') return Closed(text_.find(U"*/", i + 2), 2, Stretch::Comment, Stretch::PlainRest);
    if (c == U'\'') return Closed(text_.find(U'\'', i + 1), 1, Stretch::Literal, Stretch::PlainRest);
    if (c == U'"') return CloseOnce(i, U'"', noClosingQuote_);
    if (c == U'[') return CloseOnce(i, U']', noClosingBracket_);
    return {Stretch::None, i + 1};
  }

  StretchEnd Closed(size_t close, size_t closeLength, Stretch kind, Stretch unclosed) const {
    if (close == TextView::npos) return {unclosed, text_.size()};
    return {kind, close + closeLength};
  }

  // A name opener without its closer is a plain character. Once a search
  // has failed no later one can succeed, so it is not repeated.
  StretchEnd CloseOnce(size_t i, char32_t closer, bool& failed) {
    const size_t close = failed ? TextView::npos : text_.find(closer, i + 1);
    if (close == TextView::npos) {
      failed = true;
      return {Stretch::None, i + 1};
    }
    return {Stretch::QuotedName, close + 1};
  }

  TextView text_;
  bool slashComments_;
  bool marked_ = false;
  bool noClosingQuote_ = false;
  bool noClosingBracket_ = false;
};

Text FontTag(TextView colour) {
  return Text(1, kCode210) + U"font" + Text(1, kCode212) + U"color='" + Text(colour) + U"'" + Text(1, kCode211);
}

const Text& CloseTag() {
  static const Text tag = Text(1, kCode210) + U"/font" + Text(1, kCode211);
  return tag;
}

Text MarkersToTags(TextView text) {
  static const Text comment = FontTag(U"teal");
  static const Text literal = FontTag(U"red");
  static const Text name = FontTag(U"black");
  Text out;
  out.reserve(text.size() + 64);
  for (char32_t c : text) {
    switch (c) {
      case kCode1:
        out += comment;
        break;
      case kCode3:
        out += literal;
        break;
      case kCode21:
        out += name;
        break;
      case kCode2:
      case kCode4:
      case kCode22:
        out += CloseTag();
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool ContainsNoCase(TextView text, TextView what) {
  const auto equal = [](char32_t a, char32_t b) { return platform::AsciiLower(a) == platform::AsciiLower(b); };
  return std::search(text.begin(), text.end(), what.begin(), what.end(), equal) != text.end();
}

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
        closer = CloserOf(c);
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
  static char32_t CloserOf(char32_t c) {
    switch (c) {
      case kCode1:
        return kCode2;
      case kCode3:
        return kCode4;
      case kCode21:
        return kCode22;
      case kCode210:
        return kCode211;
      default:
        return 0;
    }
  }

  std::vector<std::pair<size_t, size_t>> spans_;  // [open, close] offsets
  size_t next_ = 0;
};

Text KeywordPattern(TextView keyword, bool word) {
  if (!word) return Text(keyword);
  const Text k = EscapeRegExpLiteral(keyword);
  return U"[^\\w#@](" + k + U"[^\\w#@])+|^" + k + U"[^\\w#@]";
}

bool IsWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

// The words of the source, lower-cased. A keyword of word characters only
// can match nowhere else, so most entries of a long table are passed over
// without a search. Tags written meanwhile add no word that may be coloured.
class SourceWords {
 public:
  explicit SourceWords(TextView text) {
    size_t i = 0;
    while (i < text.size()) {
      if (!IsWordCharacter(text[i])) {
        ++i;
        continue;
      }
      const size_t begin = i;
      while (i < text.size() && IsWordCharacter(text[i])) ++i;
      words_.insert(platform::LowerAscii(text.substr(begin, i - begin)));
    }
  }
  bool MayHold(TextView keyword) const {
    if (!std::all_of(keyword.begin(), keyword.end(), IsWordCharacter)) return true;
    return words_.count(platform::LowerAscii(keyword)) > 0;
  }

 private:
  std::unordered_set<Text> words_;
};

void ColourEntries(Text& text, const Attributes& table, bool word, const SourceWords& words) {
  for (const AttributeItemPtr& item : table.Items()) {
    if (!word || words.MayHold(item->Key)) AddKeyWordColor(text, item->Key, item->Value, word);
  }
}

void ColourEntry(Text& text, const Attributes& table, TextView key, const SourceWords& words) {
  if (words.MayHold(key) && table.Exists(key)) AddKeyWordColor(text, key, table.Item(key)->Value, true);
}

Text WithoutNameQuotes(TextView name) {
  Text out;
  for (char32_t c : name) {
    if (c != U'[' && c != U']' && c != U'\'') out += c;
  }
  return out;
}

void ColourKeywords(Text& text, const Attributes* names, bool execOnly) {
  const Attributes& keywords = ColorTable(ColorTableKind::Keywords);
  const Attributes& procedures = ColorTable(ColorTableKind::Procedures);
  const SourceWords words(text);
  if (!execOnly && platform::RegExp(U"\\bset\\s+|^\\bset\\s+", true, true).Test(text)) {
    ColourEntries(text, ColorTable(ColorTableKind::SetOptions), true, words);
  }
  if (execOnly) {
    ColourEntry(text, keywords, U"EXEC", words);
  } else {
    ColourEntries(text, keywords, true, words);
  }
  if (!execOnly && EngineDialect() != kDialectFirebird) {
    if (text.find(U"@@") != Text::npos) ColourEntries(text, ColorTable(ColorTableKind::GlobalVariables), false, words);
    if (platform::RegExp(U"\\bsys", true, true).Test(text)) {
      ColourEntries(text, ColorTable(ColorTableKind::SystemObjects), true, words);
    }
  }
  if (execOnly) {
    ColourEntry(text, procedures, U"sp_addextendedproperty", words);
  } else if (names) {
    for (const AttributeItemPtr& name : names->Items()) ColourEntry(text, procedures, WithoutNameQuotes(name->Key), words);
  }
}

// The text between used matches as it was, each used match wrapped in the
// tag; with word set the delimiters around the keyword stay outside.
Text RebuiltWithTags(const Text& text, const platform::RegExpMatches& matches, TextView colour, bool word) {
  const Text open = FontTag(colour);
  MarkedStretches marked(text);
  Text out;
  out.reserve(text.size() + matches.size() * 72);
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
  text = platform::TrimBlanks(RebuiltWithTags(text, matches, colour, word));
}

Text ColorCodeSource(TextView source, const Attributes* names, bool execOnly) {
  return Guarded("modHelper", "ColorCodeSource", [&] {
    Text text = StretchMarker(WithoutMarkers(source)).Run();
    ColourKeywords(text, names, execOnly);
    return UnmaskText(MarkersToTags(text));
  }, ErrorForm::Module);
}

}  // namespace fendrake
