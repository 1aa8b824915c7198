#include "platform/form_controls.h"

#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

#include "platform/qt_convert.h"

void UseFormFont(QWidget* window, int pixelSize) {
  QFont f(QStringLiteral("sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  window->setFont(f);
}

// ---- EditBox ----

EditBox::EditBox(QWidget* parent, const std::string& text) : QLineEdit(parent) { SetText(text); }

void EditBox::SetText(const std::string& text) { setText(ToQString(text)); }
std::string EditBox::Text() const { return FromQString(text()); }
void EditBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
void EditBox::SetHint(const std::string& hint) { setToolTip(ToQString(hint)); }

void EditBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (OnEnter) OnEnter();
}

void EditBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A focus lost to a menu or a window of another program does not end the editing.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  if (OnExit) OnExit();
}

void EditBox::keyPressEvent(QKeyEvent* e) {
  if (OnKeyDown && OnKeyDown(ToKeyEvent(*e))) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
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
void CheckBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
void CheckBox::SetChecked(bool on) { setChecked(on); }

// ---- RadioButton ----

RadioButton::RadioButton(QWidget* parent, const std::string& caption) : QRadioButton(parent) {
  SetCaption(caption);
  connect(this, &QRadioButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void RadioButton::SetCaption(const std::string& caption) { setText(ToQString(caption)); }
std::string RadioButton::Caption() const { return FromQString(text()); }
void RadioButton::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void RadioButton::SetChecked(bool on) {
  if (on) {
    setChecked(true);
    return;
  }
  // An exclusive button cannot be cleared alone: clear it with the exclusion off.
  const bool exclusive = autoExclusive();
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(exclusive);
}

// ---- GroupFrame ----

GroupFrame::GroupFrame(QWidget* parent, const std::string& caption) : QGroupBox(parent) { SetCaption(caption); }
void GroupFrame::SetCaption(const std::string& caption) { setTitle(ToQString(caption)); }
std::string GroupFrame::Caption() const { return FromQString(title()); }
void GroupFrame::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// ---- RadioGroup ----

RadioGroup::RadioGroup(QWidget* parent, const std::string& caption) : QGroupBox(parent) { SetCaption(caption); }

void RadioGroup::SetCaption(const std::string& caption) { setTitle(ToQString(caption)); }

void RadioGroup::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, height);
  Relayout();
}

void RadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  Relayout();
}

void RadioGroup::SetItems(const std::vector<std::string>& items) {
  for (RadioButton* b : buttons_) delete b;
  buttons_.clear();
  for (const std::string& text : items) {
    auto* b = new RadioButton(this, text);
    b->OnClick = [this] {
      if (OnClick) OnClick();
    };
    b->show();
    buttons_.push_back(b);
  }
  Relayout();
}

std::string RadioGroup::ItemText(int index) const {
  return index >= 0 && index < ItemCount() ? buttons_[static_cast<std::size_t>(index)]->Caption() : std::string();
}

int RadioGroup::ItemIndex() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (buttons_[static_cast<std::size_t>(i)]->isChecked()) return i;
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  for (int i = 0; i < ItemCount(); ++i) buttons_[static_cast<std::size_t>(i)]->SetChecked(i == index);
}

RadioButton* RadioGroup::Item(int index) const {
  return index >= 0 && index < ItemCount() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

void RadioGroup::resizeEvent(QResizeEvent* e) {
  QGroupBox::resizeEvent(e);
  Relayout();
}

void RadioGroup::Relayout() {
  if (buttons_.empty()) return;
  // The items fill the frame below its title, in columns, top to bottom, as a radio group
  // of the design lays them out.
  const int top = fontMetrics().height() + 2;
  const int rows = (ItemCount() + columns_ - 1) / columns_;
  const int innerWidth = std::max(1, width() - 12);
  const int innerHeight = std::max(1, height() - top - 4);
  const int colWidth = innerWidth / columns_;
  const int rowHeight = std::max(fontMetrics().height() + 4, innerHeight / std::max(1, rows));
  for (int i = 0; i < ItemCount(); ++i) {
    const int col = i / rows, row = i % rows;
    buttons_[static_cast<std::size_t>(i)]->setGeometry(6 + col * colWidth, top + row * rowHeight, colWidth,
                                                       fontMetrics().height() + 4);
  }
}

// ---- ComboBox ----

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    if (OnChange) OnChange();
  });
}

void ComboBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void ComboBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& s : items) addItem(ToQString(s));
}

void ComboBox::SetItemIndex(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

// ---- ColorPanel ----

ColorPanel::ColorPanel(QWidget* parent, Color color) : QFrame(parent), color_(color) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setAutoFillBackground(true);
  Repaint();
}

void ColorPanel::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void ColorPanel::SetColor(Color color) {
  color_ = color;
  Repaint();
}

void ColorPanel::Repaint() {
  QPalette p = palette();
  QColor c = ToQColor(color_);
  if (!isEnabled()) c = c.lighter(110);
  p.setColor(QPalette::Window, c);
  setPalette(p);
  update();
}

void ColorPanel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && isEnabled() && OnClick) OnClick();
}

void ColorPanel::changeEvent(QEvent* e) {
  QFrame::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) Repaint();
}

// ---- Panel ----

Panel::Panel(QWidget* parent) : QFrame(parent) {}
void Panel::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// ---- SpinButtons ----

SpinButtons::SpinButtons(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] {
    if (OnUpClick) OnUpClick();
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    if (OnDownClick) OnDownClick();
  });
}

void SpinButtons::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void SpinButtons::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int h = height() / 2;
  up_->setGeometry(0, 0, width(), h);
  down_->setGeometry(0, h, width(), height() - h);
}
