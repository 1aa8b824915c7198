// Whether a control's text shows whole: the width a caption asks for, the walk that lists
// every cut text of a window, and what it leaves out (texts that scroll).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <memory>

#include "platform/string_grid.h"
#include "platform/text_fit.h"

namespace {

// A fresh window holding one control of a kind, with a caption.
struct ControlKind {
  // Goes into the failure messages, since one loop runs the same checks over the whole table.
  const char* name;
  // The control is made as a child of the parent passed in, so the test's window deletes it and
  // the caller must not.
  std::function<QWidget*(QWidget* parent, const QString& caption)> make;
};

// The lambdas return different pointer types, which std::function converts to QWidget*, so the
// tests handle each kind alike.
const ControlKind kKinds[] = {
    {"label", [](QWidget* p, const QString& t) { return new QLabel(t, p); }},
    {"framed label",
     [](QWidget* p, const QString& t) {
       // Same class as the plain label, but the frame takes pixels from the text's room, so the
       // width asked for has to count it.
       auto* l = new QLabel(t, p);
       l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
       return l;
     }},
    {"push button", [](QWidget* p, const QString& t) { return new QPushButton(t, p); }},
    {"tool button",
     [](QWidget* p, const QString& t) {
       auto* b = new QToolButton(p);
       b->setText(t);
       b->setAutoRaise(true);
       return b;
     }},
    {"check box", [](QWidget* p, const QString& t) { return new QCheckBox(t, p); }},
    {"radio button", [](QWidget* p, const QString& t) { return new QRadioButton(t, p); }},
    {"group box", [](QWidget* p, const QString& t) { return new QGroupBox(t, p); }},
};

}  // namespace

// Tests both sides of the limit: if a caption asks for 120 pixels, 120 must give no report and 119
// exactly one, with needed 120 and available 119. A rule too lax or too strict by a single pixel
// fails.
TEST(TextFitTest, CaptionFitsAtTheWidthItAsksForAndIsReportedOnePixelNarrower) {
  for (const ControlKind& kind : kKinds) {
    for (const char* caption : {"Mass propert.", "Дифференцирование по точным формулам", "&Open"}) {
      QWidget window;
      // Much wider than the controls are meant to be, so that the control's own width cuts the
      // text and not the window's edge, which would give another reason.
      window.resize(900, 200);
      QWidget* c = kind.make(&window, QString::fromUtf8(caption));
      QFont f(QStringLiteral("sans"));
      // A size in pixels keeps the text's width independent of the screen's resolution. The font
      // is set before the width is asked for, because that width is measured for this control.
      f.setPixelSize(16);
      c->setFont(f);
      const int needed = WidthForText(c, QString::fromUtf8(caption));
      // A caption needs more than its bare text wherever the control draws around it.
      EXPECT_GE(needed, TextWidth(f, QString::fromUtf8(caption))) << kind.name;
      c->setGeometry(10, 10, needed, 40);
      EXPECT_TRUE(FindClippedTexts(&window).empty())
          << kind.name << ": " << DescribeClippedTexts(FindClippedTexts(&window));
      c->setGeometry(10, 10, needed - 1, 40);
      const auto clipped = FindClippedTexts(&window);
      // An ASSERT, because the lines below index the first entry, which an empty list does not
      // have.
      ASSERT_EQ(clipped.size(), 1u) << kind.name << " " << caption;
      EXPECT_EQ(clipped[0].why, "too narrow");
      EXPECT_EQ(clipped[0].needed, needed);
      EXPECT_EQ(clipped[0].available, needed - 1);
      // The mnemonic mark is not part of the text shown.
      EXPECT_EQ(clipped[0].text, std::string(caption) == "&Open" ? "Open" : caption);
    }
  }
}

TEST(TextFitTest, ControlsLaidOutAtQtsOwnSizeShowTheirTextsWhole) {
  // The rule is never stricter than Qt's own layout of a control.
  for (const ControlKind& kind : kKinds) {
    for (Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight}) {
      QWidget window;
      window.resize(900, 200);
      QWidget* c = kind.make(&window, QString::fromUtf8("Записана модель:"));
      // The cast gives null for kinds that are not labels, so for those both rounds check the same
      // layout. The alignment is set before the size hint is read.
      if (auto* l = qobject_cast<QLabel*>(c)) l->setAlignment(align);
      // Takes the larger of the two hints in each direction, as a layout does not shrink a control
      // below its minimum hint.
      c->setGeometry(QRect(QPoint(10, 10), c->sizeHint().expandedTo(c->minimumSizeHint())));
      EXPECT_TRUE(FindClippedTexts(&window).empty())
          << kind.name << ": " << DescribeClippedTexts(FindClippedTexts(&window));
    }
  }
}

TEST(TextFitTest, ControlHiddenInPartByItsParentIsReported) {
  QWidget window;
  window.resize(300, 300);
  auto* panel = new QWidget(&window);
  // The reason reported names the parent that cuts the control by this object name.
  panel->setObjectName("panel");
  panel->setGeometry(0, 0, 100, 120);
  auto* low = new QPushButton("Print", panel);
  // The button spans y 100 to 140 in a panel 120 high, so 20 of its 40 pixels show. Needed and
  // available below are therefore heights, not widths.
  low->setGeometry(0, 100, 90, 40);  // its lower half lies under the panel's edge
  auto* fine = new QPushButton("Plans", panel);
  // Spans y 10 to 50 and x 0 to 90, wholly inside the panel, so the single entry expected must
  // come from the other button.
  fine->setGeometry(0, 10, 90, 40);
  const auto clipped = FindClippedTexts(&window);
  ASSERT_EQ(clipped.size(), 1u) << DescribeClippedTexts(clipped);
  EXPECT_EQ(clipped[0].text, "Print");
  EXPECT_EQ(clipped[0].why, "cut by panel");
  EXPECT_EQ(clipped[0].needed, 40);
  EXPECT_EQ(clipped[0].available, 20);
  // Hidden controls are not looked at.
  low->hide();
  EXPECT_TRUE(FindClippedTexts(&window).empty());
}

TEST(TextFitTest, WrappedLabelTooLowIsReported) {
  QWidget window;
  auto* label = new QLabel(QString::fromUtf8("Программа для кинематического и динамического анализа плоских и "
                                             "пространственных рычажных механизмов"),
                           &window);
  label->setWordWrap(true);
  label->setGeometry(0, 0, 200, label->heightForWidth(200));
  EXPECT_TRUE(FindClippedTexts(&window).empty());
  // The width stays at 200, so the lines break at the same places and only the height falls short.
  label->setGeometry(0, 0, 200, label->heightForWidth(200) - 5);
  const auto clipped = FindClippedTexts(&window);
  ASSERT_EQ(clipped.size(), 1u);
  EXPECT_EQ(clipped[0].why, "too low");
}

TEST(TextFitTest, WrappedLabelWithAWordWiderThanItIsReported) {
  QWidget window;
  auto* label = new QLabel(QString::fromUtf8("Режим черновика"), &window);
  label->setWordWrap(true);
  // Measured in the label's own font, so the widths below follow whatever default font the machine
  // has.
  const int word = QFontMetrics(label->font()).horizontalAdvance(QString::fromUtf8("черновика"));
  // Room for the longer word but not for both on one line, so the text wraps between the words and
  // nothing is cut.
  label->setGeometry(0, 0, word + 4, 200);
  EXPECT_TRUE(FindClippedTexts(&window).empty()) << DescribeClippedTexts(FindClippedTexts(&window));
  label->setGeometry(0, 0, word - 10, 200);  // high enough, but the long word is cut
  const auto clipped = FindClippedTexts(&window);
  ASSERT_EQ(clipped.size(), 1u) << DescribeClippedTexts(clipped);
  EXPECT_EQ(clipped[0].why, "a word wider than the label");
  // Only a lower bound, as the label may ask for more than the bare word.
  EXPECT_GE(clipped[0].needed, word);
}

TEST(TextFitTest, TabsOutOfTheirTabBarAreReported) {
  QWidget window;
  window.resize(900, 300);
  auto* tabs = new QTabWidget(&window);
  tabs->setGeometry(0, 0, 900, 200);
  for (const char* caption : {"Начало контура", "Параметры векторов", "Связи векторов", "Локальные системы координат"})
    tabs->addTab(new QWidget, QString::fromUtf8(caption));
  // The tab bar gets its final geometry once the window is shown and its pending events have run,
  // so both come before the walk.
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(FindClippedTexts(&window).empty()) << DescribeClippedTexts(FindClippedTexts(&window));
  tabs->setGeometry(0, 0, 300, 200);  // the bar scrolls: the last tabs are out of sight
  QApplication::processEvents();
  const auto clipped = FindClippedTexts(&window);
  // How many tabs drop out depends on the font, so only the last entry is checked; back() needs a
  // list that is not empty.
  ASSERT_FALSE(clipped.empty());
  EXPECT_EQ(clipped.back().text, "Локальные системы координат");
  EXPECT_EQ(clipped.back().why, "tab not whole in the tab bar");
}

TEST(TextFitTest, MenuTitlesPushedOutOfTheMenuBarAreReported) {
  QMainWindow window;
  QFont f(QStringLiteral("sans"));
  f.setPixelSize(16);
  // Set on the window before the menu bar is created, which inherits it, so the titles' widths
  // follow a fixed pixel size.
  window.setFont(f);
  for (const char* title : {"Файл", "Окна ввода", "Окна вывода", "Режимы", "Внешние расчетные модули ", "Конфигурация"})
    window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("item"));
  window.resize(1067, 400);
  window.show();
  EXPECT_TRUE(FindClippedTexts(&window).empty()) << DescribeClippedTexts(FindClippedTexts(&window));
  window.resize(300, 400);
  // Lets the menu bar lay itself out at the new width before the walk reads which titles still
  // have a place.
  QApplication::processEvents();
  const auto clipped = FindClippedTexts(&window);
  ASSERT_FALSE(clipped.empty());
  EXPECT_EQ(clipped.back().text, "Конфигурация");
  EXPECT_EQ(clipped.back().why, "not in the menu bar");
}

TEST(TextFitTest, GridHeadingsWiderThanTheirColumnAreReportedNotItsCells) {
  QWidget window;
  window.resize(600, 300);
  auto* grid = new StringGrid(&window);
  grid->setGeometry(0, 0, 600, 300);
  grid->SetColCount(3);
  grid->SetRowCount(3);
  // Makes row 0 the heading row; the row below it holds ordinary cells.
  grid->SetFixedRows(1);
  grid->SetCell(1, 0, "Угол альфа, град");
  grid->SetCell(1, 1, "a value much longer than any column of this grid");  // a cell scrolls with the grid
  // Both texts of column 1 are now wider than it, yet one entry is expected, the heading's.
  grid->SetColWidth(1, 40);
  auto clipped = FindClippedTexts(&window);
  ASSERT_EQ(clipped.size(), 1u) << DescribeClippedTexts(clipped);
  EXPECT_EQ(clipped[0].text, "Угол альфа, град");
  EXPECT_EQ(clipped[0].why, "column too narrow");
  // The width reported must be usable as the column's width as it stands: setting it has to clear
  // the report.
  grid->SetColWidth(1, clipped[0].needed);
  EXPECT_TRUE(FindClippedTexts(&window).empty());
}

TEST(TextFitTest, TextsThatScrollAreNotWalked) {
  QWidget window;
  auto* memo = new QPlainTextEdit(&window);
  memo->setGeometry(0, 0, 50, 50);
  memo->setPlainText(QStringLiteral("a long text in a small memo scrolls"));
  // At 10 by 10 pixels this label could not show its text and would be reported in a plain window.
  // An empty result shows that the walk does not go down into the viewport of a scrolling control.
  auto* label = new QLabel(QStringLiteral("inside the viewport"), memo->viewport());
  label->setGeometry(0, 0, 10, 10);
  EXPECT_TRUE(FindClippedTexts(&window).empty());
}
