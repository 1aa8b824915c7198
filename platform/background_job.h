#pragma once
// Work that runs on a thread of its own while the window stays responsive: a search of the
// disks, for example. The work gets a stop token and should look at it often; when it has
// finished, the done handler runs on the GUI thread. Destroying the job asks the work to
// stop and waits for it, and a done handler never runs after that, so a window may own its
// job and close at any time.
#include <QObject>
#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

class BackgroundJob : public QObject {
  Q_OBJECT
 public:
  explicit BackgroundJob(QObject* owner = nullptr);
  ~BackgroundJob() override;

  // Starts work unless a work of this job is still running (then nothing happens and false
  // is returned). done runs on the GUI thread once work has returned.
  bool Start(std::function<void(std::stop_token)> work, std::function<void()> done);
  // True from Start until done has run (or the job was stopped).
  bool Running() const { return running_; }
  // Asks the running work to stop and waits for it; its done handler does not run.
  void Stop();
  // Called by the running work, on its thread, to show its progress: runs `report` on the GUI
  // thread, unless by then the run has been stopped (or the job is gone). A report sent before
  // the work returned runs before its done handler.
  void Report(std::function<void()> report);

 private:
  std::jthread thread_;
  bool running_ = false;
  std::shared_ptr<std::atomic<bool>> alive_;
};
