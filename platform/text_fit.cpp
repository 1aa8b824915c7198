/*
 * Measures how much room texts need in the font and style of the control that shows them, and
 * walks widget trees to list texts that do not get it. The width functions add a text's drawn
 * width to the frame that the style keeps around it, and the walker compares that sum with the
 * control's actual size and with the parents that enclose it. Two further searches look for grid
 * columns past their grid's width and for captions that a sibling overlaps. All three searches
 * read the geometry as it stands, so the layout must be settled before they run. The colour
 * functions at the end work apart from these and judge legibility by contrast.
 */
#include "platform/text_fit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTextLayout>
#include <QToolButton>
#include <cmath>

#include "platform/qt_convert.h"
#include "platform/string_grid.h"

namespace {

// The text as drawn: "&&" shows one "&", a lone "&" marks the mnemonic and takes no room.
QString TextAsDrawn(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Stepping over the mark and then appending whatever follows serves both cases: "&File" gives
    // "File" and "A&&B" gives "A&B". A "&" at the very end has nothing after it and is kept.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// What the style keeps around the caption of a button: the button's width less the width of
// the rectangle its label is drawn in.
int ButtonFrame(const QAbstractButton* b) {
  QStyle* style = b->style();
  // A tool button is measured by its frame width on both sides alone, so an icon adds nothing
  // here.
  if (qobject_cast<const QToolButton*>(b)) return 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.rect = b->rect();
  opt.text = b->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
  const QRect r = style->subElementRect(contents, &opt, b);
  // The frame is taken from the button at its present size: one 100 pixels wide whose contents
  // rectangle is 92 wide keeps 8, so a text of 70 needs 78. For check and radio buttons the
  // contents rectangle leaves out the indicator, which thus counts as frame.
  int frame = b->width() - r.width();
  if (!b->icon().isNull()) frame += b->iconSize().width() + 4;
  return frame;
}

// Left edge of a group box's title inside the box.
int GroupTitleLeft(const QGroupBox* g) {
  // The option is filled by hand because QGroupBox keeps its own initStyleOption protected.
  // Alignment, flatness and the check box must match the real box, since the style places the
  // title by them.
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.rect = g->rect();
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = g->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  return std::max(0, g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g).left());
}

// Pixels across that a label keeps free of text: contents margins and margin() on both sides, but
// the indent once, on the side the text is aligned to. Contents margins of 1, a margin of 2 and an
// indent of 3 make 1 + 1 + 4 + 3 = 9. Centred text has no indent.
int LabelFrame(const QLabel* l) {
  const QMargins m = l->contentsMargins();
  int frame = m.left() + m.right() + 2 * l->margin();
  const Qt::Alignment h = QStyle::visualAlignment(l->layoutDirection(), l->alignment()) & Qt::AlignHorizontal_Mask;
  if (h & (Qt::AlignLeft | Qt::AlignRight)) {
    int indent = l->indent();
    // A negative indent tells QLabel to choose one itself: half the width of an "x" when the label
    // has a frame, else none. The same rule is repeated here so that the result agrees with what
    // is drawn.
    if (indent < 0) indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    frame += indent;
  }
  return frame;
}

// The widest line of a text wrapped at word boundaries into `width` pixels, as a label
// that wraps its words lays it out: wider than `width` when a word does not fit.
int WidestWrappedLine(const QFont& font, const QString& text, int width) {
  QString shown = TextAsDrawn(text);
  // QTextLayout does not break lines at a newline character, only at the Unicode line separator.
  shown.replace(u'\n', QChar::LineSeparator);
  QTextLayout layout(shown, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal widest = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width left for text is negative when the label is narrower than its own frame; zero then
    // puts each word on a line of its own.
    line.setLineWidth(std::max(0, width));
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  // Rounded up, since a line of 80.2 pixels does not fit into 80.
  return static_cast<int>(std::ceil(widest));
}

std::string NameOf(const QObject* o) {
  const QString name = o->objectName();
  return name.isEmpty() ? std::string(o->metaObject()->className()) : FromQString(name);
}

// Goes depth first through the tree under root_ and gathers entries in `found` in that order. One
// control can add several entries, as its width, its height and the parents around it are tested
// separately.
class Walker {
 public:
  explicit Walker(const QWidget* root) : root_(root) {}

  void Walk(const QWidget* w) {
    Check(w);
    // The scroll area itself has been checked by now, which is how a grid's fixed cells are
    // covered; what lies inside it can be scrolled into view.
    if (qobject_cast<const QAbstractScrollArea*>(w)) return;
    for (QObject* o : w->children()) {
      const auto* child = qobject_cast<const QWidget*>(o);
      // isHidden is false for a child that is invisible merely because its parent is not shown
      // yet, so a window can be walked before it is shown. Child windows are skipped because no
      // parent clips them.
      if (!child || child->isWindow() || child->isHidden()) continue;
      Walk(child);
    }
  }

  std::vector<ClippedText> found;

 private:
  void Add(const QWidget* w, const QString& text, int needed, int available, std::string why) {
    found.push_back({NameOf(w), FromQString(TextAsDrawn(text)), needed, available, std::move(why)});
  }

  // A caption that needs `needed` pixels of a control `available` wide, and that no parent
  // up to the root hides in part.
  void Caption(const QWidget* w, const QString& text, int needed) {
    if (text.isEmpty()) return;
    if (needed > w->width()) Add(w, text, needed, w->width(), "too narrow");
    const int high = w->fontMetrics().height();
    if (high > w->height()) Add(w, text, high, w->height(), "too low");
    // The control and its parents are all mapped to the window's coordinates, so their rectangles
    // can be intersected directly.
    QRect r(w->mapTo(root_->window(), QPoint(0, 0)), w->size());
    if (r.isEmpty()) return;
    // The first parent that hides a part ends the search, so a control gives at most one "cut by"
    // entry. A button 80 by 24 at y 190 in a parent 200 high keeps 10 of its 24 pixels and is
    // listed as needing 24 and having 10. Parents above root do not count.
    for (const QWidget* p = w->parentWidget(); p && w != root_; p = p->parentWidget()) {
      const QRect pr(p->mapTo(root_->window(), QPoint(0, 0)), p->size());
      const QRect seen = r.intersected(pr);
      if (seen != r) {
        const bool narrower = seen.width() < r.width();
        Add(w, text, narrower ? r.width() : r.height(), narrower ? seen.width() : seen.height(), "cut by " + NameOf(p));
        return;
      }
      if (p == root_) break;
    }
  }

  void Check(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      // The string of a rich text label holds markup, and measuring it would count the tags as
      // text.
      if (l->textFormat() == Qt::RichText || l->text().isEmpty()) return;
      if (l->wordWrap()) {
        const int high = l->heightForWidth(l->width());
        if (high > l->height()) Add(w, l->text(), high, l->height(), "too low");
        const int frame = LabelFrame(l);
        const int widest = WidestWrappedLine(l->font(), l->text(), l->width() - frame);
        if (widest + frame > l->width()) Add(w, l->text(), widest + frame, l->width(), "a word wider than the label");
        // The width has been judged word by word above, so 0 is passed to keep Caption from
        // testing it again; the tests for one line's height and for clipping parents still run.
        Caption(w, l->text(), 0);
      } else if (l->text().contains(QLatin1Char('\n'))) {
        // Lines the text breaks itself: the widest across, all of them down.
        int widest = 0;
        for (const QString& line : l->text().split(QLatin1Char('\n'))) widest = std::max(widest, WidthForText(w, line));
        if (l->sizeHint().height() > l->height()) Add(w, l->text(), l->sizeHint().height(), l->height(), "too low");
        Caption(w, l->text(), widest);
      } else {
        Caption(w, l->text(), WidthForText(w, l->text()));
      }
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      Caption(w, b->text(), WidthForText(w, b->text()));
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
      Caption(w, g->title(), WidthForText(w, g->title()));
    } else if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
      // Every tab whole in the bar, left of the scroll buttons when the bar shows them.
      int right = bar->width();
      // Visible tool buttons among the bar's children are its scroll arrows, and the leftmost one
      // ends the usable room. In a bar 300 wide with an arrow at 260, a tab from 220 to 279 needs
      // 60 and has 40.
      for (QObject* o : bar->children())
        if (const auto* b = qobject_cast<const QToolButton*>(o); b && b->isVisible()) right = std::min(right, b->x());
      for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) continue;
        const QRect r = bar->tabRect(i);
        // QRect::right() is the last pixel inside the rectangle, so a tab that ends exactly at the
        // limit has right() equal to right - 1.
        if (r.left() < 0 || r.right() >= right)
          Add(w, bar->tabText(i), r.width(), std::max(0, std::min(r.right() + 1, right) - std::max(r.left(), 0)),
              "tab not whole in the tab bar");
      }
    } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
      for (QAction* a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator() || a->text().isEmpty()) continue;
        const QRect g = bar->actionGeometry(a);
        // An empty geometry means that the bar has not placed the title at all; otherwise the
        // title must end before the bar's right edge.
        if (g.isEmpty() || g.right() >= bar->width())
          Add(w, a->text(), TextWidth(bar->font(), a->text()), std::max(0, bar->width() - g.left()),
              "not in the menu bar");
        if (QMenu* menu = a->menu()) {
          const QScreen* screen = bar->screen();
          // With no screen known, the menu's own width serves as the room, so the test below
          // cannot report it.
          const int room = screen ? screen->availableGeometry().width() : menu->sizeHint().width();
          if (menu->sizeHint().width() > room)
            Add(menu, a->text(), menu->sizeHint().width(), room, "menu wider than the screen");
        }
      }
    } else if (const auto* grid = dynamic_cast<const StringGrid*>(w)) {
      // Item views keep the focus frame margin plus one pixel on each side of a cell's text: a
      // style margin of 2 makes 2 * (2 + 1) = 6.
      const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
      for (int c = 0; c < grid->ColCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        for (int r = 0; r < grid->RowCount(); ++r) {
          if (!grid->IsFixed(c, r)) continue;
          const QString text = ToQString(grid->Cell(c, r));
          const int needed = TextWidth(grid->font(), text) + margin;
          if (!text.isEmpty() && needed > grid->ColWidth(c))
            Add(w, text, needed, grid->ColWidth(c), "column too narrow");
        }
      }
    }
  }

  const QWidget* root_;
};

}  // namespace

int TextWidth(const QFont& font, const QString& text) {
  return QFontMetrics(font).horizontalAdvance(TextAsDrawn(text));
}

int WidestWord(const QFont& font, const QString& text) {
  int widest = 0;
  // Empty parts are dropped, so a text that is empty or all blanks has no words and gives 0.
  for (const QString& word : TextAsDrawn(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    widest = std::max(widest, TextWidth(font, word));
  return widest;
}

int WidthForText(const QWidget* control, const QString& text) {
  const int width = TextWidth(control->font(), text);
  if (const auto* l = qobject_cast<const QLabel*>(control)) return width + LabelFrame(l);
  if (const auto* b = qobject_cast<const QAbstractButton*>(control)) return width + ButtonFrame(b);
  // The title runs from its left edge; the frame's right line takes one more pixel.
  if (const auto* g = qobject_cast<const QGroupBox*>(control)) return GroupTitleLeft(g) + width + 1;
  return width;
}

int WidthForTitle(const QWidget* window, const QString& caption) {
  QStyleOptionTitleBar opt;
  opt.initFrom(window);
  opt.text = caption;
  // Window managers often draw the icon and all three buttons whatever the window asks for.
  opt.titleBarFlags = window->windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
  opt.titleBarState = window->windowState();
  opt.subControls = QStyle::SC_All;
  // The style is asked to lay out a title bar of a trial width, and what its label does not get is
  // the room for icon and buttons. If the label gets 900 of 1000 and the bar is 24 high, a caption
  // of 200 needs 200 + 100 + 48 = 348.
  constexpr int kProbe = 1000;
  const int high = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, window);
  opt.rect = QRect(0, 0, kProbe, high);
  const QRect label = window->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, window);
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  // Window managers space their title bars more loosely than the style: two bar heights more.
  return TextWidth(font, caption) + kProbe - label.width() + 2 * high;
}

std::vector<ClippedText> FindClippedTexts(const QWidget* root) {
  Walker walker(root);
  // Without a root nothing is walked and the list stays empty.
  if (root) walker.Walk(root);
  return walker.found;
}

std::vector<ClippedText> FindColumnsOutOfView(const QWidget* root) {
  std::vector<ClippedText> found;
  if (!root) return found;
  std::vector<const StringGrid*> grids;
  // findChildren returns descendants alone, so a root that is itself a grid is added separately.
  if (const auto* g = dynamic_cast<const StringGrid*>(root)) grids.push_back(g);
  for (const StringGrid* g : root->findChildren<const StringGrid*>()) grids.push_back(g);
  for (const StringGrid* grid : grids) {
    // Unlike the walk in FindClippedTexts, this needs the window to be shown: a grid in an unshown
    // window is passed over.
    if (!grid->isVisible()) continue;
    int right = 0;
    for (int c = 0; c < grid->ColCount(); ++c) {
      if (grid->isColumnHidden(c)) continue;
      // `right` is the running right edge of the columns that are not hidden, and it is what an
      // entry gives as needed. With three columns of 100 and room for 250, the third is listed as
      // needing 300 and having 250. Every later visible column of nonzero width is listed too.
      right += grid->ColWidth(c);
      if (right <= grid->ColumnRoom()) continue;
      ClippedText t;
      t.control = grid->objectName().isEmpty() ? "StringGrid" : grid->objectName().toStdString();
      t.text = grid->RowCount() > 0 ? grid->Cell(c, 0) : std::string();
      t.needed = right;
      t.available = grid->ColumnRoom();
      t.why = "column " + std::to_string(c) + " past the grid's width";
      found.push_back(t);
    }
  }
  return found;
}

std::vector<ClippedText> FindCoveredTexts(const QWidget* root) {
  std::vector<ClippedText> found;
  if (!root) return found;
  // The kinds of control that take part: each can cover a caption, but only labels and buttons
  // have a caption tested.
  auto control = [](const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QGroupBox*>(w);
  };
  // Where a caption shows: a label's text from its left edge, one line high unless it wraps.
  auto textRect = [](const QWidget* w, QString& text) -> QRect {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      text = l->text();
      // Text that is centred, right-aligned or rich has no simple extent from the left edge, so
      // the label's whole rectangle stands for it.
      if (text.isEmpty() || l->textFormat() == Qt::RichText || l->alignment() & (Qt::AlignRight | Qt::AlignHCenter))
        return l->geometry();
      if (l->wordWrap()) return l->geometry();
      const int high = std::min(l->height(), QFontMetrics(l->font()).height());
      // Text not aligned to the top is taken as centred: one line of 16 in a label 40 high starts
      // 12 pixels down.
      const int top = l->alignment() & Qt::AlignTop ? l->y() : l->y() + (l->height() - high) / 2;
      return QRect(l->x(), top, std::min(l->width(), WidthForText(l, text)), high);
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      text = b->text();
      return b->geometry();
    }
    // `text` stays empty for edits, combo boxes and group boxes, and the caller skips them as
    // captions.
    return {};
  };
  std::vector<const QWidget*> parents{root};
  for (const QWidget* w : root->findChildren<const QWidget*>()) parents.push_back(w);
  for (const QWidget* parent : parents) {
    if (!parent->isVisible()) continue;
    std::vector<const QWidget*> children;
    // Direct children share their parent's coordinates, so their geometries can be compared
    // without mapping.
    for (const QWidget* c : parent->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isVisible() && control(c)) children.push_back(c);
    for (const QWidget* w : children) {
      QString text;
      const QRect shown = textRect(w, text);
      if (text.isEmpty() || shown.isEmpty()) continue;
      for (const QWidget* other : children) {
        // Stacking order plays no part, so two captions that overlap are both listed, and a
        // caption gets one entry for each sibling over it. These entries leave needed and
        // available at 0.
        if (other == w || !shown.intersects(other->geometry())) continue;
        ClippedText t;
        t.control = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
        t.text = FromQString(text);
        t.why = "covered by " + (other->objectName().isEmpty() ? std::string(other->metaObject()->className())
                                                               : other->objectName().toStdString());
        found.push_back(t);
      }
    }
  }
  return found;
}

namespace {

// Relative luminance of an sRGB colour.
double Luminance(Color c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    // Undoes the sRGB transfer curve, which is linear near black and a power above: 0 gives 0, 128
    // about 0.216 and 255 gives 1. The weights below add up to 1, so white has luminance 1.
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(ColorRed(c)) + 0.7152 * channel(ColorGreen(c)) + 0.0722 * channel(ColorBlue(c));
}

}  // namespace

double ContrastRatio(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The lighter colour is always on top, so the order of the arguments does not matter and the
  // result is at least 1. The 0.05 keeps black from dividing by zero: white on black gives 1.05 /
  // 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color InkOn(Color background) {
  // Black and white stand out equally at a background luminance of about 0.179, where both ratios
  // are about 4.58; that is the worst case. A tie goes to black.
  return ContrastRatio(background, kColorBlack) >= ContrastRatio(background, kColorWhite) ? kColorBlack : kColorWhite;
}

InkInArea FindInk(const QImage& image, const QRect& area, Color background) {
  InkInArea ink;
  // Clipping to the image keeps pixel() within range. Where nothing is left, the loops do not run
  // and the result is empty bounds with contrast 1.
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const Color c = MakeColor(qRed(p), qGreen(p), qBlue(p));
      // Only the low 24 bits of the background are compared, so bits above the colour channels do
      // not make every pixel count as ink.
      if (c == (background & 0xFFFFFFu)) continue;
      ink.bounds |= QRect(x, y, 1, 1);
      ink.strongestContrast = std::max(ink.strongestContrast, ContrastRatio(c, background));
    }
  return ink;
}

// An entry reads like: OkButton "Save": too narrow (needs 78, has 70). An empty list gives an
// empty string.
std::string DescribeClippedTexts(const std::vector<ClippedText>& clipped) {
  std::string out;
  for (const ClippedText& c : clipped)
    out += c.control + " \"" + c.text + "\": " + c.why + " (needs " + std::to_string(c.needed) + ", has " +
           std::to_string(c.available) + ")\n";
  return out;
}
