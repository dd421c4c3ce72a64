#pragma once
// Everything one documentation run works with: the settings, the shared
// engine context, the object model, the working state of the object being
// parsed, the installation texts and the host's event sink. HTMLGenerator
// is the public face of it; the run steps take it by reference.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/run/EngineContext.h"
#include "engine/run/ParseState.h"
#include "engine/run/RunModel.h"
#include "engine/run/TemplateSet.h"
#include "engine/run/output/FailureRoute.h"
#include "engine/run/output/SharedSourceHome.h"
#include "engine/run/output/SourceHtmlMemo.h"
#include "engine/run/output/XMLObjectParts.h"
#include "engine/support/RecordedNames.h"
#include "fendrake/Attributes.h"
#include "fendrake/GeneratorSettings.h"
#include "fendrake/HTMLGeneratorEvents.h"
#include "platform/FolderLock.h"
#include "platform/XmlDocument.h"
#include "platform/XmlNode.h"

namespace fendrake {

class PageFileQueue;

struct RunContext {
  explicit RunContext(std::shared_ptr<EngineContext> engine);

  // The output folder, held for this run once taken (LockOutputFolder);
  // first, so that it is let go last, after whatever else the run holds
  // there. LockedFolder is where it is: the lock follows a destination
  // that the project's configuration moves.
  std::unique_ptr<platform::FolderLock> OutputLock;
  std::filesystem::path LockedFolder;
  GeneratorSettings Settings;
  // Settings whose setters do more than store (see HTMLGenerator).
  bool CaseSensitive = false;
  int32_t SpaceCount = 1;
  Text FileName;
  Text InputFileName;
  Text ProjectFile;
  Text SystemRoot;
  bool InitOK = true;
  AttributesPtr ProjectFiles;  // created on first use

  std::shared_ptr<EngineContext> Engine;
  ParseState State;
  RunModel Model;
  TemplateSet Templates;

  Text StyleSheet = platform::T("stylesheet.css");
  Text ScriptFile = platform::T("doc.js");
  Text Copyright;
  Text ProjectDescription;
  Text ExtraLanguageFile;
  // The project configuration's XML parts: the type catalogue, the "toc"
  // elements of the standard and the custom contents layouts (none without
  // one), and the extra help-index entries (keyword -> page).
  std::optional<platform::XmlDocument> TypeCatalogue;
  platform::XmlNode StandardTOC;
  platform::XmlNode CustomTOC;
  AttributesPtr IndexEntries;
  bool BatchDeclined = false;
  AttributesPtr FailedOutputObjects;
  // Output steps that log a failure and return record it here, so that a
  // batch run does not end as a success; with the reason each gave, so the
  // user is told more than the step's name.
  std::vector<Text> FailedSteps;
  std::vector<Text> FailedStepReasons;  // beside FailedSteps, empty when none was given
  // Adds the step to FailedSteps once; its first reason is kept.
  void RecordFailedStep(const Text& step, const Text& reason = {}) {
    for (size_t i = 0; i < FailedSteps.size(); ++i) {
      if (FailedSteps[i] != step) continue;
      if (FailedStepReasons[i].empty()) FailedStepReasons[i] = reason;
      return;
    }
    FailedSteps.push_back(step);
    FailedStepReasons.push_back(reason);
  }
  AttributesPtr ExamplePages;      // example title -> page name
  RecordedNames CleanupFiles;  // intermediate files deleted at the end
  // With the compiled help on: the names of the files this run wrote into
  // the output folder for the help file (pages, style sheet, script), in
  // the order written, so the help project can list them all.
  RecordedNames HelpFiles;
  // Set only when the compiled help file was written (and is not empty).
  bool HelpCompiled = false;
  // Set once the XML output document is written, so the PDF step uses it.
  bool XMLWritten = false;
  // Set when the XML step ran but wrote no complete document: the PDF step
  // then keeps its header document out of that document's place.
  bool XMLStepFailed = false;
  // The PDF this run wrote; empty until the PDF step succeeds.
  Text WrittenPDF;
  SourceHtmlMemo SourceHtml;
  // While an owner's local objects are written and until its source page
  // is: the page that shows the source they share (none when they share
  // none with it).
  std::shared_ptr<SharedSourceHome> SourceHome;
  // The objects' parts of the XML document, written with their pages when
  // the document follows them (see XMLObjectParts); none before the pages.
  std::shared_ptr<XMLObjectParts> XMLParts;
  // While an object list is written (QueuedPages): the queue its pages may
  // wait in, and the catch blocks a page's failure passes.
  PageFileQueue* PageQueue = nullptr;
  FailureRoute PageFailures;

  // The host's sink, or a sink that ignores everything.
  HTMLGeneratorEvents& Events() { return sink_ ? *sink_ : silent_; }
  void Connect(std::shared_ptr<HTMLGeneratorEvents> sink) { sink_ = std::move(sink); }
  // A message for the user: raised as MessageBox unless the run is silent.
  // The host's answer; a silent run asks nothing and answers as nobody asked.
  int32_t ShowMessage(const Text& message, int32_t options, const Text& title);

 private:
  std::shared_ptr<HTMLGeneratorEvents> sink_;
  HTMLGeneratorEvents silent_;
};

}  // namespace fendrake
