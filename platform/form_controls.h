#pragma once
// Input controls of the settings panels and dialogs, each placed by pixel position on its
// parent: a one-line edit, a check box, a radio button, a radio group (a framed list of
// radio items of which at most one is chosen), a titled frame, a drop-down list, a
// coloured panel that reacts to clicks, a plain panel and a pair of up/down spin buttons.
// Setting a state from code never runs the click handler; only the user's action does.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/keys.h"

class QButtonGroup;
class QToolButton;

// Gives a window (and the controls in it) the platform's sans font at the pixel size the
// program's forms are laid out for.
void UseFormFont(QWidget* window, int pixelSize = 11);

class EditBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit EditBox(QWidget* parent, const std::string& text = {});
  void SetText(const std::string& text);
  std::string Text() const;
  void SetBounds(int left, int top, int width, int height);
  void SetHint(const std::string& hint);

  // The focus left the edit (VCL OnExit) or came into it (OnEnter).
  std::function<void()> OnExit;
  std::function<void()> OnEnter;
  // A key pressed in the edit; returning true consumes it.
  std::function<bool(const KeyEvent&)> OnKeyDown;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on);
  // Runs after the user ticked or cleared the box.
  std::function<void()> OnClick;
};

// Radio buttons with the same parent exclude one another; SetChecked(false) may leave all of
// them clear.
class RadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit RadioButton(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on);
  // Runs after the user chose this button.
  std::function<void()> OnClick;
};

// A titled frame that holds other controls.
class GroupFrame : public QGroupBox {
  Q_OBJECT
 public:
  explicit GroupFrame(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
};

// A framed group of radio items laid out in columns; ItemIndex -1 when none is chosen.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit RadioGroup(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  void SetBounds(int left, int top, int width, int height);
  void SetColumns(int columns);
  // Replaces the items (none chosen afterwards).
  void SetItems(const std::vector<std::string>& items);
  int ItemCount() const { return static_cast<int>(buttons_.size()); }
  std::string ItemText(int index) const;
  int ItemIndex() const;
  // An index outside the items leaves none chosen.
  void SetItemIndex(int index);
  RadioButton* Item(int index) const;
  // Runs after the user chose an item.
  std::function<void()> OnClick;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Relayout();
  std::vector<RadioButton*> buttons_;
  int columns_ = 1;
};

class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent);
  void SetBounds(int left, int top, int width, int height);
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index);
  // Runs after the user chose an item from the list.
  std::function<void()> OnChange;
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

// A plain container placed by pixel position.
class Panel : public QFrame {
  Q_OBJECT
 public:
  explicit Panel(QWidget* parent);
  void SetBounds(int left, int top, int width, int height);
};

// Two small arrow buttons, up above down, as a spin control beside an edit.
class SpinButtons : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButtons(QWidget* parent);
  void SetBounds(int left, int top, int width, int height);
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};
