#include "engine/model/CDataWriter.h"

#include "engine/support/Masking.h"
#include "platform/TextDecoding.h"
#include "platform/XmlChars.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// Bytes gathered before they go to the sink.
constexpr size_t kPiece = 16 * 1024;

constexpr std::string_view kOpen = "<![CDATA[";
constexpr std::string_view kClose = "]]>";
// Where the text holds "]]>", one section ends after "]]" and the next
// begins with ">".
constexpr std::string_view kReopen = "]]><![CDATA[";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

CDataWriter::CDataWriter(const platform::XmlSink& sink) : sink_(sink) {
  out_.reserve(kPiece + kOpen.size());
  out_.append(kOpen);
}

void CDataWriter::Add(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const size_t run = platform::PlainXmlBytes(utf8.substr(at), ']');
    if (run > 0) {
      Plain(utf8.substr(at, run));
      at += run;
      continue;
    }
    if (utf8[at] == ']') {
      Bracket();
      ++at;
      continue;
    }
    char32_t c = 0;
    const size_t length = platform::DecodeUtf8Char(utf8, at, c);
    if (length == 0) {
      Character(0xFFFD, kReplacement);
      ++at;
    } else {
      Character(c, utf8.substr(at, length));
      at += length;
    }
  }
}

void CDataWriter::Finish() {
  EndDashes();
  out_.append(kClose);
  sink_(out_);
  out_.clear();
}

void CDataWriter::Plain(std::string_view run) {
  EndDashes();
  if (brackets_ == 2 && run.front() == '>') out_.append(kReopen);
  Put(run);
}

void CDataWriter::Bracket() {
  EndDashes();
  out_ += ']';
  if (brackets_ < 2) ++brackets_;
  if (out_.size() >= kPiece) Flush();
}

// A character beyond ASCII, a control character, or a byte that begins no
// UTF-8 sequence (as U+FFFD).
void CDataWriter::Character(char32_t c, std::string_view bytes) {
  if (c == kCode8) {
    // Pairs are taken from the start of a run, as UnmaskText takes them.
    if (dash_) Put("--");
    dash_ = !dash_;
    return;
  }
  EndDashes();
  if (MayBeMask(c)) {
    Text unmasked;
    if (AppendUnmasked(unmasked, TextView(&c, 1), 0) == 1) {
      const char letter = static_cast<char>(unmasked.front());
      Put(std::string_view(&letter, 1));
      return;
    }
  }
  Put(platform::AllowedInXml(c) ? bytes : kReplacement);
}

// A long run goes to the sink from where it is, never gathered.
void CDataWriter::Put(std::string_view bytes) {
  brackets_ = 0;
  if (bytes.size() >= kPiece) {
    Flush();
    sink_(bytes);
    return;
  }
  out_.append(bytes);
  if (out_.size() >= kPiece) Flush();
}

// A dash mask without a partner stays as it is.
void CDataWriter::EndDashes() {
  if (!dash_) return;
  dash_ = false;
  static const std::string mask = platform::ToUtf8(TextView(&kCode8, 1));
  Put(mask);
}

void CDataWriter::Flush() {
  if (out_.empty()) return;
  sink_(out_);
  out_.clear();
}

}  // namespace fendrake
