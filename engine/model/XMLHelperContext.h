#pragma once
// The process-wide state of the XML helpers: the shared document that
// creates every element of the XML output and that the readers use when no
// node is given, the shared style sheet, and the installation folder the
// style-sheet names are relative to. The generator installs its own
// context; tests start from a fresh one.
#include <memory>
#include <optional>

#include "platform/Text.h"
#include "engine/support/XmlDom.h"
#include "platform/XmlDocument.h"

namespace fendrake {

class DeferredContents;
class HeldTextWriter;

struct XMLHelperContext {
  std::optional<platform::XmlDocument> Document;
  std::optional<platform::XmlDocument> StyleSheet;
  // Ends with a path separator; style-sheet names are appended directly.
  platform::Text InstallationFolder;
  // The DOM the run chose at start-up; documents are made by it.
  platform::Text DOMProgID = kDomProgId30;
  // While a document or a part of one is built to be written as it is
  // made: where the contents of its elements that are written then, rather
  // than built into it, are kept (see DeferContent); none otherwise.
  DeferredContents* Deferred = nullptr;
  // While a part is written aside: what writes its held texts (see
  // HeldTextsScope); none otherwise.
  HeldTextWriter* HeldTexts = nullptr;
};

// The context in use (created on first use).
XMLHelperContext& CurrentXMLContext();
// Starts over with an empty context.
void ResetXMLContext();

}  // namespace fendrake
