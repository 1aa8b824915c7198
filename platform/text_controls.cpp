/*
 * Wraps Qt's label, plain text editor and push button in classes that take and return std::string,
 * and adds helpers that cut a text to a label and line up buttons. A cut label shows the short
 * form and carries the whole text in its tooltip; Label also keeps the whole in whole_ and cuts
 * from that again on each resize. Memo holds no text of its own, so its line functions read the
 * document each time.
 */
#include "platform/text_controls.h"

#include <QFocusEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "platform/qt_convert.h"
#include "platform/text_fit.h"

void ShowElided(QLabel* label, const QString& whole, Qt::TextElideMode mode) {
  // The width needed for an empty text is what the label uses around its text. If that is 4 in a
  // label 100 wide, 96 remain for the text; a label narrower than its surround counts as 0.
  const int room = label->width() - WidthForText(label, QString());
  const QString shown = mode == Qt::ElideNone || WidthForText(label, whole) <= label->width()
                            ? whole
                            : label->fontMetrics().elidedText(whole, mode, std::max(0, room));
  // Text and tooltip are set only when they differ, which spares a new layout on each resize.
  if (label->text() != shown) label->setText(shown);
  const QString tip = shown == whole ? QString() : whole;
  if (label->toolTip() != tip) label->setToolTip(tip);
}

// Tries folder and file name first, then the file name alone, then the end of the name. If 20
// equally wide characters fit, /srv/data/maps/town.txt keeps /maps/town.txt (14), adds the
// ellipsis (1) and has 5 left for /srv/, giving /srv/…/maps/town.txt.
QString ElidePath(const QFontMetrics& metrics, const QString& path, int width) {
  const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
  if (fits(path)) return path;
  const QString ellipsis(QChar(0x2026));
  // The end kept whole: from the separator before the file name's folder, else from the one
  // before the file name.
  const qsizetype file = path.lastIndexOf(QLatin1Char('/'));
  // The test for file > 0 matters: with the only slash at 0 the search would start from -1, which
  // Qt takes as the last character.
  const qsizetype folder = file > 0 ? path.lastIndexOf(QLatin1Char('/'), file - 1) : -1;
  for (const qsizetype from : {folder, file}) {
    if (from < 0) continue;
    const QString end = path.mid(from);
    if (!fits(ellipsis + end)) continue;
    // The longest start of the path that still fits before them (a character pair is never
    // split).
    qsizetype lo = 0, hi = from;
    while (lo < hi) {
      // Rounding up guarantees progress: with lo 4 and hi 5 it tries 5, where rounding down would
      // try 4 for ever.
      const qsizetype mid = (lo + hi + 1) / 2;
      if (fits(path.left(mid) + ellipsis + end))
        lo = mid;
      else
        hi = mid - 1;
    }
    if (lo > 0 && path[lo - 1].isHighSurrogate()) --lo;
    return path.left(lo) + ellipsis + end;
  }
  // Not even the file name fits: as much of its end as fits.
  qsizetype start = path.size();
  while (start > 0 && fits(ellipsis + path.mid(start - 1))) --start;
  if (start < path.size() && path[start].isLowSurrogate()) ++start;
  // When not one character fits, the ellipsis is returned alone, even if it is wider than the
  // width.
  return ellipsis + path.mid(start);
}

void ShowElidedPath(QLabel* label, const QString& path) {
  const int room = label->width() - WidthForText(label, QString());
  const QString shown =
      WidthForText(label, path) <= label->width() ? path : ElidePath(label->fontMetrics(), path, std::max(0, room));
  if (label->text() != shown) label->setText(shown);
  // An empty tooltip removes the old one once the path fits again.
  const QString tip = shown == path ? QString() : path;
  if (label->toolTip() != tip) label->setToolTip(tip);
}

Label::Label(QWidget* parent, const std::string& caption) : QLabel(parent) {
  // Set before the caption, so that a text such as <b> shows as typed and is not taken for markup.
  setTextFormat(Qt::PlainText);
  SetCaption(caption);
}

void Label::SetCaption(const std::string& caption) {
  whole_ = ToQString(caption);
  if (elide_ == Qt::ElideNone)
    setText(whole_);
  else
    ShowElided(this, whole_, elide_);
}

// While cutting is on, text() may be the short form. With it off the label's own text is read, so
// a direct setText counts as well.
std::string Label::Caption() const { return FromQString(elide_ == Qt::ElideNone ? text() : whole_); }

void Label::SetElideMode(Qt::TextElideMode mode) {
  // Must run before the mode changes: only an uncut label's text() is sure to be whole. Switching
  // back to ElideNone shows the whole text again and clears the tooltip.
  if (elide_ == Qt::ElideNone) whole_ = text();
  elide_ = mode;
  ShowElided(this, whole_, elide_);
}

void Label::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // Cutting from whole_, not from the text shown, brings characters back when the label widens.
  if (elide_ != Qt::ElideNone) ShowElided(this, whole_, elide_);
}

void Label::SetAlign(TextAlign align) {
  const Qt::Alignment h = align == TextAlign::Centre  ? Qt::AlignHCenter
                          : align == TextAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
  setAlignment(h | Qt::AlignTop);
}

void Label::SetWordWrap(bool on) { setWordWrap(on); }

// The style hint guides Qt to a similar font if the family is missing. The font is built anew, so
// an underline has to be set after this call.
void Label::SetFont(bool serif, int pixelSize, bool bold) {
  QFont f(serif ? QStringLiteral("serif") : QStringLiteral("sans"));
  f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  setFont(f);
}

void Label::SetUnderline(bool on) {
  QFont f = font();
  f.setUnderline(on);
  setFont(f);
}

void Label::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

Memo::Memo(QWidget* parent, const std::string& text) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  SetText(text);
}

void Memo::SetText(const std::string& text) { setPlainText(ToQString(text)); }
std::string Memo::Text() const { return FromQString(toPlainText()); }
void Memo::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void Memo::SetWhite(bool on) {
  QPalette p = palette();
  // Switching off takes the base colour from the application's default palette.
  p.setColor(QPalette::Base, on ? Qt::white : QPalette().color(QPalette::Base));
  setPalette(p);
}

void Memo::ScrollToStart() {
  QTextCursor c = textCursor();
  c.movePosition(QTextCursor::Start);
  setTextCursor(c);
  // The bars are reset after the caret, since setting the caret can scroll the view.
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

// The vertical bar of a QPlainTextEdit counts lines, not pixels; with wrapping on these are the
// lines as displayed.
int Memo::FirstVisibleLine() const { return verticalScrollBar()->value(); }

// A final line break ends the last line and starts no new one: "a\nb" and "a\nb\n" both have 2
// lines.
int Memo::LineCount() const {
  const QString text = toPlainText();
  if (text.isEmpty()) return 0;
  const int n = static_cast<int>(text.count(u'\n')) + 1;
  return text.endsWith(u'\n') ? n - 1 : n;
}

std::string Memo::Line(int index) const {
  // The check also keeps negative indexes from section(), which would count them from the end.
  if (index < 0 || index >= LineCount()) return {};
  return FromQString(toPlainText().section(u'\n', index, index));
}

int Memo::CaretLine() const { return textCursor().blockNumber(); }

void Memo::SetCaretLine(int index) {
  QTextCursor c(document()->findBlockByNumber(std::max(0, index)));
  setTextCursor(c);
}

std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  const QTextDocument* doc = document();
  // An empty document still has one block, which would otherwise come back as one empty line.
  if (doc->isEmpty()) return lines;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines.push_back(FromQString(b.text()));
  return lines;
}

void Memo::SetLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& l : lines) list << ToQString(l);
  // A list of one empty string gives an empty document, which Lines() returns as no lines at all.
  setPlainText(list.join(u'\n'));
}

void Memo::SetFixedPitch(int pixelSize) {
  // Without wrapping each text line takes one display line, so FirstVisibleLine matches the
  // indexes of Line().
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setPixelSize(pixelSize);
  setFont(f);
}

PushButton::PushButton(QWidget* parent, const std::string& caption) : QPushButton(parent) {
  SetCaption(caption);
  // OnClick is looked up at each click, so it can be set or replaced after construction.
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void PushButton::focusInEvent(QFocusEvent* e) {
  QPushButton::focusInEvent(e);
  const Qt::FocusReason r = e->reason();
  // Runs for focus gained by Tab, Backtab or a shortcut key, not by a mouse click or the window
  // becoming active.
  if (OnEnter && (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)) OnEnter();
}

void PushButton::SetCaption(const std::string& caption) { setText(ToQString(caption)); }
std::string PushButton::Caption() const { return FromQString(text()); }
void PushButton::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// All buttons get the width of the widest caption, or minWidth if that is more. With right 400,
// gap 10 and three buttons of 90, the first starts at 400 - 270 - 20 = 110, the others at 210 and
// 310, and 110 is returned. An empty list returns right + gap.
int PlaceButtonsEndingAt(int right, int top, int height, int minWidth, std::initializer_list<PushButton*> buttons,
                         int gap) {
  int width = minWidth;
  for (PushButton* b : buttons) width = std::max(width, WidthForText(b, b->text()));
  const int count = static_cast<int>(buttons.size());
  int x = right - count * width - (count - 1) * gap;
  const int left = x;
  for (PushButton* b : buttons) {
    b->SetBounds(x, top, width, height);
    x += width + gap;
  }
  return left;
}
