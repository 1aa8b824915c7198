// Work on a thread of its own: what it reports reaches the GUI thread before its done handler,
// and nothing of a run stopped (its reports still queued, its done handler) runs after the stop.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <string>
#include <vector>

#include "platform/app_hooks.h"
#include "platform/background_job.h"

namespace {

void WaitWhileRunning(const BackgroundJob& job) {
  while (job.Running()) {
    ProcessPendingEvents();
    QThread::msleep(1);
  }
}

TEST(BackgroundJobReport, ReachesTheGuiThreadBeforeTheDoneHandler) {
  BackgroundJob job;
  std::vector<std::string> seen;
  ASSERT_TRUE(job.Start(
      [&job, &seen](std::stop_token) {
        for (const char* text : {"1", "2"}) job.Report([&seen, text] { seen.emplace_back(text); });
      },
      [&seen] { seen.emplace_back("done"); }));
  WaitWhileRunning(job);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "done"}));
}

TEST(BackgroundJobReport, IsDroppedWhenTheRunWasStoppedMeanwhile) {
  BackgroundJob job;
  std::vector<std::string> seen;
  std::atomic<bool> reported{false};
  ASSERT_TRUE(job.Start(
      [&](std::stop_token stop) {
        job.Report([&seen] { seen.emplace_back("late"); });
        reported = true;
        while (!stop.stop_requested()) QThread::msleep(1);
      },
      [&seen] { seen.emplace_back("done"); }));
  while (!reported) QThread::msleep(1);
  job.Stop();
  ProcessPendingEvents();
  EXPECT_FALSE(job.Running());
  EXPECT_TRUE(seen.empty());
  // The next run reports again.
  ASSERT_TRUE(job.Start([&job, &seen](std::stop_token) { job.Report([&seen] { seen.emplace_back("next"); }); },
                        [&seen] { seen.emplace_back("done"); }));
  WaitWhileRunning(job);
  EXPECT_EQ(seen, (std::vector<std::string>{"next", "done"}));
}

}  // namespace
