#include "engine/support/SourceColouring.h"

#include <algorithm>
#include <vector>

#include "engine/support/ColorTables.h"
#include "engine/support/KeywordColouring.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/KeywordIndex.h"
#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsMarker(char32_t c) {
  // Every marker is a placeholder: text below them is passed at once.
  if (c < kCode1) return false;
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
    out.reserve(text_.size() + text_.size() / 8 + 64);
    size_t i = 0;
    while (i < text_.size()) {
      if (!MayOpenStretch(text_[i])) {
        const size_t from = i;
        while (i < text_.size() && !MayOpenStretch(text_[i])) ++i;
        out += text_.substr(from, i - from);
        continue;
      }
      StopPointOfShortTurn();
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
    if (marked_) TrimBlanksInPlace(out);
    return out;
  }

 private:
  // The characters StretchAt looks at; a run of others is plain text,
  // copied whole.
  static bool MayOpenStretch(char32_t c) {
    return c == U'-' || c == U'/' || c == U'\'' || c == U'"' || c == U'[';
  }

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

bool IsStretchMarker(char32_t c) {
  return c == kCode1 || c == kCode2 || c == kCode3 || c == kCode4 || c == kCode21 || c == kCode22;
}

// The stretch markers and the masks lie in one short stretch of
// placeholders: any other character is told by one comparison.
bool MayBeMarkerOrMask(char32_t c) {
  static_assert(kCode1 < kCode5 && kCode19 < kCode21 && kCode21 < kCode22);
  return c - kCode1 <= kCode22 - kCode1;
}

// The last stage: the stretch markers become font tags and the masks are
// undone (UnmaskText), each piece of the result handed to write in order.
void WriteAsTags(TextView text, const KeywordColouring::PieceSink& write) {
  static const Text comment = FontTag(U"teal");
  static const Text literal = FontTag(U"red");
  static const Text name = FontTag(U"black");
  size_t copied = 0;
  Text unmasked;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (!MayBeMarkerOrMask(c) || (!IsStretchMarker(c) && !MayBeMask(c))) continue;
    if (i > copied) write(text.substr(copied, i - copied));
    copied = i + 1;
    switch (c) {
      case kCode1:
        write(comment);
        break;
      case kCode3:
        write(literal);
        break;
      case kCode21:
        write(name);
        break;
      case kCode2:
      case kCode4:
      case kCode22:
        write(CloseTag());
        break;
      default: {
        unmasked.clear();
        const size_t taken = AppendUnmasked(unmasked, text, i);
        if (taken == 0) {
          copied = i;
        } else {
          write(unmasked);
          i += taken - 1;
          copied = i + 1;
        }
      }
    }
  }
  if (copied < text.size()) write(text.substr(copied));
}

Text WithoutNameQuotes(TextView name) {
  Text out;
  for (char32_t c : name) {
    if (c != U'[' && c != U']' && c != U'\'') out += c;
  }
  return out;
}

// c is the ASCII letter (given in lower case) in either case.
bool IsLetterNoCase(char32_t c, char32_t lower) { return (c | 0x20) == lower; }

// Whether the letters (lower-case ASCII) begin a word of the text in any
// ASCII case: no letter, digit or "_" before them and, with spaceAfter,
// white space after them. A plain scan: a pattern search costs a pass of
// its own over a long source for each of the two questions asked here.
bool BeginsAWord(TextView text, TextView letters, bool spaceAfter) {
  const size_t need = letters.size() + (spaceAfter ? 1 : 0);
  for (size_t i = 0; i + need <= text.size(); ++i) {
    if (!IsLetterNoCase(text[i], letters[0]) || (i > 0 && IsKeywordWordCharacter(text[i - 1]))) continue;
    size_t k = 1;
    while (k < letters.size() && IsLetterNoCase(text[i + k], letters[k])) ++k;
    if (k == letters.size() && (!spaceAfter || IsPatternSpace(text[i + k]))) return true;
  }
  return false;
}

void AddColourTables(KeywordColouring& colouring, TextView text, const Attributes* names, bool execOnly) {
  const Attributes& keywords = ColorTable(ColorTableKind::Keywords);
  const Attributes& procedures = ColorTable(ColorTableKind::Procedures);
  if (!execOnly && BeginsAWord(text, U"set", true)) colouring.AddTable(ColorTable(ColorTableKind::SetOptions), true);
  if (execOnly) {
    colouring.AddEntries(keywords, {U"EXEC"});
  } else {
    colouring.AddTable(keywords, true);
  }
  if (!execOnly && EngineDialect() != kDialectFirebird) {
    if (text.find(U"@@") != TextView::npos) colouring.AddTable(ColorTable(ColorTableKind::GlobalVariables), false);
    if (BeginsAWord(text, U"sys", false)) colouring.AddTable(ColorTable(ColorTableKind::SystemObjects), true);
  }
  if (execOnly) {
    colouring.AddEntries(procedures, {U"sp_addextendedproperty"});
  } else if (names) {
    std::vector<Text> called;
    for (const AttributeItemPtr& name : names->Items()) called.push_back(WithoutNameQuotes(name->Key));
    // Last, so that their tags can be told apart.
    colouring.AddEntries(procedures, called, KeywordColouring::Entries::Separable);
  }
}

// Keywords and the last stage in one pass where the tables allow it, so
// that the long source of a large object is never held coloured.
bool WriteColoured(Text text, const Attributes* names, bool execOnly, const KeywordColouring::PieceSink& write,
                   const KeywordColouring::PieceSink* calledTags) {
  KeywordColouring colouring;
  AddColourTables(colouring, text, names, execOnly);
  const KeywordColouring::Applied applied = colouring.ApplyTo(text, WriteAsTags, write, calledTags);
  if (applied != KeywordColouring::Applied::No) return applied == KeywordColouring::Applied::Separated;
  colouring.Apply(text);
  WriteAsTags(text, write);
  return false;
}

bool ColorCodeSourceWith(Text source, const Attributes* names, bool execOnly,
                         const std::function<void(TextView)>& write,
                         const std::function<void(TextView)>* calledTags) {
  return Guarded("modHelper", "ColorCodeSource", [&] {
    // Source text never holds the markers written here; one that arrives
    // anyway is made harmless so that it cannot open a tag in the page.
    std::replace_if(source.begin(), source.end(), IsMarker, kReplacementCharacter);
    EndAnalysisIfStopped();
    Text marked = StretchMarker(source).Run();
    // The marked copy is all the later stages read.
    Text().swap(source);
    EndAnalysisIfStopped();
    return WriteColoured(std::move(marked), names, execOnly, write, calledTags);
  }, ErrorForm::Module);
}

}  // namespace

bool ColoursCalledProcedures(const Attributes* names) {
  if (!names) return false;
  const Attributes& procedures = ColorTable(ColorTableKind::Procedures);
  for (const AttributeItemPtr& name : names->Items()) {
    if (procedures.Exists(WithoutNameQuotes(name->Key))) return true;
  }
  return false;
}

void ColorCodeSourceInto(Text source, const Attributes* names, bool execOnly,
                         const std::function<void(TextView)>& write) {
  ColorCodeSourceWith(std::move(source), names, execOnly, write, nullptr);
}

bool ColorCodeSourceApart(Text source, const Attributes* names, const std::function<void(TextView)>& write,
                          const std::function<void(TextView)>& calledTags) {
  return ColorCodeSourceWith(std::move(source), names, false, write, &calledTags);
}

Text ColorCodeSource(TextView source, const Attributes* names, bool execOnly) {
  Text html;
  html.reserve(source.size() + source.size() / 2 + 64);
  ColorCodeSourceInto(Text(source), names, execOnly, [&html](TextView piece) { html.append(piece); });
  return html;
}

}  // namespace fendrake
