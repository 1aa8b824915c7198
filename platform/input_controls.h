#pragma once
// Input controls of the windows, placed by pixel position on their parents: a one-line edit,
// a check box, a radio button, a group box (the radio buttons of one box exclude each other),
// a combo box, a radio group, a plain panel, a page control with named sheets, a push
// button whose caption wraps over several lines, a coloured panel that reacts to clicks and
// a pair of up/down spin buttons. Handlers are plain callbacks; the On...
// handlers run for what the user does, never for the program's own Set... calls.
// "Exit" handlers run when the keyboard focus leaves the control (and everything inside
// it) for another control of its window, as the windows' handlers expect: not when the
// program as a whole loses the focus, a popup opens or a message box takes the focus.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/keys.h"

class QButtonGroup;
class QImage;
class QLabel;
class QToolButton;

// Gives a window (and the controls in it) the platform's sans font at the pixel size the
// program's forms are laid out for.
void UseFormFont(QWidget* window, int pixelSize = 11);

class Edit : public QLineEdit {
  Q_OBJECT
 public:
  explicit Edit(QWidget* parent, const std::string& text = {});
  std::string Text() const;
  // Puts a text in; in an edit without the focus it shows from its start.
  void SetText(const std::string& text);
  // Whether the user typed in the edit since the program last put a text in.
  bool TypedIn() const { return isModified(); }
  void SetBounds(int left, int top, int width, int height);
  // Only the digits 0-9 can be typed (pasted text is not filtered).
  void SetDigitsOnly(bool on);

  // Keys pressed in the edit; returning true consumes the key.
  std::function<bool(const KeyEvent&)> OnKeyDown;
  std::function<void()> OnExit;
  // The focus came into the edit.
  std::function<void()> OnEnter;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on);
  void SetBounds(int left, int top, int width, int height);
  // The user ticked or cleared the box.
  std::function<void()> OnClick;
};

class RadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit RadioButton(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  bool Checked() const { return isChecked(); }
  // Ticks the button (the others of its box lose their tick) without running OnClick.
  void SetChecked(bool on);
  void SetBounds(int left, int top, int width, int height);
  // The user clicked the button.
  std::function<void()> OnClick;
};

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit GroupBox(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
};

// A list that drops down; the user picks one item. An editable box lets the user type a
// text that is no item (then no item is selected).
class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent, bool editable = false);
  void Clear() { clear(); }
  void AddItem(const std::string& text);
  // Replaces the items; none is selected afterwards.
  void SetItems(const std::vector<std::string>& items);
  int ItemCount() const { return count(); }
  std::string Item(int index) const;
  // Index of the first item with exactly this text, -1 when there is none.
  int IndexOf(const std::string& text) const;
  // Sorts the items by their texts (byte order of UTF-8, as the program compares texts).
  void SortItems();
  // The selected item, -1 when none.
  int ItemIndex() const;
  // Selects an item without running OnChange; -1 selects none.
  void SetItemIndex(int index);
  std::string Text() const;
  void SetBounds(int left, int top, int width, int height);

  // The user chose an item (from the dropped-down list or by the keys).
  std::function<void()> OnChange;
  // The drop-down list closed.
  std::function<void()> OnCloseUp;
  std::function<void()> OnExit;

  // Drops the list down below the box, from its first item.
  void showPopup() override;
  void hidePopup() override;

 protected:
  void focusOutEvent(QFocusEvent* e) override;
};

// A framed group of radio buttons, one per item, in one column or in a row.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit RadioGroup(QWidget* parent, const std::string& caption = {});
  ~RadioGroup() override;
  void SetCaption(const std::string& caption);
  void SetItems(const std::vector<std::string>& items);
  // Items side by side (true) or one under another.
  void SetHorizontal(bool on);
  // Items in this many columns, filled top to bottom (one column by default).
  void SetColumns(int columns);
  int ItemIndex() const;
  // Checks an item without running OnClick; -1 checks none.
  void SetItemIndex(int index);
  QAbstractButton* Item(int index) const;
  void SetBounds(int left, int top, int width, int height);
  // The width at which the caption and every item show whole, with the items side by side
  // or one under another as the group places them.
  int WidthForItems() const;

  // The user clicked an item.
  std::function<void()> OnClick;
  std::function<void()> OnExit;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void PlaceItems();
  void FocusChanged(QWidget* old, QWidget* now);
  QButtonGroup* group_;
  std::vector<QAbstractButton*> items_;
  bool horizontal_ = false;
  int columns_ = 1;
};

// A plain rectangular area, with a sunken frame when asked.
class Panel : public QFrame {
  Q_OBJECT
 public:
  explicit Panel(QWidget* parent, bool framed = false);
  void SetBounds(int left, int top, int width, int height);
};

// Sheets on tabs; each sheet is a plain widget its controls are placed on by pixel position.
class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageControl(QWidget* parent);
  ~PageControl() override;
  // Adds a sheet with its object name and caption and returns it.
  QWidget* AddSheet(const std::string& name, const std::string& caption);
  void SetSheetCaption(int index, const std::string& caption);
  std::string SheetCaption(int index) const;
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int index) { setCurrentIndex(index); }
  void SetBounds(int left, int top, int width, int height);

  // The user turned to another sheet.
  std::function<void()> OnChange;
  // The focus left the page control and every control on its sheets. It runs after the
  // exit handlers of those controls, as they were made before the control was first shown.
  std::function<void()> OnExit;
  // A sheet got its size: the control has laid out its tabs, or the sheet was turned to
  // (a sheet not shown keeps its last size until then).
  std::function<void(QWidget* sheet)> OnSheetResize;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusChanged(QWidget* old, QWidget* now);
  // Captions that do not fit side by side on one row go onto more lines, the widest tab
  // first, one line at a time, until the row fits the control.
  void FitCaptions();
  bool watching_ = false;
};

// A push button whose caption wraps onto as many lines as its width needs.
class WrapButton : public QPushButton {
  Q_OBJECT
 public:
  explicit WrapButton(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  // The narrowest width at which every word of `caption` shows whole.
  int WidthForCaption(const std::string& caption) const;
  std::function<void()> OnClick;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QLabel* label_;
};

// A sunken panel filled with one colour; a click on it runs OnClick while it is enabled.
class ColorPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ColorPanel(QWidget* parent, Color color = kColorWhite);
  void SetBounds(int left, int top, int width, int height);
  Color GetColor() const { return color_; }
  void SetColor(Color color);
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Repaint();
  Color color_;
};

// Two small arrow buttons, up above down, as a spin control beside an edit.
class SpinButtons : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButtons(QWidget* parent);
  void SetBounds(int left, int top, int width, int height);
  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// Gives a window (and the controls in it) the platform's sans font at a pixel size of its
// own, whatever font the window it lies in uses.
void SetSansFont(QWidget* window, int pixelSize);

// Whether `w` is `inner` or holds it.
bool HoldsWidget(const QWidget* w, const QWidget* inner);

// Whether a move of the keyboard focus from `old` to `now` takes it out of `control` (and
// everything in it) to another control of the same window: the move that runs an exit
// handler. A focus taken by another window (a message box, a dialog, a popup) or away from the
// program comes back to the control when that closes, so it leaves nothing.
bool FocusLeavesFor(const QWidget* control, const QWidget* old, const QWidget* now);

// Moves the mouse pointer to the point (x, y) of a control (no-op on a platform without a
// pointer).
void MovePointerTo(QWidget* control, int x, int y);

// The rectangle (x, y, width, height) of a window as it shows on the screen (at least one
// pixel on a side).
QImage WindowPicture(QWidget* window, int x, int y, int width, int height);
