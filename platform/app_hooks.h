#pragma once
// Application-wide services of the main window: work run once the event loop is idle,
// notice of a window being freed, the wheel-to-arrow-key hook, a double click on the free
// area of the MDI frame, the application title and the short date and time texts of the
// system's locale.
#include <functional>
#include <string>

class MdiFrame;
class QObject;

// Runs fn once, as soon as the event loop is idle (after pending events are handled).
void RunLater(std::function<void()> fn);

// Runs `follow` soon after each action of the user in a window of the program (a mouse button
// or a key released) and after each Soon(): one call for all that came meanwhile, from the event
// loop once the action's handlers are done. It waits while a modal dialog is open (a handler
// that asked a question is not done yet) and while long work looks at the pending events
// (EscapePressedMeanwhile holds the timers back).
class AfterUserActions {
 public:
  explicit AfterUserActions(std::function<void()> follow);
  ~AfterUserActions();
  AfterUserActions(const AfterUserActions&) = delete;
  AfterUserActions& operator=(const AfterUserActions&) = delete;
  void Soon();

 private:
  class Watch;
  Watch* watch_;
};

// Runs fn when obj is freed.
void WatchDestroyed(QObject* obj, std::function<void()> fn);

// From now on every vertical mouse-wheel turn in any window of the program reaches the
// focused control as an arrow key instead: Up for a turn away from the user, Down otherwise.
// A horizontal turn is delivered unchanged.
void InstallWheelAsArrowKeys();
bool WheelAsArrowKeysInstalled();

// Runs fn on a double click on the free client area of the frame.
void SetFrameDoubleClick(MdiFrame& frame, std::function<void()> fn);

void SetApplicationTitle(const std::string& title);
std::string ApplicationTitle();

// Current date and time in the system's short formats.
std::string ShortDateText();
std::string ShortTimeText();

// Processes pending events, frees windows whose deletion is pending (tests use it).
void ProcessPendingEvents();

// For long work on the GUI thread that can be stopped: shows what was drawn meanwhile and
// takes the Esc key. The pending events are handled but for the user's input, which is
// dropped, and the timers and the releases of mouse buttons pressed before, which wait (a
// timer comes again, a release is posted again), so that nothing the user or a timer starts
// runs in the middle of the work. True when Esc was pressed.
bool EscapePressedMeanwhile();
