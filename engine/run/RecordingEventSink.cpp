#include "engine/run/RecordingEventSink.h"

namespace fendrake {

namespace {
Text Number(int32_t value) { return platform::ToText(value); }
Text Flag(bool value) { return platform::T(value ? "True" : "False"); }
}  // namespace

std::vector<RecordedEvent> RecordingEventSink::Named(std::string_view name) const {
  std::vector<RecordedEvent> hits;
  for (const auto& event : events_) {
    if (event.Name == name) hits.push_back(event);
  }
  return hits;
}

void RecordingEventSink::Record(std::string name, std::vector<Text> args) {
  events_.push_back({std::move(name), std::move(args)});
}

void RecordingEventSink::FilePercentage(int32_t lngPercent) {
  Record("FilePercentage", {Number(lngPercent)});
}
void RecordingEventSink::CurrentProc(const Text& strProcName) {
  Record("CurrentProc", {strProcName});
}
void RecordingEventSink::CurrentView(const Text& strViewName) {
  Record("CurrentView", {strViewName});
}
void RecordingEventSink::CurrentTrigger(const Text& strTriggerName) {
  Record("CurrentTrigger", {strTriggerName});
}
void RecordingEventSink::CurrentIndex(const Text& strName) {
  Record("CurrentIndex", {strName});
}
void RecordingEventSink::CurrentTable(const Text& strName) {
  Record("CurrentTable", {strName});
}
void RecordingEventSink::CurrentUDT(const Text& strName) {
  Record("CurrentUDT", {strName});
}
void RecordingEventSink::CurrentFunction(const Text& strName) {
  Record("CurrentFunction", {strName});
}
void RecordingEventSink::CurrentGeneric(const Text& strName) {
  Record("CurrentGeneric", {strName});
}
void RecordingEventSink::CurrentRDL(const Text& strReportName, const Text& strQueryName) {
  Record("CurrentRDL", {strReportName, strQueryName});
}
void RecordingEventSink::AbortProcessing(bool bln) {
  Record("AbortProcessing", {Flag(bln)});
}
void RecordingEventSink::ResolvingExecutes(const Text& strProcName) {
  Record("ResolvingExecutes", {strProcName});
}
void RecordingEventSink::WritingProc(const Text& strProcName) {
  Record("WritingProc", {strProcName});
}
void RecordingEventSink::ShowFileProgress(bool blnShow) {
  Record("ShowFileProgress", {Flag(blnShow)});
}
void RecordingEventSink::WritingView(const Text& strName) {
  Record("WritingView", {strName});
}
void RecordingEventSink::WritingTrigger(const Text& strName) {
  Record("WritingTrigger", {strName});
}
void RecordingEventSink::WritingIndex(const Text& strName) {
  Record("WritingIndex", {strName});
}
void RecordingEventSink::WritingTable(const Text& strName) {
  Record("WritingTable", {strName});
}
void RecordingEventSink::WritingUDT(const Text& strName) {
  Record("WritingUDT", {strName});
}
void RecordingEventSink::WritingSynonym(const Text& strName) {
  Record("WritingSynonym", {strName});
}
void RecordingEventSink::WritingFunction(const Text& strName) {
  Record("WritingFunction", {strName});
}
void RecordingEventSink::WritingRole(const Text& strName) {
  Record("WritingRole", {strName});
}
void RecordingEventSink::WritingGeneric(const Text& strName) {
  Record("WritingGeneric", {strName});
}
void RecordingEventSink::WritingReport(const Text& strName) {
  Record("WritingReport", {strName});
}
void RecordingEventSink::Status(const Text& strName) {
  Record("Status", {strName});
}
void RecordingEventSink::CurrentFileProgress(int32_t lng) {
  Record("CurrentFileProgress", {Number(lng)});
}
void RecordingEventSink::CurrentInputFile(const Text& strName) {
  Record("CurrentInputFile", {strName});
}
void RecordingEventSink::CurrentOutputFile(const Text& strName) {
  Record("CurrentOutputFile", {strName});
}
void RecordingEventSink::SetSystemProgress(int32_t lngValue) {
  Record("SetSystemProgress", {Number(lngValue)});
}
int32_t RecordingEventSink::MessageBox(const Text& strMessage, int32_t lngOptions, const Text& strTitle) {
  Record("MessageBox", {strMessage, Number(lngOptions), strTitle});
  if (answers_.empty()) return DefaultMessageAnswer(lngOptions);
  const int32_t answer = answers_.front();
  answers_.erase(answers_.begin());
  return answer;
}

}  // namespace fendrake
