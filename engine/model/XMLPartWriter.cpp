#include "engine/model/XMLPartWriter.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/XMLHelperContext.h"
#include "engine/support/Masking.h"
#include "engine/support/Placeholders.h"
#include "engine/support/XmlDom.h"
#include "platform/XmlChars.h"

namespace fendrake {

using platform::SharedText;
using platform::XmlSink;

namespace {

// Characters decoded and written at a time.
constexpr size_t kPiece = 16 * 1024;

constexpr std::string_view kOpen = "<![CDATA[";
constexpr std::string_view kClose = "]]>";
// Where a text holds "]]>", one section ends after "]]" and the next
// begins with ">".
constexpr std::string_view kSplit = "]]]]><![CDATA[>";

// Takes a text in pieces and writes its sections. A piece is written only
// up to a character that cannot begin a mask pair or a "]]>", so neither
// is ever cut between two pieces.
class CDataStream {
 public:
  explicit CDataStream(const XmlSink& sink) : sink_(sink) {}

  void Add(TextView characters) {
    pending_.append(characters);
    if (pending_.size() < kPiece) return;
    size_t cut = pending_.size();
    while (cut > 0 && Continues(pending_[cut - 1])) --cut;
    if (cut > 0) Write(cut);
  }
  void Finish() {
    Write(pending_.size());
    sink_(kClose);
  }

 private:
  static bool Continues(char32_t c) { return c == U']' || c == kCode8; }

  void Write(size_t count) {
    Text piece = pending_.substr(0, count);
    pending_.erase(0, count);
    UnmaskTextInPlace(piece);
    std::string bytes = platform::ToXmlUtf8(piece);
    Text().swap(piece);
    if (!opened_) {
      sink_(kOpen);
      opened_ = true;
    }
    size_t written = 0;
    for (size_t hit = bytes.find(kClose); hit != std::string::npos; hit = bytes.find(kClose, hit + 1)) {
      sink_(std::string_view(bytes).substr(written, hit - written));
      sink_(kSplit);
      written = hit + kClose.size();
    }
    sink_(std::string_view(bytes).substr(written));
  }

  const XmlSink& sink_;
  Text pending_;
  bool opened_ = false;
};

// The end of a piece of at most kPiece bytes from start that does not cut
// a character in two.
size_t PieceEnd(std::string_view utf8, size_t start) {
  size_t end = std::min(utf8.size(), start + kPiece);
  while (end > start && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return end > start ? end : std::min(utf8.size(), start + kPiece);
}

bool HoldsMarkup(const SharedText& text) {
  if (text.Compacted()) return text.Utf8().find_first_of("<>&") != std::string_view::npos;
  return TextView(text.text()).find_first_of(U"<>&") != TextView::npos;
}

}  // namespace

void WriteCDataSections(const SharedText& text, const XmlSink& sink) {
  CDataStream stream(sink);
  if (text.Compacted()) {
    const std::string_view utf8 = text.Utf8();
    for (size_t start = 0; start < utf8.size();) {
      const size_t end = PieceEnd(utf8, start);
      stream.Add(platform::FromUtf8(utf8.substr(start, end - start)));
      start = end;
    }
  } else {
    const TextView whole = text.text();
    for (size_t start = 0; start < whole.size(); start += kPiece) stream.Add(whole.substr(start, kPiece));
  }
  stream.Finish();
}

void DeferredContents::Add(const XmlNode& element, ContentWriter write) {
  elements_.push_back(element);
  writers_.push_back(std::move(write));
}

void DeferredContents::Write(const XmlNode& node, const XmlSink& sink) const {
  platform::WriteSplicedXmlUtf8(
      node, elements_, [this](size_t index, const XmlSink& out) { writers_[index](out); }, sink);
}

DeferredContentsScope::DeferredContentsScope(DeferredContents& contents)
    : outer_(std::exchange(CurrentXMLContext().Deferred, &contents)) {}

DeferredContentsScope::~DeferredContentsScope() { CurrentXMLContext().Deferred = outer_; }

bool DeferContent(const XmlNode& element, ContentWriter write) {
  DeferredContents* deferred = CurrentXMLContext().Deferred;
  if (!deferred) return false;
  deferred->Add(element, std::move(write));
  return true;
}

XmlNode AddHeldTextElement(const XmlNode& parent, TextView name, const SharedText& text) {
  if (!CurrentXMLContext().Deferred || text.empty() || !HoldsMarkup(text)) {
    return AddElement(parent, name, text.Copy());
  }
  XmlNode element = AddElement(parent, name);
  DeferContent(element, [text](const XmlSink& sink) { WriteCDataSections(text, sink); });
  return element;
}

void WriteXMLPart(TextView parentName, const std::function<void(const XmlNode& parent)>& fill, const XmlSink& sink) {
  const XmlDocument document = CreateXmlDocument(CurrentXMLContext().DOMProgID);
  const XmlNode parent = document.createElement(parentName);
  DeferredContents deferred;
  std::exception_ptr failure;
  {
    SharedDocumentScope shared(document);
    DeferredContentsScope scope(deferred);
    try {
      fill(parent);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  for (const XmlNode& element : parent.childNodes()) deferred.Write(element, sink);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace fendrake
