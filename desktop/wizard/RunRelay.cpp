#include "desktop/wizard/RunRelay.h"

#include <chrono>
#include <future>

namespace desktop::wizard {

int32_t RelayedEvents::MessageBox(const Text& message, int32_t options, const Text& title) {
  if ((options & 0x0F) != fendrake::kMsgYesNo) {
    Post(&Events::MessageBox, message, options, title);
    return fendrake::kMsgAnswerOk;
  }
  // The promise lives with the task, so an answer that comes after the run
  // stopped waiting has somewhere to go.
  auto answer = std::make_shared<std::promise<int32_t>>();
  std::future<int32_t> reply = answer->get_future();
  relay_.Post([&target = target_, answer, message, options, title] {
    answer->set_value(target.MessageBox(message, options, title));
  });
  while (reply.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (abort_) return fendrake::kMsgAnswerNo;
  }
  return reply.get();
}

}  // namespace desktop::wizard
