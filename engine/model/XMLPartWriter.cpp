/*
 * Builds a part of the XML output in a short-lived document and streams it to a sink. WriteXMLPart
 * installs that document and a list of deferred contents in the current context, so that the
 * ordinary element writers called by fill pick both up. Long texts are registered by DeferContent
 * during the fill and produced only when the finished elements are written. The scopes save the
 * pointer they replace, so they must end in the reverse order of their start.
 */
#include "engine/model/XMLPartWriter.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/CDataWriter.h"
#include "engine/model/XMLHelperContext.h"
#include "engine/support/XmlDom.h"

namespace fendrake {

using platform::SharedText;
using platform::XmlSink;

namespace {

// Characters of a text held as such encoded and written at a time.
constexpr size_t kPiece = 16 * 1024;

bool HoldsMarkup(const SharedText& text) {
  // Searching the bytes is enough: the three characters are ASCII, which never occurs inside a
  // multi-byte UTF-8 sequence.
  if (text.Compacted()) return text.Utf8().find_first_of("<>&") != std::string_view::npos;
  return TextView(text.text()).find_first_of(U"<>&") != TextView::npos;
}

}  // namespace

void WriteCDataSections(const SharedText& text, const XmlSink& sink) {
  CDataWriter writer(sink);
  if (text.Compacted()) {
    writer.Add(text.Utf8());
  } else {
    const TextView whole = text.text();
    std::string bytes;
    // Encodes one piece at a time: 40000 characters go out as 16384, 16384 and 7232. One writer
    // takes all the pieces, so it sees a "]]>" that a cut divides.
    for (size_t start = 0; start < whole.size(); start += kPiece) {
      bytes.clear();
      platform::AppendUtf8(bytes, whole.substr(start, kPiece));
      writer.Add(bytes);
    }
  }
  writer.Finish();
}

void DeferredContents::Add(const XmlNode& element, ContentWriter write) {
  // The two vectors run in parallel: Write finds an element's writer by the element's index.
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

HeldTextsScope::HeldTextsScope(HeldTextWriter& writer)
    : outer_(std::exchange(CurrentXMLContext().HeldTexts, &writer)) {}

HeldTextsScope::~HeldTextsScope() { CurrentXMLContext().HeldTexts = outer_; }

bool DeferContent(const XmlNode& element, ContentWriter write) {
  DeferredContents* deferred = CurrentXMLContext().Deferred;
  if (!deferred) return false;
  deferred->Add(element, std::move(write));
  return true;
}

XmlNode AddHeldTextElement(const XmlNode& parent, TextView name, const SharedText& text) {
  // Without a deferral scope, or for a text that is empty or has no markup, the text is built into
  // the document as usual.
  if (!CurrentXMLContext().Deferred || text.empty() || !HoldsMarkup(text)) {
    return AddElement(parent, name, text.Copy());
  }
  XmlNode element = AddElement(parent, name);
  // The lambda runs after this call has returned, so it holds its own SharedText. HeldTexts is
  // looked up at that time too: the scope in force during writing counts, not the one during the
  // fill.
  DeferContent(element, [text](const XmlSink& sink) {
    if (HeldTextWriter* held = CurrentXMLContext().HeldTexts) {
      held->WriteHeld(text);
    } else {
      WriteCDataSections(text, sink);
    }
  });
  return element;
}

void WriteXMLPart(TextView parentName, const std::function<void(const XmlNode& parent)>& fill, const XmlSink& sink) {
  const XmlDocument document = CreateXmlDocument(CurrentXMLContext().DOMProgID);
  const XmlNode parent = document.createElement(parentName);
  DeferredContents deferred;
  std::exception_ptr failure;
  {
    // Both scopes end before anything is written, and also when fill throws, so the caller's
    // document and deferral are back in place by then.
    SharedDocumentScope shared(document);
    DeferredContentsScope scope(deferred);
    try {
      fill(parent);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // Only the children are written; parent merely gathers them and its own tag does not appear.
  for (const XmlNode& element : parent.childNodes()) deferred.Write(element, sink);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace fendrake
