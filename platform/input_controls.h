#pragma once
// Input controls of the settings windows, each placed by pixel position on its parent: a
// one-line edit, a check box, a radio button, a group box that holds radio buttons (the
// buttons of one box exclude each other) and a drop-down list. Handlers are plain
// callbacks; the On... handlers run for what the user does, never for the program's own
// Set... calls.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"

class Edit : public QLineEdit {
  Q_OBJECT
 public:
  explicit Edit(QWidget* parent, const std::string& text = {});
  ~Edit() override;
  std::string Text() const;
  void SetText(const std::string& text);
  void SetBounds(int left, int top, int width, int height);
  // Keys pressed in the edit; returning true consumes the key.
  std::function<bool(const KeyEvent&)> OnKeyDown;
  // The keyboard focus left the edit for another control of the program (not when the
  // program as a whole loses the focus).
  std::function<void()> OnExit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FocusChanged(QWidget* old, QWidget* now);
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

// A list that drops down; the user picks one item.
class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent);
  void Clear() { clear(); }
  void AddItem(const std::string& text);
  int ItemCount() const { return count(); }
  std::string Item(int index) const;
  // Index of the first item with exactly this text, -1 when there is none.
  int IndexOf(const std::string& text) const;
  // Sorts the items by their texts (byte order of UTF-8, as the program compares texts).
  void SortItems();
  int ItemIndex() const { return currentIndex(); }
  // Selects an item without running OnCloseUp.
  void SetItemIndex(int index);
  std::string Text() const;
  void SetBounds(int left, int top, int width, int height);
  // The user chose an item (from the dropped-down list or by the keys).
  std::function<void()> OnCloseUp;
};
