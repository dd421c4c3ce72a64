#pragma once
// The wizard's handlers of the generator's events, run on the window's
// thread: captions of step 7, the bars and the estimate, the abort flag and
// the engine's message boxes. Every event but CurrentOutputFile is handled.
#include "desktop/wizard/RunProgress.h"
#include "desktop/wizard/Wizard.h"
#include "fendrake/HTMLGeneratorEvents.h"

namespace desktop::wizard {

class WizardEvents : public fendrake::HTMLGeneratorEvents {
 public:
  WizardEvents(Wizard& wizard, RunProgress& progress) : w_(wizard), progress_(progress) {}

  // The shortened source folder that CurrentInputFile shows.
  void SetSourceDisplay(const Text& text) { mstrSourceDisplay = text; }

  void FilePercentage(int32_t lngPercent) override { progress_.FilePercentage(lngPercent); }
  void CurrentProc(const Text& name) override { Current(U"Current procedure: ", name); }
  void CurrentView(const Text& name) override { Current(U"Current view: ", name); }
  void CurrentTrigger(const Text& name) override { Current(U"Current trigger: ", name); }
  void CurrentIndex(const Text& name) override { Current(U"Current index: ", name); }
  void CurrentTable(const Text& name) override { Current(U"Current table: ", name); }
  void CurrentUDT(const Text& name) override { Current(U"Current user defined type: ", name); }
  void CurrentFunction(const Text& name) override { Current(U"Current function: ", name); }
  void CurrentGeneric(const Text& name) override { Current(U"Current batch: ", name); }
  void ResolvingExecutes(const Text& name) override { Current(U"Resolving executes in: ", name); }
  void CurrentRDL(const Text& report, const Text& query) override;
  void AbortProcessing(bool bln) override { w_.State().mblnAbortRequested = bln; }
  void WritingProc(const Text& name) override { Writing(U"procedure: ", name); }
  void ShowFileProgress(bool blnShow) override;
  void WritingView(const Text& name) override { Writing(U"view: ", name); }
  void WritingTrigger(const Text& name) override { Writing(U"trigger: ", name); }
  void WritingIndex(const Text& name) override { Writing(U"index: ", name); }
  void WritingTable(const Text& name) override { Writing(U"table: ", name); }
  void WritingUDT(const Text& name) override { Writing(U"data type: ", name); }
  void WritingSynonym(const Text& name) override { Writing(U"synonym: ", name); }
  void WritingFunction(const Text& name) override { Writing(U"function: ", name); }
  void WritingRole(const Text& name) override { Writing(U"role: ", name); }
  void WritingGeneric(const Text& name) override { Writing(U"batch: ", name); }
  void WritingReport(const Text& name) override { Writing(U"report: ", name); }
  void Status(const Text& text) override;
  void CurrentFileProgress(int32_t lng) override { progress_.SetFilesDone(lng); }
  void CurrentInputFile(const Text& name) override;
  void SetSystemProgress(int32_t lngValue) override { progress_.ShowOverallProgress(lngValue); }
  // Shows the engine's message; a question's answer goes back to it.
  int32_t MessageBox(const Text& message, int32_t options, const Text& title) override;

 private:
  void Current(const char32_t* prefix, const Text& name);
  void Writing(const char32_t* what, const Text& name);

  Wizard& w_;
  RunProgress& progress_;
  Text mstrSourceDisplay;
};

// The message-box request for the engine's style bits (button code plus
// icon code).
form::MessageRequest EngineMessage(const Text& message, int32_t options, const Text& title);

}  // namespace desktop::wizard
