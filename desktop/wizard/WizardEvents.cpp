#include "desktop/wizard/WizardEvents.h"

namespace desktop::wizard {

void WizardEvents::Current(const char32_t* prefix, const Text& name) {
  w_.Controls().lblProcName.SetCaption(prefix + name);
  w_.Ports().window.Repaint();
}

// Writing events come for every page: the caption waits for the next repaint.
void WizardEvents::Writing(const char32_t* what, const Text& name) {
  w_.Controls().lblProcName.SetCaption(U"Writing output for " + Text(what) + name);
}

void WizardEvents::CurrentRDL(const Text& report, const Text& query) {
  Text caption = U"Current report: " + report;
  if (!query.empty()) caption += U", query: " + query;
  Current(U"", caption);
}

void WizardEvents::ShowFileProgress(bool blnShow) {
  w_.Controls().Picture3.SetVisible(blnShow);
  w_.Ports().window.Repaint();
}

void WizardEvents::Status(const Text& text) {
  Current(U"", text);
  progress_.ShowEstimate(2 * progress_.Elapsed());
}

void WizardEvents::CurrentInputFile(const Text& name) {
  w_.Controls().lblInput.SetCaption(U"Source: " + mstrSourceDisplay + U"/" + name);
}

form::MessageRequest EngineMessage(const Text& message, int32_t options, const Text& title) {
  form::MessageRequest request{message, title, form::MessageButtons::Ok, form::MessageIcon::None};
  if ((options & 0x0F) == fendrake::kMsgYesNo) request.buttons = form::MessageButtons::YesNo;
  switch (options & 0x70) {
    case fendrake::kMsgCritical: request.icon = form::MessageIcon::Critical; break;
    case 32: request.icon = form::MessageIcon::Question; break;
    case fendrake::kMsgWarning: request.icon = form::MessageIcon::Exclamation; break;
    case fendrake::kMsgInformation: request.icon = form::MessageIcon::Information; break;
    default: break;
  }
  return request;
}

int32_t WizardEvents::MessageBox(const Text& message, int32_t options, const Text& title) {
  switch (w_.Ports().messages.Show(EngineMessage(message, options, title))) {
    case form::MessageAnswer::Yes: return fendrake::kMsgAnswerYes;
    case form::MessageAnswer::No: return fendrake::kMsgAnswerNo;
    default: return fendrake::kMsgAnswerOk;
  }
}

}  // namespace desktop::wizard
