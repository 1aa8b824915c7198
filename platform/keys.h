#pragma once
// Keyboard and mouse events as the program's handlers see them. Keys are numbered by the
// Windows virtual-key codes the handlers were written with (Enter 13, Esc 27, arrows 37-40,
// letters and digits by their upper-case ASCII code).
#include <string>

enum VirtualKey : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyShift = 16,
  kKeyControl = 17,
  kKeyAlt = 18,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyAdd = 107,       // the plus of the numeric pad
  kKeySubtract = 109,  // the minus of the numeric pad
  kKeyF1 = 112,
  kKeyF5 = 116,
};

struct KeyEvent {
  int key = 0;       // virtual-key code, 0 when the key has none
  std::string text;  // the characters the key types (UTF-8), empty for control keys
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class MouseButton { Left, Right, Middle };

struct MouseEvent {
  int x = 0;  // in the control's own pixels
  int y = 0;
  MouseButton button = MouseButton::Left;
  bool shift = false;
  bool ctrl = false;
};

class QKeyEvent;
class QMouseEvent;
// Conversions from Qt's events, used inside platform/.
KeyEvent ToKeyEvent(const QKeyEvent& e);
MouseEvent ToMouseEvent(const QMouseEvent& e);
