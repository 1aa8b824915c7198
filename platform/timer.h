#pragma once
// A repeating timer: OnTimer runs every Interval milliseconds while the timer is enabled.
#include <QObject>
#include <functional>

class QTimer;

class IntervalTimer : public QObject {
  Q_OBJECT
 public:
  explicit IntervalTimer(QObject* owner = nullptr, int intervalMs = 1000, bool enabled = true);

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  std::function<void()> OnTimer;

 private:
  void Update();
  QTimer* timer_;
  int interval_;
  bool enabled_;
};
