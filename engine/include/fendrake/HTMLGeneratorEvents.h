#pragma once
// What a generator reports to its host: progress, the object it works on,
// and messages for the user. Every member does nothing unless the host
// overrides it; events are delivered synchronously on the generator's
// thread and their arguments are copies. (The host's message queue runs
// through the engine's host hook, not through these events.)
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;

class HTMLGeneratorEvents {
 public:
  virtual ~HTMLGeneratorEvents() = default;

  virtual void FilePercentage(int32_t lngPercent) {}
  virtual void CurrentProc(const Text& strProcName) {}
  virtual void CurrentView(const Text& strViewName) {}
  virtual void CurrentTrigger(const Text& strTriggerName) {}
  virtual void CurrentIndex(const Text& strName) {}
  virtual void CurrentTable(const Text& strName) {}
  virtual void CurrentUDT(const Text& strName) {}
  virtual void CurrentFunction(const Text& strName) {}
  virtual void CurrentGeneric(const Text& strName) {}
  virtual void CurrentRDL(const Text& strReportName, const Text& strQueryName) {}
  virtual void AbortProcessing(bool bln) {}
  virtual void ResolvingExecutes(const Text& strProcName) {}
  virtual void WritingProc(const Text& strProcName) {}
  virtual void ShowFileProgress(bool blnShow) {}
  virtual void WritingView(const Text& strName) {}
  virtual void WritingTrigger(const Text& strName) {}
  virtual void WritingIndex(const Text& strName) {}
  virtual void WritingTable(const Text& strName) {}
  virtual void WritingUDT(const Text& strName) {}
  virtual void WritingSynonym(const Text& strName) {}
  virtual void WritingFunction(const Text& strName) {}
  virtual void WritingRole(const Text& strName) {}
  virtual void WritingGeneric(const Text& strName) {}
  virtual void WritingReport(const Text& strName) {}
  virtual void Status(const Text& strName) {}
  virtual void CurrentFileProgress(int32_t lng) {}
  virtual void CurrentInputFile(const Text& strName) {}
  virtual void CurrentOutputFile(const Text& strName) {}
  virtual void SetSystemProgress(int32_t lngValue) {}
  // lngOptions: a button code (0 OK, 4 Yes and No) plus an icon code
  // (16 critical, 48 warning, 64 information). Returns the user's answer
  // (kMsgAnswer...); a host that asks nobody answers as DefaultMessageAnswer.
  virtual int32_t MessageBox(const Text& strMessage, int32_t lngOptions, const Text& strTitle);
};

// Message-box style values of the MessageBox event.
inline constexpr int32_t kMsgOkOnly = 0;
inline constexpr int32_t kMsgYesNo = 4;
inline constexpr int32_t kMsgCritical = 16;
inline constexpr int32_t kMsgWarning = 48;
inline constexpr int32_t kMsgInformation = 64;

// Its answers.
inline constexpr int32_t kMsgAnswerOk = 1;
inline constexpr int32_t kMsgAnswerYes = 6;
inline constexpr int32_t kMsgAnswerNo = 7;

// The answer when nobody is asked: Yes to a question (the run goes on), OK
// to a notice.
inline int32_t DefaultMessageAnswer(int32_t lngOptions) {
  return (lngOptions & 0x0F) == kMsgYesNo ? kMsgAnswerYes : kMsgAnswerOk;
}

inline int32_t HTMLGeneratorEvents::MessageBox(const Text&, int32_t lngOptions, const Text&) {
  return DefaultMessageAnswer(lngOptions);
}

}  // namespace fendrake
