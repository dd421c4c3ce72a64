#pragma once
// The run's relay under Qt: a task posted from any thread runs on the thread
// that made the relay (the window's), in posting order, as a queued call.
#include <QObject>
#include <memory>

#include "desktop/wizard/RunRelay.h"

namespace desktop::qt {

class QtRelay : public wizard::RunRelay {
 public:
  QtRelay() : target_(std::make_unique<QObject>()) {}
  void Post(std::function<void()> task) override {
    QMetaObject::invokeMethod(target_.get(), std::move(task), Qt::QueuedConnection);
  }

 private:
  std::unique_ptr<QObject> target_;
};

}  // namespace desktop::qt
