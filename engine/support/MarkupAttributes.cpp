#include "engine/support/MarkupAttributes.h"

#include <algorithm>
#include <vector>

#include "engine/support/TextBlockMarkers.h"
#include "engine/support/modErrorHandler.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr TextView kAngles = U"<>";
// A segment ends after the first angle bracket this far from its start.
constexpr size_t kShortestSegment = 3;

// The alternatives, in this order, each with its capture groups: name and
// equals sign before generated markup; double-quoted, single-quoted and
// unquoted values; a name without a value; a lone quote; a name and an
// equals sign at the segment's end.
const Text& AttributePattern() {
  static const Text pattern = [] {
    const Text markup(1, kGeneratedTagOpen);
    const Text blue(1, kValueColourStart);
    return U"\\b([\\w:-]+)(\\s*=\\s*[\"']?" + markup + U")" + U"|\\b([\\w:-]+)(\\s*=\\s*\")" +
           U"|\\b([\\w:-]+)(\\s*=\\s*')" + U"|\\b([\\w:-]+)(\\s*=\\s*[^\\s\"'" + markup + blue + U"]+)" +
           U"|\\b([\\w:-]+)(\\s*[\\s" + blue + U"])" + U"|([\"'])" + U"|\\b([\\w:-]+)(\\s*=\\s*$)";
  }();
  return pattern;
}

enum class Form { Markup, DoubleQuoted, SingleQuoted, Unquoted, NameOnly, LoneQuote, EqualsAtEnd };

Form FormOf(const platform::RegExpMatch& match) {
  static constexpr Form kNamed[] = {Form::Markup, Form::DoubleQuoted, Form::SingleQuoted, Form::Unquoted,
                                    Form::NameOnly};
  for (size_t i = 0; i < 5; ++i) {
    if (!match.SubMatches[2 * i].empty()) return kNamed[i];
  }
  return match.SubMatches[10].empty() ? Form::EqualsAtEnd : Form::LoneQuote;
}

// What one match colours: a name [start, nameEnd) and a value
// [nameEnd or start, valueEnd).
struct Colouring {
  size_t start = 0;
  size_t nameEnd = 0;
  size_t valueEnd = 0;
  bool named = true;
  bool valued = true;
};

class SegmentColourer {
 public:
  SegmentColourer(TextView segment, Text& continuation) : seg_(segment), continuation_(continuation) {}

  Text Run() {
    const platform::RegExpMatches matches = platform::RegExp(AttributePattern(), true, true).Execute(seg_);
    const size_t firstNonBlank = seg_.find_first_not_of(U' ');
    Text out;
    out.reserve(seg_.size() + 8 * matches.size());
    size_t copied = 0;
    for (const platform::RegExpMatch& match : matches) {
      const size_t at = match.FirstIndex;
      const bool free = !InsideBlue(at) && at >= copied;
      if (!free && at != firstNonBlank) continue;
      Colouring c;
      if (!Measure(match, c)) continue;
      Append(out, c, copied);
      copied = c.valued ? c.valueEnd : c.nameEnd;
    }
    out.append(seg_.substr(copied));
    return out;
  }

 private:
  // Inside a stretch already coloured blue: the last code 222 before the
  // place comes after the last code 223 before it.
  bool InsideBlue(size_t at) {
    for (; scanned_ < at; ++scanned_) {
      if (seg_[scanned_] == kValueColourStart) lastOpen_ = scanned_ + 1;
      if (seg_[scanned_] == kValueColourEnd) lastClose_ = scanned_ + 1;
    }
    return lastOpen_ > lastClose_;
  }

  bool Measure(const platform::RegExpMatch& match, Colouring& c) const {
    const Form form = FormOf(match);
    const size_t at = match.FirstIndex;
    const size_t end = at + match.Length;
    c.start = at;
    if (form == Form::LoneQuote) {
      const size_t partner = seg_.find(seg_[at], at + 1);
      if (partner == TextView::npos) return false;
      c.named = false;
      c.nameEnd = at;
      c.valueEnd = partner + 1;
      return true;
    }
    c.nameEnd = at + match.SubMatches[2 * static_cast<size_t>(form)].size();
    switch (form) {
      case Form::Markup:
        c.valueEnd = MarkupValueEnd(end, c.nameEnd);
        break;
      case Form::DoubleQuoted:
      case Form::SingleQuoted:
        c.valueEnd = QuotedValueEnd(end, seg_[end - 1]);
        break;
      case Form::Unquoted:
        c.valueEnd = UnquotedValueEnd(end);
        break;
      case Form::NameOnly:
        c.valued = false;
        break;
      default:  // EqualsAtEnd
        c.nameEnd = at + match.SubMatches[11].size();
        c.valueEnd = seg_.size();
        continuation_ = U"=";
    }
    return true;
  }

  // One past the next generated "</a>" from the place, or npos.
  size_t GeneratedLinkEnd(size_t from) const {
    static const Text link = Text{kGeneratedTagOpen, U'/', U'a', kGeneratedTagClose};
    const size_t found = seg_.find(link, from);
    return found == TextView::npos ? found : found + link.size();
  }

  size_t MarkupValueEnd(size_t end, size_t nameEnd) const {
    const size_t link = GeneratedLinkEnd(end);
    if (link != TextView::npos) return link;
    const size_t equals = seg_.find(U'=', nameEnd);
    continuation_ = equals + 1 < seg_.size() ? Text(1, seg_[equals + 1]) : Text();
    return seg_.size();
  }

  size_t QuotedValueEnd(size_t end, char32_t quote) const {
    if (end < seg_.size() && seg_[end] == kGeneratedTagOpen) {
      const size_t link = GeneratedLinkEnd(end);
      if (link != TextView::npos) return link;
    }
    const size_t closing = seg_.find(quote, end);
    if (closing != TextView::npos) return closing + 1;
    const size_t blue = seg_.find(kValueColourStart, end);
    if (blue != TextView::npos) return blue;
    continuation_ = Text(1, quote);
    return seg_.size();
  }

  size_t UnquotedValueEnd(size_t end) const {
    if (end < seg_.size() && seg_[end] == U' ') return end;
    if (end < seg_.size() && seg_[end] == kGeneratedTagOpen) {
      const size_t link = GeneratedLinkEnd(end);
      if (link != TextView::npos) return link;
    }
    const size_t blank = seg_.find(U' ', end);
    if (blank != TextView::npos) return blank + 1;
    const size_t blue = seg_.find(kValueColourStart, end);
    if (blue != TextView::npos) return blue;
    continuation_ = U"'";
    return seg_.size();
  }

  void Append(Text& out, const Colouring& c, size_t copied) const {
    out.append(seg_.substr(copied, c.start - copied));
    if (c.named) {
      out += kAttributeColourStart;
      out.append(seg_.substr(c.start, c.nameEnd - c.start));
      out += kAttributeColourEnd;
    }
    if (c.valued) {
      out += kValueColourStart;
      out += WithoutValueMarkers(seg_.substr(c.nameEnd, c.valueEnd - c.nameEnd));
      out += kValueColourEnd;
    }
  }

  TextView seg_;
  Text& continuation_;
  size_t scanned_ = 0;
  size_t lastOpen_ = 0;   // one past the last code 222 seen, 0 for none
  size_t lastClose_ = 0;  // one past the last code 223 seen, 0 for none
};

// The end of the segment that starts at the place: one character after the
// first angle bracket at least kShortestSegment characters on.
size_t SegmentEnd(TextView text, size_t start) {
  const size_t angle = text.find_first_of(kAngles, start + kShortestSegment);
  return angle == TextView::npos ? text.size() : std::min(angle + 2, text.size());
}

// Where the segments start: at the text's start when it continues a tag,
// then at the character before every "<" (the opening marker of a marked
// tag).
std::vector<size_t> SegmentStarts(TextView text, bool fromStart) {
  std::vector<size_t> starts;
  if (fromStart) starts.push_back(0);
  for (size_t at = text.find(U'<'); at != TextView::npos; at = text.find(U'<', at + 1)) {
    starts.push_back(at == 0 ? 0 : at - 1);
  }
  return starts;
}

// Colours the segments in order; each later start is shifted by what the
// earlier segments added. The text is kept as `head` (worked on) and the
// rest of the source from `tail`, so a segment is coloured where it stands
// without copying the whole text each time.
Text ColourSegments(const Text& source, const std::vector<size_t>& starts, Text& continuation) {
  Text head;
  head.reserve(source.size() + source.size() / 4);
  size_t tail = 0;
  long long growth = 0;
  for (size_t start : starts) {
    const size_t at = static_cast<size_t>(std::max(0LL, static_cast<long long>(start) + growth));
    Text work;
    if (at < head.size()) {
      work.assign(head, at, Text::npos);
      head.resize(at);
    } else {
      const size_t moved = std::min(at - head.size(), source.size() - tail);
      head.append(source, tail, moved);
      tail += moved;
    }
    // Enough of the source to hold the segment's end.
    size_t end = SegmentEnd(work, 0);
    while (end == work.size() && tail < source.size()) {
      const size_t angle = source.find_first_of(kAngles, tail + (work.size() < kShortestSegment
                                                                    ? kShortestSegment - work.size()
                                                                    : 0));
      const size_t upTo = angle == Text::npos ? source.size() : std::min(angle + 2, source.size());
      work.append(source, tail, upTo - tail);
      tail = upTo;
      end = SegmentEnd(work, 0);
    }
    const Text coloured = AddAttributeColors(TextView(work).substr(0, end), continuation);
    growth += static_cast<long long>(coloured.size()) - static_cast<long long>(end);
    head += coloured;
    head.append(work, end, Text::npos);
  }
  head.append(source, tail, Text::npos);
  return head;
}

Text ColourFirstSegment(const Text& text, Text& continuation) {
  const size_t end = SegmentEnd(text, 0);
  return AddAttributeColors(TextView(text).substr(0, end), continuation) + text.substr(end);
}

// The value prefix put in front of a continued value, taken off again; the
// value then starts with code 222.
Text WithoutValuePrefix(const Text& text, char32_t quote) {
  const Text coloured = {kAttributeColourStart, U'a', kAttributeColourEnd, kValueColourStart, U'=', quote};
  if (text.starts_with(coloured)) return kValueColourStart + text.substr(coloured.size());
  const Text plain = {U'a', U'=', quote};
  if (text.starts_with(plain)) return text.substr(plain.size());
  return text;
}

}  // namespace

Text AddAttributeColors(TextView segment, Text& continuation) {
  const Text before = continuation;
  try {
    return SegmentColourer(segment, continuation).Run();
  } catch (...) {
    continuation = before;
    return Text(segment);
  }
}

ColouredText ColorCodeHTMLAttributes(TextView text, TextView context, bool continuesTag) {
  return Guarded("TextBlock", "ColorCodeHTMLAttributes", [&] {
    ColouredText result;
    const bool quoted = context == U"\"" || context == U"'";
    const bool equals = context == U"=";
    Text work = quoted ? U"a=" + Text(context) + Text(text) : Text(text);
    if (equals) work = ColourFirstSegment(work, result.Continuation);
    work = ColourSegments(work, SegmentStarts(work, continuesTag || quoted || equals), result.Continuation);
    result.Text = quoted ? WithoutValuePrefix(work, context[0]) : std::move(work);
    return result;
  });
}

}  // namespace fendrake
