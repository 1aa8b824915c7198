#include "platform/input_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QFocusEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt_convert.h"
#include "platform/text_fit.h"

namespace {

// A focus change that takes the focus to another control of the program (not away from
// the program, not into a popup).
bool LeavesForControl(const QFocusEvent* e) {
  return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

}  // namespace

void SetSansFont(QWidget* window, int pixelSize) {
  QFont f(QStringLiteral("sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  window->setFont(f);
}

bool HoldsWidget(const QWidget* w, const QWidget* inner) {
  for (; inner; inner = inner->parentWidget())
    if (inner == w) return true;
  return false;
}

bool FocusLeavesFor(const QWidget* control, const QWidget* old, const QWidget* now) {
  return now && HoldsWidget(control, old) && !HoldsWidget(control, now) && now->window() == old->window();
}

void UseFormFont(QWidget* window, int pixelSize) {
  QFont f(QStringLiteral("sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  window->setFont(f);
}

// ---- Edit ----

Edit::Edit(QWidget* parent, const std::string& text) : QLineEdit(parent) { SetText(text); }

std::string Edit::Text() const { return FromQString(text()); }
void Edit::SetText(const std::string& text) {
  // A value the program puts into an edit reads from its start, as a number should: the
  // line edit would scroll a text longer than the box to its end ("...065700872" for
  // 10.0850657008726). So does an edit that holds the focus but has not been typed in (the
  // focus came to it by a click or Tab as another field's exit filled it); in the edit the
  // user is typing in, the caret stays at the end.
  const bool typing = hasFocus() && TypedIn();
  setText(ToQString(text));
  if (!typing) setCursorPosition(0);
}
void Edit::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void Edit::SetDigitsOnly(bool on) {
  if (on)
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
  else
    setValidator(nullptr);
}

void Edit::keyPressEvent(QKeyEvent* e) {
  if (OnKeyDown && OnKeyDown(ToKeyEvent(*e))) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void Edit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (OnEnter) OnEnter();
}

void Edit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (OnExit && LeavesForControl(e)) OnExit();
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

ComboBox::ComboBox(QWidget* parent, bool editable) : QComboBox(parent) {
  setEditable(editable);
  if (editable) setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::activated, this, [this](int) {
    if (OnChange) OnChange();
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

std::string ComboBox::Text() const { return FromQString(currentText()); }

int ComboBox::ItemIndex() const {
  // Typing into an editable box a text that is not the selected item's leaves no item selected.
  if (isEditable() && currentIndex() >= 0 && currentText() != itemText(currentIndex())) return -1;
  return currentIndex();
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  const QSignalBlocker block(this);
  clear();
  for (const std::string& s : items) addItem(ToQString(s));
  setCurrentIndex(-1);
}

void ComboBox::SetItemIndex(int index) {
  const QSignalBlocker block(this);
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void ComboBox::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// The list drops down below the box from its first item, every item in view as far as the
// screen allows: a given place of the screen is the same item whichever one is chosen. (The
// style would lay the list over the box with the chosen item on it, so that the place of each
// item moved with the choice and a click where an item had been took another.)
void ComboBox::showPopup() {
  if (maxVisibleItems() < count()) setMaxVisibleItems(count());
  QComboBox::showPopup();
  QWidget* list = view()->window();
  if (!list || list == window() || !list->isVisible()) return;
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect room = s->availableGeometry();
    // No room below: the list stands above the box.
    if (at.y() + list->height() > room.bottom() + 1 && mapToGlobal(QPoint(0, 0)).y() - list->height() >= room.top())
      at.setY(mapToGlobal(QPoint(0, 0)).y() - list->height());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - list->width())));
  }
  list->move(at);
  view()->scrollToTop();
}

void ComboBox::hidePopup() {
  QComboBox::hidePopup();
  if (OnCloseUp) OnCloseUp();
}

void ComboBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (OnExit && LeavesForControl(e)) OnExit();
}

// ---- RadioGroup ----

RadioGroup::RadioGroup(QWidget* parent, const std::string& caption)
    : QGroupBox(parent), group_(new QButtonGroup(this)) {
  SetCaption(caption);
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton*) {
    if (OnClick) OnClick();
  });
  connect(qApp, &QApplication::focusChanged, this, &RadioGroup::FocusChanged);
}

// The focus is no longer watched once the group goes (it may move while the group is freed).
RadioGroup::~RadioGroup() { disconnect(qApp, &QApplication::focusChanged, this, &RadioGroup::FocusChanged); }

void RadioGroup::SetCaption(const std::string& caption) { setTitle(ToQString(caption)); }

void RadioGroup::SetItems(const std::vector<std::string>& items) {
  const int checked = ItemIndex();
  for (QAbstractButton* b : items_) {
    group_->removeButton(b);
    delete b;
  }
  items_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(ToQString(items[i]), this);
    b->setObjectName(objectName() + QString::number(i));
    group_->addButton(b, static_cast<int>(i));
    items_.push_back(b);
    b->show();
  }
  SetItemIndex(checked);
  PlaceItems();
}

void RadioGroup::SetHorizontal(bool on) {
  horizontal_ = on;
  PlaceItems();
}

void RadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  PlaceItems();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  const QSignalBlocker block(group_);
  if (index >= 0 && index < static_cast<int>(items_.size())) {
    items_[index]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; none is checked only while it is open.
  group_->setExclusive(false);
  for (QAbstractButton* b : items_) b->setChecked(false);
  group_->setExclusive(true);
}

QAbstractButton* RadioGroup::Item(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index] : nullptr;
}

void RadioGroup::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void RadioGroup::resizeEvent(QResizeEvent* e) {
  QGroupBox::resizeEvent(e);
  PlaceItems();
}

void RadioGroup::PlaceItems() {
  if (items_.empty()) return;
  const QRect r = contentsRect();
  const int n = static_cast<int>(items_.size());
  const int left = r.left() + 6, top = r.top() + 2;
  const int width = r.width() - 6, height = r.height() - 4;  // to the inner edge of the frame
  // Side by side is one row of n columns; columns fill top to bottom.
  const int columns = horizontal_ ? n : std::min(columns_, n);
  const int rows = (n + columns - 1) / columns;
  for (int i = 0; i < n; ++i) {
    const int column = i / rows, row = i % rows;
    items_[i]->setGeometry(left + column * width / columns, top + row * height / rows, width / columns, height / rows);
  }
}

int RadioGroup::WidthForItems() const {
  int widest = 0;
  for (const QAbstractButton* b : items_) widest = std::max(widest, WidthForText(b, b->text()));
  const int n = static_cast<int>(items_.size());
  // PlaceItems keeps 6 pixels at the left and 2 at the right of the contents.
  const int frame = width() - contentsRect().width() + 8;
  // Side by side, each item keeps a gap before the next one's button.
  const int items = (horizontal_ ? n * (widest + 12) : widest) + frame;
  return std::max(items, WidthForText(this, title()));
}

void RadioGroup::FocusChanged(QWidget* old, QWidget* now) {
  if (OnExit && FocusLeavesFor(this, old, now)) OnExit();
}

// ---- Panel ----

Panel::Panel(QWidget* parent, bool framed) : QFrame(parent) {
  if (framed) setFrameStyle(QFrame::Panel | QFrame::Sunken);
}
void Panel::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// ---- PageControl ----

namespace {

// A tab bar whose tabs are as high as the lines of their captions.
class WrappingTabBar : public QTabBar {
 public:
  explicit WrappingTabBar(QWidget* parent) : QTabBar(parent) { setElideMode(Qt::ElideNone); }
  int TabWidth(int index) const { return tabSizeHint(index).width(); }

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    const int lines = static_cast<int>(tabText(index).count(u'\n')) + 1;
    if (lines > 1) size.rheight() += (lines - 1) * fontMetrics().lineSpacing();
    return size;
  }
};

// The caption on at most `lines` lines, broken at blanks so that the widest line is as
// narrow as it can be.
QString OnLines(const QString& caption, int lines, const QFontMetrics& fm) {
  const QStringList words = caption.simplified().split(u' ');
  if (lines < 2 || words.size() < 2) return caption;
  auto wrap = [&words, &fm](int width) {
    QStringList rows;
    for (const QString& word : words) {
      if (!rows.isEmpty() && fm.horizontalAdvance(rows.back() + u' ' + word) <= width)
        rows.back() += u' ' + word;
      else
        rows.push_back(word);
    }
    return rows;
  };
  int widest = 0;
  for (const QString& word : words) widest = std::max(widest, fm.horizontalAdvance(word));
  for (int width = widest;; ++width) {
    const QStringList rows = wrap(width);
    if (rows.size() <= lines) return rows.join(u'\n');
  }
}

}  // namespace

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new WrappingTabBar(this));
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (OnChange) OnChange();
  });
}

PageControl::~PageControl() { disconnect(qApp, &QApplication::focusChanged, this, &PageControl::FocusChanged); }

QWidget* PageControl::AddSheet(const std::string& name, const std::string& caption) {
  auto* sheet = new QWidget;
  sheet->setObjectName(ToQString(name));
  const int index = addTab(sheet, ToQString(caption));
  tabBar()->setTabData(index, ToQString(caption));
  sheet->installEventFilter(this);
  FitCaptions();
  return sheet;
}

void PageControl::SetSheetCaption(int index, const std::string& caption) {
  tabBar()->setTabData(index, ToQString(caption));
  FitCaptions();
}

std::string PageControl::SheetCaption(int index) const {
  const QVariant caption = tabBar()->tabData(index);
  return FromQString(caption.isValid() ? caption.toString() : tabText(index));
}

void PageControl::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void PageControl::resizeEvent(QResizeEvent* e) {
  FitCaptions();
  QTabWidget::resizeEvent(e);
}

bool PageControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && OnSheetResize && watched->isWidgetType() &&
      indexOf(static_cast<QWidget*>(watched)) >= 0)
    OnSheetResize(static_cast<QWidget*>(watched));
  return QTabWidget::eventFilter(watched, event);
}

void PageControl::FitCaptions() {
  auto* bar = static_cast<WrappingTabBar*>(tabBar());
  const int n = count();
  std::vector<int> lines(static_cast<std::size_t>(n), 1);
  std::vector<bool> done(static_cast<std::size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    const QVariant caption = bar->tabData(i);
    if (caption.isValid() && bar->tabText(i) != caption.toString()) bar->setTabText(i, caption.toString());
  }
  const int room = width();
  auto rowWidth = [bar, n] {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += bar->TabWidth(i);
    return sum;
  };
  while (rowWidth() > room) {
    int widest = -1, widestWidth = 0;
    for (int i = 0; i < n; ++i) {
      const int w = bar->TabWidth(i);
      if (!done[static_cast<std::size_t>(i)] && w > widestWidth) widest = i, widestWidth = w;
    }
    if (widest < 0) break;
    const auto k = static_cast<std::size_t>(widest);
    const QFontMetrics fm = bar->fontMetrics();
    const QString text = OnLines(bar->tabData(widest).toString(), ++lines[k], fm);
    if (fm.size(Qt::TextShowMnemonic, text).width() < fm.size(Qt::TextShowMnemonic, bar->tabText(widest)).width())
      bar->setTabText(widest, text);
    else
      done[k] = true;  // more lines make it no narrower
  }
}

void PageControl::showEvent(QShowEvent* e) {
  QTabWidget::showEvent(e);
  // Watched from here on, after the controls of the sheets, so that their exits come first.
  if (!watching_) {
    watching_ = true;
    connect(qApp, &QApplication::focusChanged, this, &PageControl::FocusChanged);
  }
}

void PageControl::FocusChanged(QWidget* old, QWidget* now) {
  if (OnExit && FocusLeavesFor(this, old, now)) OnExit();
}

// ---- WrapButton ----

namespace {
constexpr int kWrapInset = 3;  // the caption's distance from the button's edges
}  // namespace

WrapButton::WrapButton(QWidget* parent, const std::string& caption) : QPushButton(parent), label_(new QLabel(this)) {
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignCenter);
  label_->setTextFormat(Qt::PlainText);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetCaption(caption);
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void WrapButton::SetCaption(const std::string& caption) {
  label_->setText(ToQString(caption));
  setAccessibleName(ToQString(caption));
}
std::string WrapButton::Caption() const { return FromQString(label_->text()); }
void WrapButton::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

int WrapButton::WidthForCaption(const std::string& caption) const {
  return WidestWord(label_->font(), ToQString(caption)) + 2 * kWrapInset + 1;
}

void WrapButton::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  label_->setGeometry(rect().adjusted(kWrapInset, kWrapInset, -kWrapInset, -kWrapInset));
}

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

// ---- pointer and pictures ----

void MovePointerTo(QWidget* control, int x, int y) {
  if (control) QCursor::setPos(control->mapToGlobal(QPoint(x, y)));
}

QImage WindowPicture(QWidget* window, int x, int y, int width, int height) {
  return window->grab(QRect(x, y, std::max(1, width), std::max(1, height))).toImage();
}
