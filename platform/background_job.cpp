#include "platform/background_job.h"

#include <QMetaObject>
#include <QPointer>

BackgroundJob::BackgroundJob(QObject* owner) : QObject(owner) {}

BackgroundJob::~BackgroundJob() { Stop(); }

bool BackgroundJob::Start(std::function<void(std::stop_token)> work, std::function<void()> done) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  running_ = true;
  // A token per run: a run that was stopped never reports, even if its report is queued.
  auto alive = std::make_shared<std::atomic<bool>>(true);
  alive_ = alive;
  QPointer<BackgroundJob> self(this);
  thread_ = std::jthread([self, alive, work = std::move(work), done = std::move(done)](std::stop_token stop) {
    work(stop);
    // Back on the GUI thread: the queued call is dropped when the job is gone first.
    QMetaObject::invokeMethod(
        self.data(),
        [self, alive, done] {
          if (!self || !alive->load()) return;
          self->running_ = false;
          if (done) done();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void BackgroundJob::Stop() {
  if (alive_) alive_->store(false);
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
  running_ = false;
}
