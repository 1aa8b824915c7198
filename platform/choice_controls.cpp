/*
 * Wraps Qt's input widgets so that callers deal in UTF-8 std::string, lists of lines and pixel
 * positions. Both multi-line controls share BlockLines and Joined to turn text into lines and
 * back. RadioGroup places its buttons itself, and its Layout runs again whenever an item is added
 * or the bounds are set. Events reach the owner through std::function members, which may stay
 * empty.
 */
#include "platform/choice_controls.h"

#include <QFontDatabase>
#include <QTextBlock>

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

std::vector<std::string> BlockLines(const QPlainTextEdit* edit) {
  std::vector<std::string> lines;
  const QTextDocument* doc = edit->document();
  // Even an empty document holds one block, which would otherwise come back as one empty line. So
  // a list with a single empty string is read back as no lines, while "a" followed by an empty
  // string keeps both.
  if (doc->isEmpty()) return lines;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines.push_back(b.text().toStdString());
  return lines;
}

QString Joined(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& l : lines) list << Q(l);
  return list.join('\n');
}
}  // namespace

CheckBox::CheckBox(QWidget* parent, const std::string& caption) : QCheckBox(Q(caption), parent) {}
void CheckBox::SetCaption(const std::string& caption) { setText(Q(caption)); }
std::string CheckBox::Caption() const { return text().toStdString(); }
void CheckBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

LineEdit::LineEdit(QWidget* parent, const std::string& text) : QLineEdit(Q(text), parent) {}
std::string LineEdit::Text() const { return text().toStdString(); }
void LineEdit::SetText(const std::string& text) { setText(Q(text)); }
void LineEdit::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
void LineEdit::focusOutEvent(QFocusEvent* event) {
  // Qt's own handling comes first, so editingFinished handlers have run before OnExit. Losing the
  // focus to another window or a popup menu also gets here.
  QLineEdit::focusOutEvent(event);
  if (OnExit) OnExit();
}

GroupFrame::GroupFrame(QWidget* parent, const std::string& caption) : QGroupBox(Q(caption), parent) {}
void GroupFrame::SetCaption(const std::string& caption) { setTitle(Q(caption)); }
void GroupFrame::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

RadioGroup::RadioGroup(QWidget* parent, const std::string& caption, int columns)
    : QGroupBox(Q(caption), parent), columns_(columns < 1 ? 1 : columns) {}
void RadioGroup::SetCaption(const std::string& caption) { setTitle(Q(caption)); }
void RadioGroup::ClearItems() {
  // Deleting a button also takes it off its Qt parent, so the group does not free it a second
  // time.
  for (QRadioButton* b : items_) delete b;
  items_.clear();
}
void RadioGroup::AddItem(const std::string& text) {
  auto* b = new QRadioButton(Q(text), this);
  // A child created after its parent is already on screen stays hidden until it is shown.
  b->show();
  items_.push_back(b);
  Layout();
}
int RadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}
void RadioGroup::SetItemIndex(int index) {
  // An index out of range, -1 included, leaves the present choice as it is.
  if (index >= 0 && index < ItemCount()) items_[index]->setChecked(true);
}
void RadioGroup::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, height);
  Layout();
}
void RadioGroup::Layout() {
  const int top = 18, rowHeight = 20;
  // Rows are rounded up and the items run down each column first. Five items in two columns make
  // three rows: items 0 to 2 on the left, 3 and 4 on the right. At a width of 208 a column takes
  // 100 pixels, so item 4 sits at x 104, y 38.
  const int rows = (ItemCount() + columns_ - 1) / columns_;
  const int colWidth = (width() - 8) / columns_;
  for (int i = 0; i < ItemCount(); ++i) {
    const int col = i / (rows ? rows : 1), row = i % (rows ? rows : 1);
    items_[i]->setGeometry(4 + col * colWidth, top + row * rowHeight, colWidth - 2, rowHeight);
  }
}

RadioButton::RadioButton(QWidget* parent, const std::string& caption) : QRadioButton(Q(caption), parent) {
  // The clicked signal comes from the user's click, not from setChecked, so choosing the button in
  // code does not run OnClick. OnClick is looked up at each click and can be set or replaced
  // later.
  connect(this, &QRadioButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}
void RadioButton::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

LinesEdit::LinesEdit(QWidget* parent) : QPlainTextEdit(parent) {}
std::vector<std::string> LinesEdit::Lines() const { return BlockLines(this); }
void LinesEdit::SetLines(const std::vector<std::string>& lines) { setPlainText(Joined(lines)); }
void LinesEdit::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

TextView::TextView(QWidget* parent, int pixelSize) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(pixelSize);
  setFont(font);
  setViewportMargins(20, 0, 0, 0);
}
std::vector<std::string> TextView::Lines() const { return BlockLines(this); }
void TextView::SetLines(const std::vector<std::string>& lines) { setPlainText(Joined(lines)); }
void TextView::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
