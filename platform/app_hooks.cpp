#include "platform/app_hooks.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <utility>
#include <vector>

#include "platform/forms.h"
#include "platform/qt_convert.h"

void RunLater(std::function<void()> fn) {
  QTimer::singleShot(0, qApp, [fn = std::move(fn)] { fn(); });
}

// The filter on every event of the program and the zero timer that calls `follow` once. The
// timer is a QTimer of its own, not a single shot: a timer event held back by long work comes
// again, where a single shot's would be lost.
class AfterUserActions::Watch : public QObject {
 public:
  explicit Watch(std::function<void()> follow) : follow_(std::move(follow)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
    qApp->installEventFilter(this);
  }
  ~Watch() override { qApp->removeEventFilter(this); }
  void Soon() {
    if (!timer_.isActive()) timer_.start();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyRelease:
        if (watched->isWidgetType()) Soon();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  void Fire() {
    if (QApplication::activeModalWidget()) {
      // Once the dialog has gone: its handler is done then.
      timer_.start(50);
      return;
    }
    follow_();
  }

  std::function<void()> follow_;
  QTimer timer_;
};

AfterUserActions::AfterUserActions(std::function<void()> follow) : watch_(new Watch(std::move(follow))) {}
AfterUserActions::~AfterUserActions() { delete watch_; }
void AfterUserActions::Soon() { watch_->Soon(); }

void WatchDestroyed(QObject* obj, std::function<void()> fn) {
  if (!obj) return;
  QObject::connect(obj, &QObject::destroyed, [fn = std::move(fn)] { fn(); });
}

namespace {

// Turns vertical wheel events into arrow-key presses for the focused control. It only compares and
// re-posts, so it costs nothing for other events.
class WheelToArrows : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    // Only the vertical wheel becomes arrow keys; a horizontal turn goes on as it is.
    if (delta.y() == 0 && delta.x() != 0) return QObject::eventFilter(watched, event);
    const int key = delta.y() > 0 ? Qt::Key_Up : Qt::Key_Down;
    QWidget* target = QApplication::focusWidget();
    if (!target) target = qobject_cast<QWidget*>(watched);
    if (!target) return true;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return true;
  }
};

WheelToArrows* g_wheel = nullptr;

class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick && fn_) {
      fn_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> fn_;
};

}  // namespace

void InstallWheelAsArrowKeys() {
  if (g_wheel || !qApp) return;
  g_wheel = new WheelToArrows(qApp);
  qApp->installEventFilter(g_wheel);
}

bool WheelAsArrowKeysInstalled() { return g_wheel != nullptr; }

void SetFrameDoubleClick(MdiFrame& frame, std::function<void()> fn) {
  QWidget* viewport = frame.Area()->viewport();
  viewport->installEventFilter(new DoubleClickFilter(viewport, std::move(fn)));
}

void SetApplicationTitle(const std::string& title) { QApplication::setApplicationName(ToQString(title)); }
std::string ApplicationTitle() { return FromQString(QApplication::applicationName()); }

std::string ShortDateText() {
  return FromQString(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

std::string ShortTimeText() { return FromQString(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); }

namespace {

// Takes Esc and holds back the rest of the user's input and the timers while long work looks
// at the pending events.
class EscapeWatch : public QObject {
 public:
  bool pressed = false;
  // The releases of mouse buttons held back, with whom they were for.
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> releases;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
        // The release ends a click whose press came before the work (a press that moved the
        // focus, whose window's exit handler started the work): it waits for the work's end
        // like a timer, so that the click acts then, not in the middle of the work, and is not
        // lost, which would leave the click taken as a mere activation of its window.
        releases.emplace_back(watched, e->clone());
        return true;
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) pressed = true;
        return true;
      case QEvent::Timer:
      case QEvent::Close:
      case QEvent::Shortcut:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return dynamic_cast<QInputEvent*>(e) != nullptr || QObject::eventFilter(watched, e);
    }
  }
};

}  // namespace

bool EscapePressedMeanwhile() {
  EscapeWatch watch;
  qApp->installEventFilter(&watch);
  QApplication::processEvents();
  qApp->removeEventFilter(&watch);
  for (auto& [receiver, release] : watch.releases)
    if (receiver) QCoreApplication::postEvent(receiver, release.release());
  return watch.pressed;
}

void ProcessPendingEvents() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}
