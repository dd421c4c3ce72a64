#pragma once
// An event sink that keeps every event it receives, in order, with its
// arguments as text. Tests connect it to a generator and read it back.
#include <string>
#include <string_view>
#include <vector>

#include "fendrake/HTMLGeneratorEvents.h"

namespace fendrake {

struct RecordedEvent {
  std::string Name;
  std::vector<Text> Args;
};

class RecordingEventSink : public HTMLGeneratorEvents {
 public:
  const std::vector<RecordedEvent>& Events() const { return events_; }
  // The events of one name, in order.
  std::vector<RecordedEvent> Named(std::string_view name) const;
  size_t Count(std::string_view name) const { return Named(name).size(); }
  void Clear() { events_.clear(); }

  void FilePercentage(int32_t lngPercent) override;
  void CurrentProc(const Text& strProcName) override;
  void CurrentView(const Text& strViewName) override;
  void CurrentTrigger(const Text& strTriggerName) override;
  void CurrentIndex(const Text& strName) override;
  void CurrentTable(const Text& strName) override;
  void CurrentUDT(const Text& strName) override;
  void CurrentFunction(const Text& strName) override;
  void CurrentGeneric(const Text& strName) override;
  void CurrentRDL(const Text& strReportName, const Text& strQueryName) override;
  void AbortProcessing(bool bln) override;
  void ResolvingExecutes(const Text& strProcName) override;
  void WritingProc(const Text& strProcName) override;
  void ShowFileProgress(bool blnShow) override;
  void WritingView(const Text& strName) override;
  void WritingTrigger(const Text& strName) override;
  void WritingIndex(const Text& strName) override;
  void WritingTable(const Text& strName) override;
  void WritingUDT(const Text& strName) override;
  void WritingSynonym(const Text& strName) override;
  void WritingFunction(const Text& strName) override;
  void WritingRole(const Text& strName) override;
  void WritingGeneric(const Text& strName) override;
  void WritingReport(const Text& strName) override;
  void Status(const Text& strName) override;
  void CurrentFileProgress(int32_t lng) override;
  void CurrentInputFile(const Text& strName) override;
  void CurrentOutputFile(const Text& strName) override;
  void SetSystemProgress(int32_t lngValue) override;
  // Recorded, and answered with the next scripted answer, else as nobody
  // asked.
  int32_t MessageBox(const Text& strMessage, int32_t lngOptions, const Text& strTitle) override;
  void AnswerWith(std::vector<int32_t> answers) { answers_ = std::move(answers); }

 private:
  void Record(std::string name, std::vector<Text> args);

  std::vector<RecordedEvent> events_;
  std::vector<int32_t> answers_;  // the next first
};

}  // namespace fendrake
