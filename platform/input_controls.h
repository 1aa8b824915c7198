#pragma once
// Input controls of the table windows, placed by pixel position on their parent: a one-line
// text edit, a drop-down list to choose one of a few texts, and a framed group box with a
// caption. Handlers are plain callbacks.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"

class LineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit LineEdit(QWidget* parent, const std::string& text = {});
  std::string Text() const;
  void SetText(const std::string& text);
  void SetBounds(int left, int top, int width, int height);
  // Only the digits 0-9 can be typed (pasted text is not filtered).
  void SetDigitsOnly(bool on);

  // Keys pressed in the edit; returning true consumes the key.
  std::function<bool(const KeyEvent&)> OnKeyDown;
  // The keyboard focus moved from the edit to another control (not to a dialog or another
  // application).
  std::function<void()> OnExit;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// A drop-down list; ItemIndex is -1 while nothing is chosen.
class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent);
  void SetItems(const std::vector<std::string>& items);
  int ItemCount() const { return count(); }
  std::string Item(int index) const;
  int ItemIndex() const { return currentIndex(); }
  // Sets the choice without running OnChange; an index outside the list chooses nothing.
  void SetItemIndex(int index);
  // The text shown while nothing is chosen.
  void SetText(const std::string& text);
  void SetBounds(int left, int top, int width, int height);
  // The user chose another item.
  std::function<void()> OnChange;
};

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit GroupBox(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
};

// Gives a window (and the controls in it) the platform's sans font at a pixel size of its
// own, whatever font the window it lies in uses.
void SetSansFont(QWidget* window, int pixelSize);
