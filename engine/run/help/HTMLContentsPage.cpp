#include "engine/run/help/HTMLContentsPage.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/TOCData.h"
#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageNames.h"
#include "engine/support/HTMLText.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SectionPageName.h"
#include "engine/support/SafeText.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "platform/RegExp.h"
#include "platform/XmlDocument.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char32_t kLineBreak[] = U"\r\n";

// Opening and closing of the banner shared with the index page.
Text PageHead(const RunContext& run) {
  return T("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><HEAD>"
           "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>"
           "<link REL='stylesheet' TYPE='text/css' HREF='") +
         EscapeHTML(run.StyleSheet) +
         T("'><SCRIPT type='text/javascript' SRC='doc.js' language='javascript1.1'>"
           "</SCRIPT></HEAD><BODY><div id='divBanner'><TABLE CLASS='tocBanner' CELLSPACING='0' cellpadding='0'>"
           "<tr><td colspan='5' height='3px'></td></tr>");
}

Text Caption(const Text& text) { return EscapeHTML(text); }

Text Header(RunContext& run) {
  auto& general = run.Engine->Formatter();
  const Text overview = Caption(general.TypeName().Overview());
  return PageHead(run) +
         T("<TR><td align='right' width='5px'>&nbsp;</td><TD id='tocContents' class='tdActiveTab' title='") +
         Caption(general.ToCContentsTitle()) + T("'>") + Caption(general.ToCContents()) +
         T("</TD><td align='left' width='20px'>&nbsp;</td>") +
         T("<TD id='tocIndex' class='tdInActiveTab' onClick='location.href=\"CartalHTMLIndex.html\";' title='") +
         Caption(general.ToCIndexTitle()) + T("'>") + Caption(general.ToCIndex()) +
         T("</TD><td align='left' width='100%'>&nbsp;</td></TR></TABLE></div><DIV id='divToCContent'>"
           "<img  src='tocdoc.gif' class='tocImage' style='position:relative; left:0px; ' "
           "onclick=' openLink (\"o1\");' title='") +
         overview + T("' alt='") + overview +
         T("'><a id='o1' href='default.html' title='") + overview +
         T("' target='right' style='position:relative; left:4px;' class='clsSectionLink'>") +
         platform::ReplaceAll(overview, U" ", U"&nbsp;") + T("</a><br/>");
}

const Text kFooter = T("<div id='divToCFooter'/></BODY></HTML>");

using Bytes = std::string;
using BytesView = std::string_view;
using namespace std::string_view_literals;

using platform::AsciiLowerByte;

// Where what (lower case) stands in the UTF-8 text from at on, without
// regard to ASCII case.
size_t FindNoCase(BytesView text, BytesView what, size_t at) {
  const auto equal = [](char x, char y) { return AsciiLowerByte(x) == y; };
  if (!what.empty() && !(what[0] >= 'a' && what[0] <= 'z')) {
    // A first byte that is no letter is found as it is: the tags searched
    // for begin with "<".
    for (size_t hit = text.find(what[0], at); hit != BytesView::npos; hit = text.find(what[0], hit + 1)) {
      if (text.size() - hit < what.size()) return BytesView::npos;
      if (std::equal(what.begin() + 1, what.end(), text.begin() + static_cast<ptrdiff_t>(hit + 1),
                     [](char w, char t) { return AsciiLowerByte(t) == w; })) {
        return hit;
      }
    }
    return BytesView::npos;
  }
  const auto hit = std::search(text.begin() + static_cast<ptrdiff_t>(std::min(at, text.size())), text.end(),
                               what.begin(), what.end(), equal);
  return hit == text.end() ? BytesView::npos : static_cast<size_t>(hit - text.begin());
}

struct SitemapTarget {
  Text Target;
  Text Title;
};

bool IsXmlBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

// A character an XML attribute keeps as it is: not markup, not a quote, no
// line break or tab (the parser would turn those into blanks), no control.
bool IsPlainValueChar(char32_t c) {
  return c >= 0x20 && c != U'<' && c != U'&' && c != U'"' && (c < 0xD800 || (c > 0xDFFF && c < 0xFFFE)) &&
         c <= 0x10FFFF;
}

// One character reference or predefined entity at text[at] ("&"): its
// character, and at moved past it. False when it is not one of those or
// names a character XML does not allow.
bool ReadReference(TextView text, size_t& at, Text& out) {
  const size_t end = text.find(U';', at);
  if (end == TextView::npos || end - at > 12) return false;
  const TextView name = text.substr(at + 1, end - at - 1);
  static const std::pair<TextView, char32_t> kNamed[] = {
      {U"amp", U'&'}, {U"lt", U'<'}, {U"gt", U'>'}, {U"quot", U'"'}, {U"apos", U'\''}};
  for (const auto& [entity, c] : kNamed) {
    if (name == entity) {
      out += c;
      at = end + 1;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != U'#') return false;
  const bool hex = name[1] == U'x';
  const TextView digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  char32_t value = 0;
  for (char32_t d : digits) {
    const int digit = d >= U'0' && d <= U'9'                  ? static_cast<int>(d - U'0')
                      : hex && d >= U'a' && d <= U'f'         ? static_cast<int>(d - U'a' + 10)
                      : hex && d >= U'A' && d <= U'F'         ? static_cast<int>(d - U'A' + 10)
                                                              : -1;
    if (digit < 0) return false;
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    if (value > 0x10FFFF) return false;
  }
  if (!(value == 0x9 || value == 0xA || value == 0xD || IsPlainValueChar(value) || value == U'<' ||
        value == U'&' || value == U'"')) {
    return false;
  }
  out += value;
  at = end + 1;
  return true;
}

// A double-quoted attribute value from text[at] (after its quote) up to its
// closing quote, references decoded; at moved past the closing quote.
bool ReadQuotedValue(TextView text, size_t& at, Text& out) {
  while (at < text.size()) {
    const char32_t c = text[at];
    if (c == U'"') {
      ++at;
      return true;
    }
    if (c == U'&') {
      if (!ReadReference(text, at, out)) return false;
      continue;
    }
    if (!IsPlainValueChar(c)) return false;
    // The plain run goes over whole: a contents entry's name and file are
    // mostly such runs.
    size_t end = at + 1;
    while (end < text.size() && text[end] != U'"' && text[end] != U'&' && IsPlainValueChar(text[end])) ++end;
    out.append(text.substr(at, end - at));
    at = end;
  }
  return false;
}

bool ReadLiteral(TextView text, size_t& at, TextView literal) {
  if (text.substr(at, literal.size()) != literal) return false;
  at += literal.size();
  return true;
}

// The parameters as the contents writers spell them: only blanks and
// '<param name="..." value="...">' tags. Reading them directly spares an
// XML document per contents entry; false (nothing read) for any other
// shape, which the XML reading then decides.
bool ReadWrittenParameters(TextView parameters, SitemapTarget& link) {
  bool haveTarget = false;
  bool haveTitle = false;
  size_t at = 0;
  for (;;) {
    while (at < parameters.size() && IsXmlBlank(parameters[at])) ++at;
    if (at == parameters.size()) return true;
    Text name;
    Text value;
    if (!ReadLiteral(parameters, at, U"<param name=\"") || !ReadQuotedValue(parameters, at, name) ||
        !ReadLiteral(parameters, at, U" value=\"") || !ReadQuotedValue(parameters, at, value)) {
      return false;
    }
    if (!ReadLiteral(parameters, at, U">") && !ReadLiteral(parameters, at, U"/>") &&
        !ReadLiteral(parameters, at, U" />")) {
      return false;
    }
    if (name == U"Local" && !haveTarget) {
      link.Target = std::move(value);
      haveTarget = true;
    } else if (name == U"Name" && !haveTitle) {
      link.Title = std::move(value);
      haveTitle = true;
    }
  }
}

// The Name and Local parameters of one sitemap object. Each "<param ...>"
// tag is closed as XML; quoted values may hold ">" and entities. Nothing
// when the parameters do not read as XML.
std::optional<SitemapTarget> ReadParameters(TextView parameters) {
  SitemapTarget written;
  if (ReadWrittenParameters(parameters, written)) return written;
  static const platform::RegExp paramTag(
      U"<(param(?:\\s+[^\\s=>/]+\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>\"']+))*)\\s*/?>", true, true);
  const Text xml = T("<a>") + paramTag.Replace(parameters, U"<$1/>") + T("</a>");
  platform::XmlDocument document;
  if (!document.LoadXML(xml)) return std::nullopt;
  auto value = [&](const char* name) {
    const auto node = document.selectSingleNode(T("//param[@name='") + T(name) + T("']/@value"));
    return node ? node.text() : Text();
  };
  return SitemapTarget{value("Local"), value("Name")};
}

// The name and file an entry's sitemap object reads back as, when they are
// the entry's own: its name unmasked, control characters as blanks, and its
// safe file name, with no character the reading would refuse or decode.
// Nothing when the object must be read to know (the reading decides).
std::optional<SitemapTarget> EntryTarget(const TOCDatum& entry) {
  SitemapTarget link{SafeFileName(platform::FromUtf8(entry.Value())), UnmaskedText(platform::FromUtf8(entry.Key()))};
  for (char32_t& c : link.Title) {
    if (c < 0x20 || c == 0x7F) c = U' ';
    if (!IsPlainValueChar(c) && c != U'<' && c != U'&' && c != U'"') return std::nullopt;
  }
  for (const char32_t c : link.Target) {
    if (!IsPlainValueChar(c)) return std::nullopt;
  }
  return link;
}

// HTML text whose runs of three or more "x" or "y" are written as character
// references: the list's indentation is put in where "xxx" and "yyy" stand,
// and an object named "Taxxxes" must not be read as one of them. A browser
// shows and follows the references as the letters.
void AppendGuardedFromIndents(Bytes& out, BytesView text) {
  size_t copied = 0;
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    size_t end = at + 1;
    if (c == 'x' || c == 'y') {
      while (end < text.size() && text[end] == c) ++end;
      if (end - at >= 3) {
        out.append(text, copied, at - copied);
        for (size_t i = at; i < end; ++i) out += c == 'x' ? "&#120;" : "&#121;";
        copied = end;
      }
    }
    at = end;
  }
  out.append(text, copied);
}

// The texts one leaf is made through, kept from leaf to leaf: a large
// project's page has one leaf per object.
struct LeafScratch {
  Text Escaped;
  Bytes Utf8;
  Bytes Title;
  Bytes Href;
};

// text escaped as HTML, in UTF-8, guarded from the indentation, into out.
void GuardedHTML(LeafScratch& scratch, Bytes& out) {
  scratch.Utf8.clear();
  platform::AppendUtf8(scratch.Utf8, scratch.Escaped);
  out.clear();
  AppendGuardedFromIndents(out, scratch.Utf8);
}

// One leaf of the page, written straight as UTF-8: the page of a large
// project holds one per object. Its blanks shown as "&nbsp;".
void AppendLeafLink(Bytes& out, size_t n, const SitemapTarget& link, LeafScratch& scratch) {
  char id[24] = {'a'};
  const BytesView idText(id, static_cast<size_t>(std::to_chars(id + 1, std::end(id), n).ptr - id));
  scratch.Escaped.clear();
  platform::AppendEscapedHTML(scratch.Escaped, link.Title);
  GuardedHTML(scratch, scratch.Title);
  scratch.Escaped.clear();
  AppendEscapedPageHref(scratch.Escaped, link.Target);
  GuardedHTML(scratch, scratch.Href);
  const Bytes& title = scratch.Title;
  out += "<img  src='tocdoc.gif' class='tocImage' style='position:relative; left:xxxpx; ' onclick=' openLink (\""sv;
  out += idText;
  out += "\");' title='"sv;
  out += title;
  out += "' alt='"sv;
  out += title;
  out += "'><a id='"sv;
  out += idText;
  out += "' href='"sv;
  out += scratch.Href;
  out += "' style='position:relative; left:yyypx; padding-right:xxxpx;' title='"sv;
  out += title;
  out += "' target='right' class='clsSectionLink'>"sv;
  for (size_t at = 0; at < title.size();) {
    size_t blank = title.find(' ', at);
    if (blank == Bytes::npos) blank = title.size();
    out.append(title, at, blank - at);
    if (blank < title.size()) out += "&nbsp;"sv;
    at = blank + 1;
  }
  out += "</a><br/>"sv;
}

bool IsPatternSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void SkipPatternSpaces(BytesView text, size_t& at) {
  while (at < text.size() && IsPatternSpace(text[at])) ++at;
}

bool ReadWordNoCase(BytesView text, size_t& at, BytesView word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (AsciiLowerByte(text[at + i]) != word[i]) return false;
  }
  at += word.size();
  return true;
}

bool ReadQuote(BytesView text, size_t& at) {
  if (at >= text.size() || (text[at] != '\'' && text[at] != '"')) return false;
  ++at;
  return true;
}

// The next '<object type="text/sitemap">' tag at or after from (any case,
// blanks around the parts, either quote); its length in length.
size_t FindObjectTag(BytesView text, size_t from, size_t& length) {
  for (size_t at = text.find('<', from); at != BytesView::npos; at = text.find('<', at + 1)) {
    size_t p = at + 1;
    if (!ReadWordNoCase(text, p, "object")) continue;
    const size_t afterName = p;
    SkipPatternSpaces(text, p);
    if (p == afterName || !ReadWordNoCase(text, p, "type")) continue;
    SkipPatternSpaces(text, p);
    if (p >= text.size() || text[p] != '=') continue;
    SkipPatternSpaces(text, ++p);
    if (!ReadQuote(text, p) || !ReadWordNoCase(text, p, "text/sitemap") || !ReadQuote(text, p)) continue;
    SkipPatternSpaces(text, p);
    if (p >= text.size() || text[p] != '>') continue;
    length = p + 1 - at;
    return at;
  }
  return BytesView::npos;
}

// Where the last character before end starts (UTF-8), not before from.
size_t StartOfLastCharacter(BytesView text, size_t from, size_t end) {
  size_t at = end - 1;
  while (at > from && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// Bytes with "xxx" and "yyy" replaced by the two numbers, in one pass (the
// two replacements cannot meet, so the order does not matter).
template <class Sink>
void AppendIndented(Sink& out, BytesView text, long long x, long long y) {
  const Bytes xText = std::to_string(x);
  const Bytes yText = std::to_string(y);
  size_t copied = 0;
  for (size_t i = 0; i + 3 <= text.size();) {
    const BytesView three = text.substr(i, 3);
    if (three != "xxx" && three != "yyy") {
      ++i;
      continue;
    }
    out.Emit(text.substr(copied, i - copied));
    out.Emit(three[0] == 'x' ? xText : yText);
    i += 3;
    copied = i;
  }
  out.Emit(text.substr(copied));
}

BytesView TrimBytes(BytesView text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == BytesView::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// Removes every what (lower case, any case in text) in place; the text
// only shrinks.
void RemoveNoCaseInPlace(Bytes& text, BytesView what) {
  size_t kept = 0;
  size_t at = 0;
  const auto keep = [&](size_t end) {
    if (kept != at) std::copy(text.begin() + static_cast<ptrdiff_t>(at), text.begin() + static_cast<ptrdiff_t>(end),
                              text.begin() + static_cast<ptrdiff_t>(kept));
    kept += end - at;
  };
  for (size_t hit; (hit = FindNoCase(text, what, at)) != Bytes::npos; at = hit + what.size()) keep(hit);
  keep(text.size());
  text.resize(kept);
}

// Links as a list's closing writes them, straight into a sink: "<li>" (any
// case) taken out, blanks trimmed, "xxx" and "yyy" replaced by the two
// numbers; the same as trimming, removing, trimming again and
// AppendIndented, without a copy of a long list.
template <class Sink>
class LeafFilter {
 public:
  LeafFilter(Sink& out, long long x, long long y) : out_(out), x_(std::to_string(x)), y_(std::to_string(y)) {}

  void Write(BytesView text) {
    for (size_t i = 0; i < text.size();) {
      size_t at = i;
      const char c = text[i];
      if (c == '<' && ReadWordNoCase(text, at, "<li>")) {
        i = at;
        continue;
      }
      if (c == 'x' || c == 'y' || (c == ' ' && !started_)) {
        Take(c);
        ++i;
        continue;
      }
      // A run that holds no "x", "y" or "<li>" goes over whole; only its
      // blanks at the end of the text wait, for they may end the links.
      size_t end = NextStop(text, i + 1);
      while (end < text.size() && !EndsRun(text, end)) end = NextStop(text, end + 1);
      BytesView run = text.substr(i, end - i);
      size_t held = 0;
      if (end == text.size()) {
        const size_t kept = run.find_last_not_of(' ') + 1;
        held = run.size() - kept;
        run = run.substr(0, kept);
      }
      if (!run.empty()) TakeRun(run);
      blanks_ += held;
      i = end;
    }
  }

  void Finish() {
    pending_.append(window_, windowSize_);
    windowSize_ = 0;
    Flush();
  }

 private:
  static constexpr size_t kFlushAt = 1 << 12;

  void Take(char c) {
    if (c == ' ') {
      if (started_) ++blanks_;
      return;
    }
    started_ = true;
    for (; blanks_ > 0; --blanks_) Shift(' ');
    Shift(c);
  }

  // The first "x", "y" or "<" at or after from (the end when none is):
  // eight bytes are looked at together, as a large contents page is
  // mostly runs without them.
  static size_t NextStop(BytesView text, size_t from) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    const auto holds = [](uint64_t word, char c) {
      const uint64_t v = word ^ (kOnes * static_cast<unsigned char>(c));
      return (v - kOnes) & ~v & kHighs;
    };
    for (; from + 8 <= text.size(); from += 8) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + from, 8);
      if ((holds(word, 'x') | holds(word, 'y') | holds(word, '<')) != 0) break;
    }
    while (from < text.size() && text[from] != 'x' && text[from] != 'y' && text[from] != '<') ++from;
    return from;
  }

  // Where a run of characters that only move the window on ends: at a
  // character that may begin "xxx" or "yyy", or at "<li>".
  static bool EndsRun(BytesView text, size_t at) {
    const char c = text[at];
    if (c == 'x' || c == 'y') return true;
    return c == '<' && ReadWordNoCase(text, at, "<li>");
  }

  // A run as Take would take it character by character (the first no
  // blank unless a character was taken before): the held blanks, the
  // window and all but the run's last two characters go out as they are,
  // and those two wait in the window.
  void TakeRun(BytesView run) {
    if (run.size() < 2) {
      Take(run[0]);
      return;
    }
    started_ = true;
    pending_.append(window_, windowSize_);
    pending_.append(blanks_, ' ');
    blanks_ = 0;
    pending_.append(run.substr(0, run.size() - 2));
    window_[0] = run[run.size() - 2];
    window_[1] = run.back();
    windowSize_ = 2;
    if (pending_.size() >= kFlushAt) Flush();
  }

  // The characters go out through a small buffer of their own: one call
  // into the sink per character made the contents page slow to write.
  void Shift(char c) {
    if (windowSize_ < 2) {
      window_[windowSize_++] = c;
      return;
    }
    if (window_[0] == c && window_[1] == c && (c == 'x' || c == 'y')) {
      pending_ += c == 'x' ? x_ : y_;
      windowSize_ = 0;
    } else {
      pending_ += window_[0];
      window_[0] = window_[1];
      window_[1] = c;
    }
    if (pending_.size() >= kFlushAt) Flush();
  }

  void Flush() {
    out_.Emit(pending_);
    pending_.clear();
  }

  Sink& out_;
  Bytes x_;
  Bytes y_;
  char window_[2] = {};     // up to two characters that may begin "xxx" or "yyy"
  size_t windowSize_ = 0;
  Bytes pending_;           // filtered characters not yet given to out_
  bool started_ = false;    // a character other than a blank was taken
  size_t blanks_ = 0;       // blanks held until a character follows them
};

// Bytes set aside in an unnamed temporary file (gone with the process),
// read back in blocks. A file that cannot be made or written takes nothing
// more: what it holds stays readable, and the caller keeps the rest.
class SpillFile {
 public:
  bool Write(BytesView bytes) {
    if (failed_) return false;
    if (!file_) file_.reset(std::tmpfile());
    if (!file_ || std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
      failed_ = true;
      return false;
    }
    size_ += bytes.size();
    return true;
  }
  size_t Size() const { return size_; }
  // Hands what was written to take, in blocks, in order, then empties the
  // file. A block that cannot be read back ends the run as a failure.
  template <class Take>
  void ReadBack(Take&& take) {
    if (size_ == 0) return;
    Bytes block(kBlock, '\0');
    std::rewind(file_.get());
    for (size_t left = size_; left > 0;) {
      const size_t want = std::min(left, kBlock);
      if (std::fread(block.data(), 1, want, file_.get()) != want) {
        throw EngineError(platform::kErrFileNotFound, T("Fendrake"),
                          T("The contents page's temporary file could not be read back."));
      }
      take(BytesView(block).substr(0, want));
      left -= want;
    }
    file_.reset();
    size_ = 0;
  }

 private:
  static constexpr size_t kBlock = 1 << 16;
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  size_t size_ = 0;
  bool failed_ = false;
};

// The flat page (header, one link per sitemap object with a target, the
// markup between the objects kept, footer) nested as it is written: a link
// followed by a list becomes a collapsible book holding that list and every
// list that follows it directly (as the help contents nest a group's
// sub-groups and its own entries), so a book closes only when a link or a
// heading of its own level comes or the list around it closes. Only the
// stretch since the last list tag is held, and the page goes out in
// blocks, so a large contents page is never held whole;
// a stretch longer than heldAtMost (a group of many thousand objects) waits
// in a temporary file until its tag says what it is.
// A page with fewer than two list tags is written as it is.
class NestedPageWriter {
 public:
  NestedPageWriter(std::ostream& out, size_t heldAtMost) : out_(out), heldAtMost_(heldAtMost) {}

  void Append(BytesView piece) {
    if (nesting_) {
      AppendJoined(piece);
      TakeStretches();
      return;
    }
    pending_.append(piece);
    CountListTags();
    if (tagsSeen_ < 2) return;
    nesting_ = true;
    scanFrom_ = 0;
    Bytes raw;
    raw.swap(pending_);
    AppendJoined(raw);
    TakeStretches();
  }

  void Finish() {
    if (!nesting_) {
      Emit(pending_);
    } else {
      if (heldReturn_) pending_ += '\r';
      CloseFinishedBook();
      for (; !books_.empty(); books_.pop_back()) {
        if (books_.back()) Emit("</div>\r\n");
      }
      // What follows the last list: the footer.
      Bytes rest(TrimBytes(WholeStretch(pending_.size())));
      RemoveNoCaseInPlace(rest, "<li>");
      RemoveNoCaseInPlace(rest, "</ul>");
      Emit(rest);
    }
    Flush();
  }

  void Emit(BytesView bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlock) Flush();
  }

 private:
  static constexpr size_t kBlock = 1 << 16;

  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  // The next "<ul>" or "</ul>" (any case) at or after from; its length in
  // length.
  static size_t NextListTag(BytesView text, size_t from, size_t& length) {
    for (size_t at = text.find('<', from); at != BytesView::npos; at = text.find('<', at + 1)) {
      size_t p = at + 1;
      const bool closing = p < text.size() && text[p] == '/';
      if (closing) ++p;
      if (ReadWordNoCase(text, p, "ul>")) {
        length = closing ? 5 : 4;
        return at;
      }
    }
    return BytesView::npos;
  }

  void CountListTags() {
    size_t length = 0;
    for (size_t at = NextListTag(pending_, scanFrom_, length); at != Bytes::npos && tagsSeen_ < 2;
         at = NextListTag(pending_, scanFrom_, length)) {
      ++tagsSeen_;
      scanFrom_ = at + length;
    }
    scanFrom_ = std::max(scanFrom_, pending_.size() < 4 ? size_t{0} : pending_.size() - 4);
  }

  // Line breaks as blanks; a carriage return at the end of a piece waits
  // for the next one.
  void AppendJoined(BytesView piece) {
    for (size_t at = 0; at < piece.size();) {
      if (heldReturn_) {
        heldReturn_ = false;
        if (piece[at] == '\n') {
          pending_ += ' ';
          ++at;
          continue;
        }
        pending_ += '\r';
      }
      // The run up to the next carriage return goes over whole.
      size_t cr = piece.find('\r', at);
      if (cr == BytesView::npos) cr = piece.size();
      pending_.append(piece.substr(at, cr - at));
      at = cr;
      if (at < piece.size()) {
        heldReturn_ = true;
        ++at;
      }
    }
  }

  void TakeStretches() {
    size_t length = 0;
    for (size_t at = NextListTag(pending_, scanFrom_, length); at != Bytes::npos;
         at = NextListTag(pending_, scanFrom_, length)) {
      if (!firstTaken_) {
        // What stands before the first list: the header, as it is.
        Emit(BytesView(pending_).substr(0, at));
        firstTaken_ = true;
        stretchStart_ = at;
      }
      TakeStretch(at, length == 5);
      stretchStart_ = at + length;
      scanFrom_ = stretchStart_;
    }
    // Keep the stretch not yet closed; a tag may begin at its end.
    pending_.erase(0, stretchStart_);
    stretchStart_ = 0;
    if (firstTaken_ && pending_.size() > heldAtMost_ + kTagTail) SetAside();
    scanFrom_ = pending_.size() < 4 ? 0 : pending_.size() - 4;
  }

  // The open stretch but its last bytes, where a tag may begin, goes to
  // the file; it stays in memory when the file takes no more.
  void SetAside() {
    const size_t keep = pending_.size() - kTagTail;
    if (!spill_.Write(BytesView(pending_).substr(0, keep))) return;
    pending_.erase(0, keep);
  }

  // The stretch from stretchStart_ to end, whole: its part in the file
  // first. Only a heading or the footer is read back this way.
  Bytes WholeStretch(size_t end) {
    Bytes whole;
    whole.reserve(spill_.Size() + end - stretchStart_);
    spill_.ReadBack([&whole](BytesView block) { whole.append(block); });
    whole.append(BytesView(pending_).substr(stretchStart_, end - stretchStart_));
    return whole;
  }

  // The stretch from stretchStart_ to end, ended by a list tag.
  void TakeStretch(size_t end, bool closing) {
    const BytesView stretch = BytesView(pending_).substr(stretchStart_, end - stretchStart_);
    const long long depth = static_cast<long long>(books_.size());
    if (!closing) {
      Bytes heading(TrimBytes(spill_.Size() > 0 ? BytesView(WholeStretch(end)) : stretch));
      RemoveNoCaseInPlace(heading, "<li>");
      const BytesView trimmed = TrimBytes(heading);
      if (!trimmed.empty()) {
        CloseFinishedBook();
        EmitBookOpening(trimmed, taken_, depth);
        books_.push_back(true);
      } else {
        // A list right after a book's list holds more of that book.
        books_.push_back(finishedBook_);
        finishedBook_ = false;
      }
    } else {
      CloseFinishedBook();
      EmitLeaves(stretch, depth);
      if (!books_.empty()) {
        finishedBook_ = books_.back();
        books_.pop_back();
      }
    }
    ++taken_;
  }

  // A book whose list closed stays open until what follows shows whether
  // another list of it comes.
  void CloseFinishedBook() {
    if (finishedBook_) Emit("</div>\r\n");
    finishedBook_ = false;
  }

  // A book: the heading before a list, a plus image that opens it, and the
  // hidden block of its children (closed when the list closes).
  void EmitBookOpening(BytesView heading, size_t id, long long depth) {
    if (heading.substr(0, 5) == "<img ") {
      const size_t end = heading.find('>');
      heading = end == BytesView::npos ? BytesView() : heading.substr(end + 1);
    }
    const Bytes n = std::to_string(id);
    Emit("<div id='span" + n + "ex' style='padding-left:" + std::to_string(std::max(0LL, depth - 1) * 15) +
         "px; padding-right:" + std::to_string(depth * 15 + 15) + "px;'><img id='plus" + n +
         "' src='plus.gif' class='tocImage' onclick=' expandCollapse ( \"span" + n + "\", plus" + n +
         ");' title='+' alt='+'>");
    AppendIndented(*this, heading, 4, 4);
    Emit("</div><div id='span" + n + "' style='display:none;'>\r\n");
  }

  // Links inside depth lists, shifted 15 pixels per level; those set aside
  // in the file come first, each block written up to a "<" among its last
  // three bytes (an "<li>" it may cut), the rest carried to the next.
  void EmitLeaves(BytesView links, long long depth) {
    LeafFilter<NestedPageWriter> filter(*this, depth < 1 ? 4 : depth * 15, depth < 1 ? 4 : depth * 15 + 4);
    Bytes carried;
    spill_.ReadBack([&](BytesView block) {
      carried.append(block);
      const size_t tail = carried.size() - std::min(carried.size(), size_t{3});
      const size_t open = carried.find('<', tail);
      const size_t ready = open == Bytes::npos ? carried.size() : open;
      filter.Write(BytesView(carried).substr(0, ready));
      carried.erase(0, ready);
    });
    if (!carried.empty()) {
      carried.append(links);
      filter.Write(carried);
    } else {
      filter.Write(links);
    }
    filter.Finish();
  }

  // Bytes at the end of what is set aside or written that may begin a tag
  // ("</ul>" or "<li>") completed by what follows.
  static constexpr size_t kTagTail = 4;

  std::ostream& out_;
  size_t heldAtMost_;
  SpillFile spill_;         // the start of the open stretch, when it is long
  Bytes buffer_;            // written page not yet handed to out_
  Bytes pending_;           // page read but not yet taken
  bool nesting_ = false;    // two list tags seen
  int tagsSeen_ = 0;
  bool heldReturn_ = false;
  bool firstTaken_ = false;
  size_t stretchStart_ = 0;  // in pending_
  size_t scanFrom_ = 0;      // where pending_ is searched for tags next
  size_t taken_ = 0;         // stretches taken
  std::vector<bool> books_;  // per open list: whether it holds a book's block
  bool finishedBook_ = false;  // a book's list closed; its block is still open
};

// The flat page made from the sitemap as it comes in: each object is
// taken once its closing tag has come, and only the sitemap since the
// last object taken is held. An object is found and read in a stretch as
// in the whole sitemap: a tag or a closing tag found in what has come is
// the first one the whole sitemap holds there.
class FlatPageWriter {
 public:
  FlatPageWriter(RunContext& run, NestedPageWriter& out) : out_(out) { out_.Append(platform::ToUtf8(Header(run))); }

  // A long piece is taken a step at a time, so that it is not copied whole.
  void Append(BytesView piece) {
    while (!piece.empty()) {
      const size_t part = std::min(piece.size(), std::max(kStep, nextTake_ - std::min(nextTake_, toc_.size())));
      toc_.append(piece.substr(0, part));
      piece.remove_prefix(part);
      if (toc_.size() >= nextTake_) Take(false);
    }
  }

  // An entry taken where its sitemap object would stand: its link made
  // from the entry itself when the object would read back as the entry's
  // name and file, else the object written and read as any other.
  void AppendEntry(const TOCDatum& entry) {
    Take(false);
    size_t length = 0;
    std::optional<SitemapTarget> link;
    if (FindObjectTag(toc_, searchFrom_, length) == BytesView::npos) link = EntryTarget(entry);
    if (!link) {
      object_.clear();
      AppendHHCEntryUtf8(object_, entry);
      Append(object_);
      return;
    }
    toc_ += "<LI> ";
    const size_t at = toc_.size();
    const BytesView toc = toc_;
    TakeObject(toc, at, &*link);
    // What follows the object; nothing before it is searched again.
    toc_ = "\r\n";
    previousEnd_ = 0;
    searchFrom_ = 0;
    nextTake_ = kStep;
  }

  void Finish() {
    Take(true);
    if (found_) {
      out_.Append(BytesView(toc_).substr(previousEnd_));
      out_.Append("</UL>");
    }
    out_.Append(platform::ToUtf8(kFooter));
  }

 private:
  static constexpr size_t kStep = 1 << 14;

  // The object at at: what stands between it and the object before, then
  // its link when it has a target.
  void TakeObject(BytesView toc, size_t at, const SitemapTarget* link) {
    if (!found_) {
      out_.Append("<UL>");
      out_.Append(toc.substr(0, at));
      found_ = true;
    } else if (at > previousEnd_) {
      // The character before the object goes too (a blank in the
      // contents writers' form).
      out_.Append(toc.substr(previousEnd_, StartOfLastCharacter(toc, previousEnd_, at) - previousEnd_));
    }
    if (link && !link->Target.empty()) {
      leaf_.clear();
      AppendLeafLink(leaf_, taken_, *link, scratch_);
      out_.Append(leaf_);
    }
    ++taken_;
  }

  void Take(bool last) {
    const BytesView toc = toc_;
    size_t length = 0;
    for (size_t at = FindObjectTag(toc, searchFrom_, length); at != BytesView::npos;
         at = FindObjectTag(toc, searchFrom_, length)) {
      const size_t start = at + length;
      size_t close = FindNoCase(toc, "</object>", start);
      if (close == BytesView::npos) {
        if (!last) break;
        close = toc.size();
      }
      const auto link = ReadParameters(platform::FromUtf8(toc.substr(start, close - start)));
      TakeObject(toc, at, link ? &*link : nullptr);
      previousEnd_ = std::min(toc.size(), close + 9);
      searchFrom_ = start;
    }
    if (found_) {
      // The next object is searched from inside the last one taken.
      toc_.erase(0, searchFrom_);
      previousEnd_ -= searchFrom_;
      searchFrom_ = 0;
    }
    // Waiting for the stretch to double keeps a long object from being
    // searched again for every piece.
    nextTake_ = std::max(kStep, 2 * toc_.size());
  }

  NestedPageWriter& out_;
  Bytes toc_;                // sitemap come but not yet taken
  bool found_ = false;       // an object was taken
  size_t searchFrom_ = 0;    // in toc_: where the next object is searched
  size_t previousEnd_ = 0;   // in toc_: just after the last object taken
  size_t taken_ = 0;         // objects taken
  size_t nextTake_ = kStep;  // the size of toc_ at which objects are taken next
  Bytes leaf_;               // the link of the object being taken
  LeafScratch scratch_;      // what the link is made through
  Bytes object_;             // an entry's sitemap object, when it is read back
};

void WritePage(HTMLGenerator& generator, const SitemapParts& sitemap, std::ostream& out,
               size_t heldAtMost = kContentsStretchHeld) {
  NestedPageWriter page(out, heldAtMost);
  FlatPageWriter flat(generator.Context(), page);
  sitemap([&](std::string_view piece) { flat.Append(piece); }, [&](const TOCDatum& entry) { flat.AppendEntry(entry); });
  flat.Finish();
  page.Finish();
}

SitemapParts OnlyBytes(const SitemapPieces& sitemap) {
  return [&sitemap](const std::function<void(std::string_view)>& piece, const std::function<void(const TOCDatum&)>&) {
    sitemap(piece);
  };
}

}  // namespace

void WriteHTMLContentsPage(HTMLGenerator& generator, std::string_view sitemap, std::ostream& out,
                           size_t heldAtMost) {
  WritePage(
      generator,
      [&](const std::function<void(std::string_view)>& piece, const std::function<void(const TOCDatum&)>&) {
        piece(sitemap);
      },
      out, heldAtMost);
}

void WriteHTMLContentsPage(HTMLGenerator& generator, const SitemapPieces& sitemap, std::ostream& out) {
  WritePage(generator, OnlyBytes(sitemap), out);
}

void WriteHTMLContentsPage(HTMLGenerator& generator, const SitemapParts& sitemap, std::ostream& out) {
  WritePage(generator, sitemap, out);
}

void WriteHTMLToC(HTMLGenerator& generator, std::string_view sitemap) {
  Guarded("HTMLGenerator", "WriteHTMLToC", [&] {
    WriteOutputStream(PagePath(generator, T("HTMLToC.html")),
                      [&](std::ostream& out) { WriteHTMLContentsPage(generator, sitemap, out); });
  });
}

void WriteHTMLToCInPieces(HTMLGenerator& generator, const SitemapParts& sitemap) {
  Guarded("HTMLGenerator", "WriteHTMLToC", [&] {
    WriteOutputStream(PagePath(generator, T("HTMLToC.html")),
                      [&](std::ostream& out) { WritePage(generator, sitemap, out); });
  });
}

void WriteHTMLToC(HTMLGenerator& generator, const Text& strToC) { WriteHTMLToC(generator, platform::ToUtf8(strToC)); }

}  // namespace fendrake
