#include "platform/input_controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "platform/qt_convert.h"

LineEdit::LineEdit(QWidget* parent, const std::string& text) : QLineEdit(parent) { SetText(text); }

std::string LineEdit::Text() const { return FromQString(text()); }

void LineEdit::SetText(const std::string& text) { setText(ToQString(text)); }

void LineEdit::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void LineEdit::SetDigitsOnly(bool on) {
  if (on)
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
  else
    setValidator(nullptr);
}

void LineEdit::keyPressEvent(QKeyEvent* e) {
  if (OnKeyDown && OnKeyDown(ToKeyEvent(*e))) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void LineEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Only a move to another control of the program is an exit, not a dialog or another
  // application taking the focus for a while.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  if (OnExit) OnExit();
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    if (OnChange) OnChange();
  });
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  const QSignalBlocker block(this);
  clear();
  for (const std::string& item : items) addItem(ToQString(item));
  setCurrentIndex(-1);
}

std::string ComboBox::Item(int index) const { return FromQString(itemText(index)); }

void ComboBox::SetItemIndex(int index) {
  const QSignalBlocker block(this);
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void ComboBox::SetText(const std::string& text) { setPlaceholderText(ToQString(text)); }

void ComboBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

GroupBox::GroupBox(QWidget* parent, const std::string& caption) : QGroupBox(parent) { SetCaption(caption); }

void GroupBox::SetCaption(const std::string& caption) { setTitle(ToQString(caption)); }

std::string GroupBox::Caption() const { return FromQString(title()); }

void GroupBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void SetSansFont(QWidget* window, int pixelSize) {
  QFont f(QStringLiteral("sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  window->setFont(f);
}
