#pragma once
// Controls of the settings panels of the windows, each placed by pixel position on its parent:
// a plain panel, a framed group with a caption, radio buttons, check boxes, a radio group (a
// framed list of radio buttons with one chosen item) and a one-line text field. A handler is a
// plain callback; the ones of a check box and a radio button run for the user's clicks and for
// the program's own changes of the state, as the windows expect.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"

class Panel : public QFrame {
  Q_OBJECT
 public:
  explicit Panel(QWidget* parent);
  void SetBounds(int left, int top, int width, int height);
};

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  GroupBox(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
};

class RadioButton : public QRadioButton {
  Q_OBJECT
 public:
  RadioButton(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  bool Checked() const { return isChecked(); }
  // Checking runs OnClick, as a click does; unchecking runs nothing.
  void SetChecked(bool on);
  std::function<void()> OnClick;
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  CheckBox(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on) { setChecked(on); }
  // Runs after every change of the state, by the user or by the program.
  std::function<void()> OnClick;
};

// A framed list of radio buttons, one under the other, of which one may be chosen.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  void ClearItems();
  void AddItem(const std::string& caption);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  RadioButton* Item(int index) const;
  // The chosen item, -1 when none; choosing an index outside the items chooses none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::function<void()> OnClick;

 private:
  void PlaceItems();
  std::vector<RadioButton*> items_;
};

// A one-line text field. OnExit runs when the keyboard focus leaves it; OnKeyPress sees the
// characters typed (Enter comes as key 13) and swallows one by returning true.
class EditBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit EditBox(QWidget* parent, const std::string& text = {});
  std::string Text() const;
  void SetText(const std::string& text);
  void SetBounds(int left, int top, int width, int height);
  std::function<void()> OnExit;
  std::function<bool(const KeyEvent&)> OnKeyPress;

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};
