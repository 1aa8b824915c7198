#include "platform/timer.h"

#include <QTimer>

IntervalTimer::IntervalTimer(QObject* owner, int intervalMs, bool enabled)
    : QObject(owner), timer_(new QTimer(this)), interval_(intervalMs), enabled_(enabled) {
  connect(timer_, &QTimer::timeout, this, [this] {
    if (enabled_ && OnTimer) OnTimer();
  });
  Update();
}

void IntervalTimer::SetInterval(int ms) {
  interval_ = ms;
  Update();
}

void IntervalTimer::SetEnabled(bool on) {
  enabled_ = on;
  Update();
}

// A zero interval stops the timer, as does disabling it; changing either restarts the count.
void IntervalTimer::Update() {
  timer_->stop();
  if (enabled_ && interval_ > 0) timer_->start(interval_);
}
