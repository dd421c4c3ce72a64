#pragma once
// Parts of the XML document written as they are made rather than built
// into one document first: the run writes each object's part (its element)
// as the object's pages are written and lets go of the object's model, and
// the long lists of the document's head (the object index, the contents'
// entries) go out in pieces. A part is byte for byte what the whole
// document would hold. A long text a part shows (an object's source HTML,
// which each local object of a long procedure repeats) goes out from where
// it is held, never copied into the document.
#include <functional>
#include <vector>

#include "engine/model/modXMLHelper.h"
#include "platform/SharedText.h"
#include "platform/XmlSplice.h"

namespace fendrake {

using ContentWriter = std::function<void(const platform::XmlSink&)>;

// Contents of elements that are written when their document is written,
// after the element's own children.
class DeferredContents {
 public:
  void Add(const XmlNode& element, ContentWriter write);
  // Writes node as writeXmlUtf8 does, with the deferred contents in place.
  void Write(const XmlNode& node, const platform::XmlSink& sink) const;

 private:
  std::vector<XmlNode> elements_;
  std::vector<ContentWriter> writers_;
};

// While it lives, DeferContent defers to contents; the scope before comes
// back when it goes.
class DeferredContentsScope {
 public:
  explicit DeferredContentsScope(DeferredContents& contents);
  ~DeferredContentsScope();
  DeferredContentsScope(const DeferredContentsScope&) = delete;
  DeferredContentsScope& operator=(const DeferredContentsScope&) = delete;

 private:
  DeferredContents* outer_;
};

// Within a DeferredContentsScope, write becomes element's last content,
// written with the document: it must write something, and nothing may be
// appended to element afterwards. False outside a scope: the caller then
// builds the content into the document.
bool DeferContent(const XmlNode& element, ContentWriter write);

// The writer of a part's bytes may keep the sections of a held text once
// and refer to them where the text comes again: the source HTML of a long
// procedure is repeated for every one of its local objects.
class HeldTextWriter {
 public:
  // Writes the character-data sections of the text (WriteCDataSections)
  // where the part's bytes have got to.
  virtual void WriteHeld(const platform::SharedText& text) = 0;

 protected:
  ~HeldTextWriter() = default;
};

// While it lives, the held texts of the elements written go to writer, the
// writer of the bytes the sink passes on, instead of to the sink; the scope
// before comes back when it goes.
class HeldTextsScope {
 public:
  explicit HeldTextsScope(HeldTextWriter& writer);
  ~HeldTextsScope();
  HeldTextsScope(const HeldTextsScope&) = delete;
  HeldTextsScope& operator=(const HeldTextsScope&) = delete;

 private:
  HeldTextWriter* outer_;
};

// Builds in a document of its own (the shared document while fill runs)
// an element named parentName, has fill append the part's elements to it,
// writes those elements to sink, deferred contents included, and lets the
// document go. When fill fails, what it appended is written all the same
// (the whole document would hold it) and the failure passes on.
void WriteXMLPart(TextView parentName, const std::function<void(const XmlNode& parent)>& fill,
                  const platform::XmlSink& sink);

// AddElement(parent, name, text); within a DeferredContentsScope, a text
// that holds markup (and so goes into character-data sections) is not
// copied into the document but written from where it is held.
XmlNode AddHeldTextElement(const XmlNode& parent, TextView name, const platform::SharedText& text);

// The character-data sections SetElementText makes of a text that holds
// markup, as the document is written: masks undone, split where the text
// holds "]]>", characters XML cannot carry as U+FFFD. Written in pieces,
// so a long text is never held whole in another form.
void WriteCDataSections(const platform::SharedText& text, const platform::XmlSink& sink);

}  // namespace fendrake
