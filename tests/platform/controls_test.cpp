// Speed buttons and their groups, the timer, the status bar and the tool panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/forms.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/status_bar.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "platform/timer.h"
#include "platform/tool_group.h"
#include "platform/tool_panel.h"

TEST(SpeedButtonTest, GroupWhereEveryButtonMayBeUp) {
  QWidget panel;
  SpeedButton a(&panel, "A"), b(&panel, "B"), c(&panel, "C");
  for (SpeedButton* s : {&a, &b, &c}) s->SetGroupIndex(1);
  a.SetAllowAllUp(true);  // set on one, holds for the group
  EXPECT_TRUE(c.AllowAllUp());
  int clicks = 0;
  a.OnClick = [&] { ++clicks; };

  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_TRUE(a.Down());
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  // Pressing the down button raises it: the whole group is up.
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_FALSE(a.Down());
  EXPECT_FALSE(b.Down());
  EXPECT_FALSE(c.Down());
  EXPECT_EQ(clicks, 1);
}

TEST(SpeedButtonTest, GroupWithoutAllUpKeepsOneButtonDown) {
  QWidget panel;
  SpeedButton a(&panel), b(&panel);
  a.SetGroupIndex(2);
  b.SetGroupIndex(2);
  a.SetDown(true);
  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_TRUE(a.Down());
  a.SetDown(false);  // would leave the group with none down
  EXPECT_TRUE(a.Down());
  b.SetDown(true);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
}

TEST(SpeedButtonTest, LoneToggleAndSeparateGroups) {
  QWidget panel;
  SpeedButton toggle(&panel), other(&panel), plain(&panel);
  toggle.SetGroupIndex(5);
  toggle.SetAllowAllUp(true);
  other.SetGroupIndex(6);
  other.SetAllowAllUp(true);
  int clicks = 0;
  toggle.OnClick = [&] { ++clicks; };
  QTest::mouseClick(&toggle, Qt::LeftButton);
  QTest::mouseClick(&other, Qt::LeftButton);
  EXPECT_TRUE(toggle.Down());  // another group does not raise it
  EXPECT_TRUE(other.Down());
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_FALSE(toggle.Down());
  EXPECT_EQ(clicks, 2);
  // Setting the state from code does not run the click handler.
  toggle.SetDown(true);
  EXPECT_TRUE(toggle.Down());
  EXPECT_EQ(clicks, 2);
  // Group index 0 is a push button.
  QTest::mouseClick(&plain, Qt::LeftButton);
  EXPECT_FALSE(plain.Down());
}

TEST(EditTest, ExitRunsWhenTheFocusGoesToAnotherControlOnly) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new Edit(&window, "1");
  auto* other = new QPushButton("other", &window);
  layout->addWidget(edit);
  layout->addWidget(other);
  int exits = 0;
  edit->OnExit = [&] { ++exits; };
  window.show();
  window.activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(exits, 0);  // getting the focus is no exit
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(exits, 1);
  other->setFocus();  // focus moving elsewhere after the edit has left it
  QApplication::processEvents();
  EXPECT_EQ(exits, 1);
  // Freeing a focused edit runs nothing of its owner's.
  edit->setFocus();
  QApplication::processEvents();
  delete edit;
  QApplication::processEvents();
  EXPECT_EQ(exits, 1);
}

// A long number put into a narrow edit reads from its first digit; in the edit the user is
// typing in, the caret stays after the text.
TEST(EditTest, TextPutInShowsItsStartUnlessTheUserIsTyping) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new Edit(&window);
  auto* other = new QPushButton("other", &window);
  layout->addWidget(edit);
  layout->addWidget(other);
  edit->setFixedWidth(40);
  window.show();
  window.activateWindow();
  other->setFocus();
  QApplication::processEvents();
  const std::string number = "10.0850657008726";
  ASSERT_GT(edit->fontMetrics().horizontalAdvance(QString::fromStdString(number)), 40);
  edit->SetText(number);
  EXPECT_EQ(edit->cursorPosition(), 0);
  // The box shows the first digits: the caret stands at its left edge.
  EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), edit->width() / 4);
  EXPECT_EQ(edit->Text(), number);
  // The focus alone (a click or Tab into the box, before any key) leaves it reading from its
  // start when the program fills it.
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(edit->hasFocus());
  edit->setCursorPosition(3);
  edit->SetText(number);
  EXPECT_EQ(edit->cursorPosition(), 0);
  // Once the user types, a text put in keeps the caret after it.
  QTest::keyClicks(edit, "1");
  edit->SetText(number);
  EXPECT_EQ(edit->cursorPosition(), int(number.size()));
}

TEST(IntervalTimerTest, FiresWhileEnabledAndStopsWhenDisabled) {
  IntervalTimer timer(nullptr, 5, false);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  QTest::qWait(30);
  EXPECT_EQ(ticks, 0);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 5);
  QElapsedTimer clock;
  clock.start();
  while (ticks < 3 && clock.elapsed() < 5000) QTest::qWait(5);
  EXPECT_GE(ticks, 3);
  timer.SetEnabled(false);
  const int seen = ticks;
  QTest::qWait(30);
  EXPECT_EQ(ticks, seen);
}

TEST(PanelStatusBarTest, NumberedPanelsWithWidthsAndTexts) {
  PanelStatusBar bar(nullptr, 4);
  EXPECT_EQ(bar.PanelCount(), 4);
  bar.SetPanelWidth(0, 120);
  bar.SetPanelText(0, "12:30");
  bar.SetPanelText(3, "Контур 2 не замкнут");
  bar.SetPanelText(7, "nowhere");  // no such panel: ignored
  EXPECT_EQ(bar.PanelText(0), "12:30");
  EXPECT_EQ(bar.PanelText(3), "Контур 2 не замкнут");
  EXPECT_EQ(bar.PanelText(7), "");
  EXPECT_EQ(bar.PanelWidth(0), 120);
  bar.resize(800, 24);
  bar.show();
  QApplication::processEvents();
  bar.SetPanelCount(2);
  EXPECT_EQ(bar.PanelCount(), 2);
  EXPECT_EQ(bar.PanelText(0), "12:30");
}

namespace {

// Where a panel of a shown bar has drawn: the columns of its text and whether its left or
// top edge differs from the panel's background (a bevel).
struct PanelLook {
  int textLeft = -1;
  int textRight = -1;
  bool bevel = false;
};

PanelLook Look(QLabel* label) {
  const QImage img = label->grab().toImage();
  const QRgb background = label->palette().color(QPalette::Window).rgb();
  PanelLook look;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Text may touch the right edge of a panel without a bevel; a bevel shows on the left edge and top.
      const bool ring = x < 1 || y < 1;
      if (ring) {
        look.bevel |= p != background;
      } else if (x > 2 && x < img.width() - 3 && qGray(p) < 100) {
        if (look.textLeft < 0 || x < look.textLeft) look.textLeft = x;
        look.textRight = std::max(look.textRight, x);
      }
    }
  return look;
}

}  // namespace

TEST(PanelStatusBarTest, PanelsDrawWithTheirOwnAlignmentAndBevel) {
  PanelStatusBar bar(nullptr, 5);
  for (int i = 0; i < 5; ++i) {
    bar.SetPanelWidth(i, 160);
    bar.SetPanelText(i, "12:30");
  }
  EXPECT_EQ(bar.GetPanelAlignment(0), PanelAlignment::Left);
  EXPECT_EQ(bar.GetPanelBevel(0), PanelBevel::Lowered);
  bar.SetPanelAlignment(1, PanelAlignment::Right);
  bar.SetPanelRightToLeft(2, true);
  bar.SetPanelAlignment(3, PanelAlignment::Right);
  bar.SetPanelBevel(3, PanelBevel::None);
  bar.SetPanelAlignment(4, PanelAlignment::Right);  // the last panel takes the rest of the bar
  bar.SetPanelBevel(7, PanelBevel::None);           // no such panel: ignored
  bar.resize(1000, 24);
  bar.show();
  QApplication::processEvents();
  const QList<QLabel*> labels = bar.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 5);
  const struct {
    bool right;
    bool bevel;
  } expected[] = {{false, true}, {true, true}, {true, true}, {true, false}, {true, true}};
  for (int i = 0; i < 5; ++i) {
    const PanelLook look = Look(labels[i]);
    ASSERT_GE(look.textLeft, 0) << i;
    const int middle = labels[i]->width() / 2;
    if (expected[i].right)
      EXPECT_GT(look.textLeft, middle) << i;
    else
      EXPECT_LT(look.textRight, middle) << i;
    EXPECT_EQ(look.bevel, expected[i].bevel) << i;
  }
  // A text longer than a right-aligned panel is cut to the panel and keeps its end in view.
  const int width = labels[3]->width();
  bar.SetPanelText(3, std::string(60, '-') + "10:02:33");
  QApplication::processEvents();
  EXPECT_EQ(labels[3]->width(), width);
  EXPECT_TRUE(labels[3]->text().endsWith(QStringLiteral("10:02:33")));
  EXPECT_GT(Look(labels[3]).textRight, labels[3]->width() - 12);
}

// A long text in any panel is cut to that panel at the end opposite its alignment, whole in
// its tooltip: no panel moves or changes its width, the others keep their texts as they showed
// them, and the window keeps its width. The stretching panel takes what the others leave.
TEST(PanelStatusBarTest, ALongTextIsCutToItsOwnPanelAndMovesNoOther) {
  QMainWindow window;
  QFont big(QStringLiteral("sans"));
  big.setPixelSize(16);
  window.setFont(big);
  auto* bar = new PanelStatusBar(&window, 4);
  window.setStatusBar(bar);
  const int widths[] = {140, 400, 260, 250};
  for (int i = 0; i < 4; ++i) bar->SetPanelWidth(i, widths[i]);
  bar->SetStretchPanel(1);
  bar->SetPanelRightToLeft(2, true);
  bar->SetPanelAlignment(3, PanelAlignment::Right);
  bar->SetPanelBevel(3, PanelBevel::None);
  window.resize(1067, 300);
  window.show();
  QApplication::processEvents();
  // The bar keeps the platform's status font whatever its window's font is.
  EXPECT_EQ(bar->font().pixelSize(), QApplication::font().pixelSize());
  EXPECT_EQ(bar->font().pointSizeF(), QApplication::font().pointSizeF());
  const QList<QLabel*> labels = bar->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 4);
  const std::string shortTexts[] = {"Open model:", "/home/user/VELT/default", "Numerical differentiation ",
                                    "16 Dec 2026  04:58:21-05:00:01     ."};
  const auto putShortTexts = [&] {
    for (int i = 0; i < 4; ++i) bar->SetPanelText(i, shortTexts[i]);
    QApplication::processEvents();
  };
  putShortTexts();
  QRect before[4];
  for (int i = 0; i < 4; ++i) {
    before[i] = labels[i]->geometry();
    EXPECT_EQ(labels[i]->text().toStdString(), shortTexts[i]) << i;
    EXPECT_TRUE(labels[i]->toolTip().isEmpty()) << i;
    if (i != 1) {
      EXPECT_EQ(before[i].width(), widths[i]) << i;
    }
  }
  EXPECT_EQ(before[3].right(), labels[3]->parentWidget()->width() - 1) << "the panels fill the bar";
  EXPECT_EQ(bar->WidthToShow(0, shortTexts[0]), WidthForText(labels[0], QString::fromStdString(shortTexts[0])));

  const std::string saved = "/home/user/VELT/Models/projects of the mechanisms department/crank slider, longer rod";
  const struct {
    int panel;
    std::string text;
    bool keepsStart;  // else its end
  } cases[] = {
      {0, "Нет инструкции пользователя: /home/user/VELT/help/help_rus.pdf", true},
      {1, saved + " /home/user/VELT/Models/crank_slider", true},
      {2, "Дифференцирование по точным формулам, контур 49 не замкнут, вариант 2", false},
      {3, "16 Dec 2026  04:58:21-05:00:01     ." + std::string(40, ' ') + "16 Dec 2026  04:58:21-05:00:01     .",
       false},
  };
  for (const auto& c : cases) {
    putShortTexts();
    bar->SetPanelText(c.panel, c.text);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), 1067) << c.panel;
    EXPECT_EQ(bar->PanelText(c.panel), c.text);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(labels[i]->geometry(), before[i]) << "panel " << i << " moved for a long text in " << c.panel;
      if (i == c.panel) continue;
      EXPECT_EQ(labels[i]->text().toStdString(), shortTexts[i]) << i;
      EXPECT_TRUE(labels[i]->toolTip().isEmpty()) << i;
    }
    QLabel* cut = labels[c.panel];
    EXPECT_EQ(cut->toolTip().toStdString(), c.text) << c.panel;
    EXPECT_NE(cut->text().toStdString(), c.text) << c.panel;
    EXPECT_LE(WidthForText(cut, cut->text()), cut->width()) << c.panel;
    const QString whole = QString::fromStdString(c.text);
    const QString shown = cut->text();
    if (c.keepsStart) {
      EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))) << shown.toStdString();
    } else {
      EXPECT_TRUE(shown.startsWith(QChar(0x2026)) && whole.endsWith(shown.mid(1))) << shown.toStdString();
    }
  }
  // The long text gives way to a short one again: whole, without a tooltip.
  putShortTexts();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[i]->text().toStdString(), shortTexts[i]) << i;
    EXPECT_TRUE(labels[i]->toolTip().isEmpty()) << i;
  }

  // A window narrowed by the user is not held wide by the bar: the stretching panel gives up its
  // room first, then the others share what is left.
  window.resize(600, 300);
  QApplication::processEvents();
  EXPECT_EQ(window.width(), 600);
  EXPECT_EQ(labels[1]->width(), 0);
  for (QLabel* l : labels) EXPECT_LE(l->mapTo(bar, QPoint(l->width(), 0)).x(), bar->width());
  EXPECT_TRUE(FindClippedTexts(bar).empty()) << DescribeClippedTexts(FindClippedTexts(bar));
}

// A path too long for its room keeps its start as far as it fits, then "…", then its folder
// and file name; where they do not fit, the file name; where that does not fit, its end. The
// room of each case is the width of what it should show, so one character more would not fit.
TEST(ElidePathTest, KeepsTheFileNameAndItsFolder) {
  QFont font(QStringLiteral("sans"));
  font.setPixelSize(13);
  const QFontMetrics metrics(font);
  struct Case {
    const char* what;
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {"a short path, whole", "/home/anna/VELT/REP/Plan.bmp", "/home/anna/VELT/REP/Plan.bmp"},
      {"a long path: the middle goes", "/home/anna/VELT/Модели кафедры/курсовые проекты 2024 года/REP/PL_VELT.bmp",
       "/home/anna/VELT/Мод…/REP/PL_VELT.bmp"},
      {"a long folder: the file name stays", "/home/anna/VELT/отчёты по курсовому проекту механизмов/PL_VELT.bmp",
       "/home/…/PL_VELT.bmp"},
      {"a very long file name: its end", "/home/anna/REP/План положений механизма с длинным именем файла.bmp",
       "…именем файла.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = QString::fromUtf8(c.path), shown = QString::fromUtf8(c.shown);
    const int room = metrics.horizontalAdvance(shown);
    EXPECT_EQ(ElidePath(metrics, path, room).toStdString(), c.shown);
    EXPECT_LE(metrics.horizontalAdvance(ElidePath(metrics, path, room)), room);
  }
}

// A panel given a path cuts it in its middle, its file name and folder in view, whole in its
// tooltip; a plain text given after it is cut at its end again.
TEST(PanelStatusBarTest, APathKeepsItsFileNameInView) {
  PanelStatusBar bar(nullptr, 2);
  bar.SetPanelWidth(0, 220);
  bar.resize(520, 24);
  bar.show();
  QApplication::processEvents();
  const std::string path = "/home/anna/VELT/Модели кафедры/курсовые проекты 2024 года/REP/PL_VELT.bmp";
  bar.SetPanelPath(0, path);
  QApplication::processEvents();
  QLabel* panel = bar.findChildren<QLabel*>()[0];
  EXPECT_EQ(bar.PanelText(0), path);
  EXPECT_EQ(panel->toolTip().toStdString(), path);
  EXPECT_TRUE(panel->text().startsWith(QStringLiteral("/home/"))) << panel->text().toStdString();
  EXPECT_TRUE(panel->text().endsWith(QStringLiteral("…/REP/PL_VELT.bmp"))) << panel->text().toStdString();
  EXPECT_TRUE(FindClippedTexts(&bar).empty()) << DescribeClippedTexts(FindClippedTexts(&bar));
  bar.SetPanelText(0, path);
  QApplication::processEvents();
  EXPECT_TRUE(panel->text().startsWith(QString::fromStdString(path).left(12))) << panel->text().toStdString();
  EXPECT_FALSE(panel->text().endsWith(QStringLiteral("PL_VELT.bmp")));
}

TEST(ToolPanelTest, GroupsFitThePanelsHeightAndWidenForTheirCaptions) {
  MdiFrame frame("VELT");
  auto* panel = new ToolPanel(&frame, ">", PanelSide::Left);
  QFont small(QStringLiteral("sans"));
  small.setPixelSize(11);
  panel->setFont(small);
  auto* area = new PanelArea(panel, 84);
  // Three groups reaching 900 design pixels down, more than the window gives.
  std::vector<SpeedButton*> buttons;
  for (int g = 0; g < 3; ++g) {
    auto* group = new ToolGroup(area, "Group");
    group->SetBounds(2, 1 + 300 * g, 80, 290);
    for (int b = 0; b < 6; ++b) {
      buttons.push_back(new SpeedButton(nullptr, "Button"));
      group->AddButton(buttons.back(), 4, 18 + 44 * b, 72, 42);
    }
  }
  frame.resize(600, 760);
  frame.show();
  QApplication::processEvents();
  ASSERT_LT(area->height(), 900);
  EXPECT_LT(area->Scale(), 1.0);
  EXPECT_TRUE(FindClippedTexts(&frame).empty()) << DescribeClippedTexts(FindClippedTexts(&frame));
  auto* second = qobject_cast<ToolGroup*>(buttons[6]->parentWidget());
  EXPECT_EQ(second->Top(), 301);  // read back in design pixels
  EXPECT_EQ(second->Height(), 290);
  EXPECT_EQ(area->width(), 84);  // every caption fits the designed width
  // A caption wider than its button widens the panel, its groups and every button alike.
  buttons[4]->SetCaption("Mass properties");
  // The panel follows its content once the frame has laid itself out again.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_GT(area->ExtraWidth(), 0);
  EXPECT_EQ(area->width(), 84 + area->ExtraWidth());
  EXPECT_EQ(buttons[0]->width(), 72 + area->ExtraWidth());
  EXPECT_EQ(area->Width(), 84);
  EXPECT_TRUE(FindClippedTexts(&frame).empty()) << DescribeClippedTexts(FindClippedTexts(&frame));
  // A folded strip keeps its design width; unfolded, the panel is wide again.
  area->SetWidth(12);
  EXPECT_EQ(area->width(), 12);
  area->SetWidth(84);
  EXPECT_EQ(area->width(), 84 + area->ExtraWidth());
  // Back to short captions, back to the designed width.
  buttons[4]->SetCaption("Mass");
  EXPECT_EQ(area->width(), 84);
}

TEST(ToolPanelTest, DocksLeftOrRightOnRequest) {
  MdiFrame frame("VELT");
  auto* panel = new ToolPanel(&frame, "Files", PanelSide::Left);
  auto* open = new SpeedButton(nullptr, "Open");
  auto* plans = new SpeedButton(nullptr, "Plans");
  panel->AddButton(open);
  panel->AddButton(plans);
  open->SetGroupIndex(3);
  plans->SetGroupIndex(3);
  plans->SetAllowAllUp(true);
  EXPECT_EQ(panel->Side(), PanelSide::Left);
  EXPECT_EQ(frame.toolBarArea(panel), Qt::LeftToolBarArea);
  panel->DockTo(PanelSide::Right);
  EXPECT_EQ(panel->Side(), PanelSide::Right);
  EXPECT_EQ(frame.toolBarArea(panel), Qt::RightToolBarArea);
  panel->DockTo(PanelSide::Left);
  EXPECT_EQ(panel->Side(), PanelSide::Left);
  // Buttons on a panel still form their group.
  open->SetDown(true);
  plans->SetDown(true);
  EXPECT_FALSE(open->Down());
}

TEST(ImageBoxTest, ShowsItsPictureAndReportsMouseInPicturePixels) {
  ImageBox box;
  box.resize(40, 30);
  box.show();
  box.ClearPicture(kColorWhite);
  EXPECT_EQ(box.Picture().Width(), 40);
  box.Picture().SetBrushColor(kColorRed);
  box.Picture().FillRect({10, 10, 20, 20});
  box.Repaint();
  const QImage shot = box.grab().toImage();
  EXPECT_EQ(shot.pixel(15, 15) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);

  std::vector<std::pair<int, int>> presses;
  MouseButton button = MouseButton::Left;
  box.OnMouseDown = [&](const MouseEvent& m) {
    presses.emplace_back(m.x, m.y);
    button = m.button;
  };
  QTest::mouseClick(&box, Qt::RightButton, Qt::NoModifier, QPoint(12, 7));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], std::make_pair(12, 7));
  EXPECT_EQ(button, MouseButton::Right);
}

// OnExposed follows the paints the box did not ask for (shown, uncovered) and its resizes while
// shown, once the events are handled; the box's own Repaint is none.
TEST(ImageBoxTest, ReportsThePaintsItDidNotAskFor) {
  QWidget parent;
  parent.resize(100, 80);
  auto* box = new ImageBox(&parent);
  box->setGeometry(0, 0, 40, 30);
  int exposed = 0;
  box->OnExposed = [&] { ++exposed; };
  auto settle = [] {
    QApplication::processEvents();
    QApplication::processEvents();
  };
  parent.show();
  settle();
  EXPECT_EQ(exposed, 1) << "shown";

  box->Repaint();
  settle();
  EXPECT_EQ(exposed, 1) << "its own repaint";

  auto* cover = new QWidget(&parent);
  cover->setAutoFillBackground(true);
  cover->setGeometry(0, 0, 60, 50);
  cover->show();
  settle();
  const int covered = exposed;
  EXPECT_EQ(covered, 1) << "covered";
  cover->hide();
  settle();
  EXPECT_EQ(exposed, covered + 1) << "uncovered";

  // A resize painted at once by the box's own repaint still counts.
  box->resize(50, 35);
  box->Repaint();
  settle();
  EXPECT_EQ(exposed, covered + 2) << "resized";
}
