#include "engine/analysis/text/CommentQuotes.h"

#include <vector>

#include "engine/support/Masking.h"
#include "engine/support/PositionTests.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;
using platform::TextView;

constexpr size_t kMarkersPerStatus = 200;
// Characters searched for markers between two stop points: a file of one
// long line with few markers is searched in moments, not in one go.
constexpr size_t kCharactersPerStopPoint = 1 << 16;

enum class Region { None, Block, Single, Double };

// A comment marker ("*/", "/*", "--") or a run of one quote character,
// as found in the text before any masking.
struct Marker {
  size_t At;
  size_t Length;
  char32_t First;
  // What must still stand at At for the marker to count: the two
  // characters of a comment marker, the first quote of a run.
  TextView Head() const {
    switch (First) {
      case U'/':
        return U"/*";
      case U'*':
        return U"*/";
      case U'-':
        return U"--";
      case U'\'':
        return U"'";
      default:
        return U"\"";
    }
  }
};

// Every marker, left to right, none overlapping: at each place a two-
// character marker or else a whole run of quotes. One pass that keeps
// three numbers per marker, where a pattern search would have built a
// match with five group texts for each of the file's markers.
std::vector<Marker> FindMarkers(TextView text) {
  std::vector<Marker> markers;
  size_t nextStopPoint = 0;
  for (size_t i = 0; i < text.size();) {
    if (i >= nextStopPoint) {
      LetHostRunOrStop();
      nextStopPoint = i + kCharactersPerStopPoint;
    }
    const char32_t c = text[i];
    const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
    if ((c == U'*' && next == U'/') || (c == U'/' && next == U'*') || (c == U'-' && next == U'-')) {
      markers.push_back({i, 2, c});
      i += 2;
    } else if (c == U'\'' || c == U'"') {
      size_t end = i + 1;
      while (end < text.size() && text[end] == c) ++end;
      markers.push_back({i, end - i, c});
      i = end;
    } else {
      ++i;
    }
  }
  return markers;
}

bool HoldsAny(TextView text, std::initializer_list<TextView> needles) {
  for (TextView needle : needles) {
    if (text.find(needle) != TextView::npos) return true;
  }
  return false;
}

// The walk over the markers; positions are indexes from 0.
class QuoteMasker {
 public:
  explicit QuoteMasker(Text& text) : text_(text) {}

  void Visit(const Marker& marker) {
    const size_t at = marker.At;
    // Inside a stretch already masked (the rest of a line comment, whose
    // "--" runs stay as they are): nothing is left to do, and walking to
    // the line's end again for each of them would make a long line of
    // dashes quadratic.
    if (at < lastClosed_) return;
    // An earlier mask already took this marker (of a run, its first quote).
    const TextView expected = marker.Head();
    if (TextView(text_).substr(at, expected.size()) != expected) return;
    if (marker.First == U'/') {
      OpenBlock(at);
    } else if (marker.First == U'*') {
      CloseBlock(at);
    } else if (marker.First == U'-') {
      LineComment(at);
    } else if (marker.Length % 2 == 1) {
      Quote(at, marker.Length, marker.First == U'\'' ? Region::Single : Region::Double);
    }
  }

  int Label() const { return label_; }

 private:
  void OpenBlock(size_t at) {
    label_ = 300;
    if (region_ != Region::None) return;
    if (IsInSingleLineComment(TextView(text_).substr(lastClosed_, at - lastClosed_))) return;
    region_ = Region::Block;
    opened_ = at + 2;
  }

  void CloseBlock(size_t at) {
    label_ = 330;
    if (region_ != Region::Block) return;
    MaskRange(opened_, at, {U"\"", U"'", U"--"}, MaskDashesAndQuotes);
    region_ = Region::None;
    lastClosed_ = at + 2;
  }

  void LineComment(size_t at) {
    label_ = 355;
    if (region_ != Region::None) return;
    size_t end = text_.find_first_of(U"\r\n", at);
    if (end == Text::npos) end = text_.size();
    MaskRange(at, end, {U"\"", U"'", U"/*", U"*/"}, MaskBlockCommentsAndQuotes);
    lastClosed_ = end;
  }

  void Quote(size_t at, size_t run, Region kind) {
    label_ = kind == Region::Single ? 400 : 450;
    if (region_ == Region::None) {
      region_ = kind;
      opened_ = at + run;
      return;
    }
    if (region_ != kind) return;
    if (kind == Region::Single) {
      MaskRange(opened_, at, {U"\"", U"/*", U"*/", U"--"}, MaskCommentsAndDoubleQuotes);
    } else {
      MaskRange(opened_, at, {U"'", U"/*", U"*/", U"--"}, MaskCommentsAndSingleQuotes);
    }
    region_ = Region::None;
    lastClosed_ = at + run;
  }

  // Masks [from, to) in place when it holds one of the needles; every mask
  // keeps the length, so nothing around it moves.
  template <class Mask>
  void MaskRange(size_t from, size_t to, std::initializer_list<TextView> needles, Mask mask) {
    if (to <= from) return;
    const TextView stretch = TextView(text_).substr(from, to - from);
    if (!HoldsAny(stretch, needles)) return;
    const Text masked = mask(stretch);
    if (masked.size() != stretch.size()) return;
    text_.replace(from, masked.size(), masked);
  }

  Text& text_;
  Region region_ = Region::None;
  size_t opened_ = 0;
  size_t lastClosed_ = 0;
  int label_ = 100;
};

}  // namespace

void HideQuotesInComments(Text& text, HTMLGeneratorEvents* events) {
  int label = 100;
  try {
    label = 110;
    const std::vector<Marker> markers = FindMarkers(text);
    label = 200;
    QuoteMasker masker(text);
    const Text total = platform::ToText(static_cast<long long>(markers.size()));
    for (size_t i = 0; i < markers.size(); ++i) {
      if ((i + 1) % kMarkersPerStatus == 0) {
        if (events) {
          events->Status(T("Preparing source file section ... (") + platform::ToText(static_cast<long long>(i + 1)) +
                         T(" of ") + total + T(")"));
        }
        LetHostRunOrStop();
      }
      masker.Visit(markers[i]);
      label = masker.Label();
    }
    label = 550;
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "HideQuotesInComments", ErrorForm::Line, platform::ToText(label));
  }
}

}  // namespace fendrake
