#include "platform/background_job.h"

#include <QMetaObject>
#include <QPointer>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// The queued call carries what the work wrote to the GUI thread: Qt's event queue orders the
// two, through a lock of its own that ThreadSanitizer does not see when Qt is not built with
// it. The handover is told to it here (nothing in other builds).
void HandOver([[maybe_unused]] void* token) {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(token);
#endif
}
void TakeOver([[maybe_unused]] void* token) {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(token);
#endif
}

}  // namespace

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
    HandOver(alive.get());
    // Back on the GUI thread: the queued call is dropped when the job is gone first.
    QMetaObject::invokeMethod(
        self.data(),
        [self, alive, done] {
          TakeOver(alive.get());
          if (!self || !alive->load()) return;
          self->running_ = false;
          if (done) done();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void BackgroundJob::Report(std::function<void()> report) {
  // The run's own token: Start replaces it only once the thread of the run before has ended.
  std::shared_ptr<std::atomic<bool>> alive = alive_;
  HandOver(alive.get());
  QMetaObject::invokeMethod(
      this,
      [alive, report = std::move(report)] {
        TakeOver(alive.get());
        if (alive->load()) report();
      },
      Qt::QueuedConnection);
}

void BackgroundJob::Stop() {
  if (alive_) alive_->store(false);
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
  running_ = false;
}
