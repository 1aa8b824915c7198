#pragma once
// Controls of settings windows: a check box, a one-line edit, a group of radio buttons, a
// group frame, an editable multi-line text and a read-only text view, each placed by pixel
// position on its parent.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on) { setChecked(on); }
  void SetBounds(int left, int top, int width, int height);
};

class LineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit LineEdit(QWidget* parent, const std::string& text = {});
  std::string Text() const;
  void SetText(const std::string& text);
  void SetBounds(int left, int top, int width, int height);
  // Runs when the edit loses the focus (the user leaves it).
  std::function<void()> OnExit;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

// A frame with a caption around other controls.
class GroupFrame : public QGroupBox {
  Q_OBJECT
 public:
  explicit GroupFrame(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  void SetBounds(int left, int top, int width, int height);
};

// A framed group of radio buttons laid out in columns; one item is chosen at a time.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(QWidget* parent, const std::string& caption, int columns);
  void SetCaption(const std::string& caption);
  void ClearItems();
  void AddItem(const std::string& text);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  QRadioButton* Item(int i) const { return items_.at(i); }
  int ItemIndex() const;
  void SetItemIndex(int index);
  void SetBounds(int left, int top, int width, int height);

 private:
  void Layout();
  int columns_;
  std::vector<QRadioButton*> items_;
};

// A radio button of its own (its siblings on the same parent form its group).
class RadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit RadioButton(QWidget* parent, const std::string& caption = {});
  void SetBounds(int left, int top, int width, int height);
  std::function<void()> OnClick;
};

// Editable plain text kept as lines.
class LinesEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit LinesEdit(QWidget* parent);
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void SetBounds(int left, int top, int width, int height);
};

// Read-only text in a fixed-pitch font, both scroll bars always shown: a report on screen.
class TextView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextView(QWidget* parent, int pixelSize = 16);
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void SetBounds(int left, int top, int width, int height);
};
