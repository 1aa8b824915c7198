/*
 * Turns Qt's key and mouse events into the plain structs that the program's handlers take. For a
 * key, the Qt code is first mapped to a virtual-key number and then adjusted for the numeric pad;
 * text and modifiers are copied from the event. No state is kept between calls.
 */
#include "platform/keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/qt_convert.h"

namespace {

// Letters, digits and function keys map by offset, as Qt numbers each of these runs consecutively:
// Key_F5 gives 112 + 4 = 116, which is kKeyF5.
int VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return kKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both become Tab, and the shift flag tells them apart.
    case Qt::Key_Backtab:
      return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyReturn;
    case Qt::Key_Shift:
      return kKeyShift;
    case Qt::Key_Control:
      return kKeyControl;
    case Qt::Key_Alt:
      return kKeyAlt;
    case Qt::Key_Escape:
      return kKeyEscape;
    case Qt::Key_Space:
      return kKeySpace;
    case Qt::Key_PageUp:
      return kKeyPageUp;
    case Qt::Key_PageDown:
      return kKeyPageDown;
    case Qt::Key_End:
      return kKeyEnd;
    case Qt::Key_Home:
      return kKeyHome;
    case Qt::Key_Left:
      return kKeyLeft;
    case Qt::Key_Up:
      return kKeyUp;
    case Qt::Key_Right:
      return kKeyRight;
    case Qt::Key_Down:
      return kKeyDown;
    case Qt::Key_Insert:
      return kKeyInsert;
    case Qt::Key_Delete:
      return kKeyDelete;
    default:
      return 0;
  }
}

}  // namespace

KeyEvent ToKeyEvent(const QKeyEvent& e) {
  KeyEvent k;
  k.key = VirtualKeyOf(e.key());
  // Plus and minus have the same Qt codes on the main keys, where key stays 0 and only the text
  // identifies them.
  if (e.modifiers().testFlag(Qt::KeypadModifier)) {
    if (e.key() == Qt::Key_Plus) k.key = kKeyAdd;
    if (e.key() == Qt::Key_Minus) k.key = kKeySubtract;
  }
  k.text = FromQString(e.text());
  k.shift = e.modifiers().testFlag(Qt::ShiftModifier);
  k.ctrl = e.modifiers().testFlag(Qt::ControlModifier);
  k.alt = e.modifiers().testFlag(Qt::AltModifier);
  return k;
}

MouseEvent ToMouseEvent(const QMouseEvent& e) {
  MouseEvent m;
  m.x = static_cast<int>(e.position().x());
  m.y = static_cast<int>(e.position().y());
  // Any other button comes out as Left, also the "no button" that Qt gives for a move.
  m.button = e.button() == Qt::RightButton    ? MouseButton::Right
             : e.button() == Qt::MiddleButton ? MouseButton::Middle
                                              : MouseButton::Left;
  m.shift = e.modifiers().testFlag(Qt::ShiftModifier);
  m.ctrl = e.modifiers().testFlag(Qt::ControlModifier);
  return m;
}
