#include "platform/input_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/qt_convert.h"

// ---- Edit ----

Edit::Edit(QWidget* parent, const std::string& text) : QLineEdit(parent) {
  SetText(text);
  // The focus change names the control that gets the focus, which a focus-out event does not.
  connect(qApp, &QApplication::focusChanged, this, &Edit::FocusChanged);
}

// The focus leaves the edit while it is being freed: its handler must not run then.
Edit::~Edit() { disconnect(qApp, nullptr, this, nullptr); }

void Edit::FocusChanged(QWidget* old, QWidget* now) {
  if (OnExit && old == this && now && now != this) OnExit();
}

std::string Edit::Text() const { return FromQString(text()); }
void Edit::SetText(const std::string& text) { setText(ToQString(text)); }
void Edit::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void Edit::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown && OnKeyDown(ToKeyEvent(*event))) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// ---- CheckBox ----

CheckBox::CheckBox(QWidget* parent, const std::string& caption) : QCheckBox(parent) {
  SetCaption(caption);
  connect(this, &QCheckBox::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void CheckBox::SetCaption(const std::string& caption) { setText(ToQString(caption)); }
std::string CheckBox::Caption() const { return FromQString(text()); }
void CheckBox::SetChecked(bool on) { setChecked(on); }
void CheckBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// ---- RadioButton ----

RadioButton::RadioButton(QWidget* parent, const std::string& caption) : QRadioButton(parent) {
  SetCaption(caption);
  connect(this, &QRadioButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void RadioButton::SetCaption(const std::string& caption) { setText(ToQString(caption)); }
std::string RadioButton::Caption() const { return FromQString(text()); }

void RadioButton::SetChecked(bool on) {
  // An exclusive button cannot be cleared by itself; clearing is done by lifting the
  // exclusion for the moment.
  if (!on && isChecked()) {
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
    return;
  }
  setChecked(on);
}

void RadioButton::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// ---- GroupBox ----

GroupBox::GroupBox(QWidget* parent, const std::string& caption) : QGroupBox(parent) { SetCaption(caption); }
void GroupBox::SetCaption(const std::string& caption) { setTitle(ToQString(caption)); }
std::string GroupBox::Caption() const { return FromQString(title()); }
void GroupBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// ---- ComboBox ----

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this](int) {
    if (OnCloseUp) OnCloseUp();
  });
}

void ComboBox::AddItem(const std::string& text) { addItem(ToQString(text)); }

std::string ComboBox::Item(int index) const {
  if (index < 0 || index >= count()) return {};
  return FromQString(itemText(index));
}

int ComboBox::IndexOf(const std::string& text) const {
  for (int i = 0; i < count(); ++i)
    if (Item(i) == text) return i;
  return -1;
}

void ComboBox::SortItems() {
  std::vector<std::string> items;
  for (int i = 0; i < count(); ++i) items.push_back(Item(i));
  const std::string current = Text();
  std::sort(items.begin(), items.end());
  const QSignalBlocker block(this);
  clear();
  for (const std::string& s : items) AddItem(s);
  setCurrentIndex(IndexOf(current));
}

void ComboBox::SetItemIndex(int index) {
  const QSignalBlocker block(this);
  setCurrentIndex(index);
}

std::string ComboBox::Text() const { return FromQString(currentText()); }
void ComboBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
