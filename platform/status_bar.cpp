#include "platform/status_bar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/qt_convert.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"

namespace {

// Pixels between two panels.
constexpr int kPanelGap = 2;

// The widths of panels side by side in `room` pixels: every panel has the width it was given
// and the stretching one what the others leave, whatever their texts. Without room for the
// others' given widths the stretching panel has nothing and the others share the room in
// proportion to their given widths.
std::vector<int> ShareRoom(const std::vector<int>& given, int stretch, int room) {
  const int n = static_cast<int>(given.size());
  std::vector<int> widths(n, 0);
  room = std::max(0, room);
  int64_t fixed = 0;
  for (int i = 0; i < n; ++i)
    if (i != stretch) fixed += given[i];
  for (int i = 0; i < n; ++i) {
    if (i == stretch)
      widths[i] = static_cast<int>(std::max<int64_t>(0, room - fixed));
    else if (fixed <= room)
      widths[i] = given[i];
    else
      widths[i] = static_cast<int>(given[i] * int64_t{room} / fixed);
  }
  return widths;
}

// The words of a text (split at blanks).
QStringList Words(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The text's lines within `room` pixels: each line takes the words that fit after the words
// before it (a single word wider than the room is a line of its own).
QStringList WrapWords(const QFontMetrics& metrics, const QString& text, int room) {
  QStringList lines;
  QString line;
  for (const QString& word : Words(text)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room) {
      line = longer;
    } else {
      lines << line;
      line = word;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

// The least width in which the text shows in `count` lines at most.
int NarrowestIn(const QFontMetrics& metrics, const QString& text, int count) {
  int lo = 0, hi = metrics.horizontalAdvance(text);
  for (const QString& word : Words(text)) lo = std::max(lo, metrics.horizontalAdvance(word));
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (WrapWords(metrics, text, mid).size() <= count)
      hi = mid;
    else
      lo = mid + 1;
  }
  return std::max(lo, hi);
}

// The text in `count` lines at most within `room`, broken between words. What does not fit
// loses words from the end of the last line, which ends in an ellipsis; only a single word
// wider than the room is cut inside it.
QString WrapInLines(const QFontMetrics& metrics, const QString& text, int room, int count) {
  QStringList lines = WrapWords(metrics, text, room);
  if (lines.size() > count) {
    const QString ellipsis(QChar(0x2026));
    QStringList last = Words(lines.mid(count - 1).join(QLatin1Char(' ')));
    while (last.size() > 1 && metrics.horizontalAdvance(last.join(QLatin1Char(' ')) + ellipsis) > room)
      last.removeLast();
    lines = lines.mid(0, count - 1);
    lines << last.join(QLatin1Char(' ')) + ellipsis;
  }
  for (QString& line : lines)
    if (metrics.horizontalAdvance(line) > room) line = metrics.elidedText(line, Qt::ElideRight, room);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// The strip the panels lie in. It asks for no width of its own, so however long a text is,
// the bar and its window keep their width; the panels are placed in whatever width it gets.
class PanelStatusBar::PanelRow : public QWidget {
 public:
  explicit PanelRow(PanelStatusBar* bar) : QWidget(bar), bar_(bar) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override { return {0, Height()}; }
  QSize minimumSizeHint() const override { return {0, Height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    bar_->Refit();
  }

 private:
  int Height() const {
    int height = 0;
    for (const Panel& p : bar_->panels_) height = std::max(height, p.label->sizeHint().height());
    return height;
  }
  PanelStatusBar* bar_;
};

PanelStatusBar::PanelStatusBar(QWidget* parent, int panelCount) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  // The bar speaks in the platform's own status font, whatever font its window was given.
  QFont standard = QApplication::font(this);
  standard.setResolveMask(QFont::AllPropertiesResolved);
  setFont(standard);
  row_ = new PanelRow(this);
  addWidget(row_, 1);
  SetPanelCount(panelCount);
}

void PanelStatusBar::SetPanelCount(int count) {
  count = std::max(0, count);
  while (static_cast<int>(panels_.size()) > count) {
    delete panels_.back().label;
    panels_.pop_back();
  }
  while (static_cast<int>(panels_.size()) < count) {
    Panel panel;
    panel.label = new QLabel(row_);
    panel.label->setTextFormat(Qt::PlainText);
    panel.label->show();
    Restyle(panel);
    panels_.push_back(panel);
  }
  row_->updateGeometry();
  Refit();
}

int PanelStatusBar::WidthToShow(int index, const std::string& text) const {
  return index >= 0 && index < PanelCount() ? WidthForText(panels_[index].label, ToQString(text)) : 0;
}

int PanelStatusBar::PanelWidth(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[index].width : 0;
}

void PanelStatusBar::SetPanelWidth(int index, int width) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].width = std::max(0, width);
  Refit();
}

void PanelStatusBar::SetStretchPanel(int index) {
  if (index < 0 || index >= PanelCount()) return;
  stretch_ = index;
  Refit();
}

std::string PanelStatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? FromQString(panels_[index].text) : std::string();
}

void PanelStatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].text = ToQString(text);
  panels_[index].path = false;
  Refit();
}

void PanelStatusBar::SetPanelPath(int index, const std::string& path) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].text = ToQString(path);
  panels_[index].path = true;
  Refit();
}

PanelAlignment PanelStatusBar::GetPanelAlignment(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[index].alignment : PanelAlignment::Left;
}

void PanelStatusBar::SetPanelAlignment(int index, PanelAlignment alignment) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].alignment = alignment;
  Restyle(panels_[index]);
  Refit();
}

bool PanelStatusBar::PanelRightToLeft(int index) const {
  return index >= 0 && index < PanelCount() && panels_[index].rightToLeft;
}

void PanelStatusBar::SetPanelRightToLeft(int index, bool rightToLeft) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].rightToLeft = rightToLeft;
  Restyle(panels_[index]);
  Refit();
}

PanelBevel PanelStatusBar::GetPanelBevel(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[index].bevel : PanelBevel::Lowered;
}

void PanelStatusBar::SetPanelBevel(int index, PanelBevel bevel) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].bevel = bevel;
  Restyle(panels_[index]);
  Refit();
}

bool PanelStatusBar::PanelGrows(int index) const { return index >= 0 && index < PanelCount() && panels_[index].grows; }

void PanelStatusBar::SetPanelGrows(int index, bool grows) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].grows = grows;
  Refit();
}

void PanelStatusBar::ShowGrown(const Panel& panel) {
  QLabel* label = panel.label;
  const QFontMetrics metrics = label->fontMetrics();
  const int room = std::max(0, label->width() - WidthForText(label, QString()));
  const QString shown =
      metrics.horizontalAdvance(panel.text) <= room ? panel.text : WrapInLines(metrics, panel.text, room, kGrownLines);
  if (label->text() != shown) label->setText(shown);
  const QString tip = WidthForText(label, panel.text) > panel.width ? panel.text : QString();
  if (label->toolTip() != tip) label->setToolTip(tip);
}

void PanelStatusBar::Restyle(const Panel& panel) {
  QLabel* label = panel.label;
  switch (panel.bevel) {
    case PanelBevel::None:
      label->setFrameStyle(QFrame::NoFrame);
      break;
    case PanelBevel::Raised:
      label->setFrameStyle(QFrame::Panel | QFrame::Raised);
      break;
    default:
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
  }
  // The alignment is read in the panel's reading order: a right-to-left panel mirrors it.
  Qt::Alignment h = Qt::AlignLeft;
  if (panel.alignment == PanelAlignment::Centre) h = Qt::AlignHCenter;
  if (panel.alignment == PanelAlignment::Right) h = Qt::AlignRight;
  if (panel.rightToLeft && h != Qt::AlignHCenter) h = h == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
  label->setAlignment(h | Qt::AlignAbsolute | Qt::AlignVCenter);
  label->setLayoutDirection(panel.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

int PanelStatusBar::StretchIndex() const {
  return stretch_ >= 0 && stretch_ < PanelCount() ? stretch_ : PanelCount() - 1;
}

void PanelStatusBar::Refit() {
  const int n = PanelCount();
  if (n == 0) return;
  std::vector<int> given(n);
  for (int i = 0; i < n; ++i) given[i] = panels_[i].width;
  const int stretch = StretchIndex();
  std::vector<int> widths = ShareRoom(given, stretch, row_->width() - kPanelGap * (n - 1));
  // A growing panel widens into the stretching panel's room: to its text in one line, else to
  // the narrowest width of the fewest lines the room allows.
  for (int i = 0; i < n; ++i) {
    const Panel& p = panels_[i];
    if (!p.grows || p.path || i == stretch) continue;
    const int frame = WidthForText(p.label, QString());
    const QFontMetrics metrics = p.label->fontMetrics();
    const int spare = std::max(0, widths[stretch] - kStretchKeeps);
    // The fewest lines the room allows.
    int want = frame + metrics.horizontalAdvance(p.text);
    if (want <= widths[i]) continue;
    for (int lines = 2; lines <= kGrownLines && want > widths[i] + spare; ++lines)
      want = frame + NarrowestIn(metrics, p.text, lines);
    const int take = std::clamp(want - widths[i], 0, spare);
    widths[i] += take;
    widths[stretch] -= take;
  }
  const int heightBefore = row_->sizeHint().height();
  int x = 0;
  for (int i = 0; i < n; ++i) {
    const Panel& p = panels_[i];
    p.label->setGeometry(x, 0, widths[i], row_->height());
    x += widths[i] + kPanelGap;
    if (p.grows && !p.path) {
      ShowGrown(p);
      continue;
    }
    if (p.path) {
      ShowElidedPath(p.label, p.text);
      continue;
    }
    // A text too long is cut at the end opposite its alignment, as the label shows it.
    const Qt::Alignment h = QStyle::visualAlignment(p.label->layoutDirection(), p.label->alignment());
    const Qt::TextElideMode mode = h & Qt::AlignRight     ? Qt::ElideLeft
                                   : h & Qt::AlignHCenter ? Qt::ElideMiddle
                                                          : Qt::ElideRight;
    ShowElided(p.label, p.text, mode);
  }
  // A text wrapped onto a second line, or back onto one, changes the height the bar asks for.
  if (row_->sizeHint().height() != heightBefore) row_->updateGeometry();
}

void PanelStatusBar::changeEvent(QEvent* event) {
  QStatusBar::changeEvent(event);
  // The constructor sets the font before the row is made.
  if (event->type() == QEvent::FontChange && row_) {
    row_->updateGeometry();
    Refit();
  }
}
