// MDI frame and child forms, tool windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/app_hooks.h"
#include "platform/canvas.h"

#include "platform/forms.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "tests/support/window_layers.h"

namespace {

class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = std::make_unique<MdiFrame>("VELT");
    frame->resize(800, 600);
    frame->show();
  }
  // Runs the deferred deletions of closed forms.
  static void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  std::unique_ptr<MdiFrame> frame;
};

}  // namespace

TEST_F(MdiTest, ChildCountFollowsCreateAndClose) {
  EXPECT_EQ(frame->Caption(), "VELT");
  EXPECT_EQ(frame->ChildCount(), 0);
  auto* a = new MdiChildForm(frame.get(), "A");
  auto* b = new MdiChildForm(frame.get(), "B");
  a->Show();
  b->Show();
  EXPECT_EQ(frame->ChildCount(), 2);
  EXPECT_EQ(frame->Child(0), a);
  EXPECT_EQ(frame->Child(1), b);
  EXPECT_EQ(frame->Child(2), nullptr);

  int closed = 0;
  a->OnClose = [&] { ++closed; };
  QPointer<MdiChildForm> watch(a);
  EXPECT_TRUE(a->Close());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(frame->ChildCount(), 1);
  EXPECT_EQ(frame->Child(0), b);
  Settle();
  EXPECT_TRUE(watch.isNull());  // a closed form is freed
}

TEST_F(MdiTest, ChildThatRefusesToCloseStaysOpen) {
  auto* form = new MdiChildForm(frame.get(), "Editor");
  form->Show();
  bool allow = false;
  int asked = 0, closed = 0;
  form->OnCanClose = [&] {
    ++asked;
    return allow;
  };
  form->OnClose = [&] { ++closed; };
  QPointer<MdiChildForm> watch(form);

  EXPECT_FALSE(form->Close());
  Settle();
  EXPECT_FALSE(watch.isNull());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(frame->ChildCount(), 1);
  EXPECT_TRUE(form->SubWindow()->isVisible());

  // The title bar's close goes through the same consent.
  form->SubWindow()->close();
  Settle();
  EXPECT_FALSE(watch.isNull());
  EXPECT_EQ(asked, 2);

  allow = true;
  EXPECT_TRUE(form->Close());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(frame->ChildCount(), 0);
  Settle();
  EXPECT_TRUE(watch.isNull());
}

TEST_F(MdiTest, FrameDoesNotCloseWhileAChildRefuses) {
  auto* form = new MdiChildForm(frame.get(), "Editor");
  form->Show();
  form->OnCanClose = [] { return false; };
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(frame->isVisible());
  form->OnCanClose = nullptr;
  frame->OnCanClose = [] { return false; };
  EXPECT_FALSE(frame->close());
  frame->OnCanClose = [] { return true; };
  EXPECT_TRUE(frame->close());
}

TEST_F(MdiTest, FrameAsksItsChildrenBeforeItsOwnQuestion) {
  auto* form = new MdiChildForm(frame.get(), "Editor");
  form->Show();
  std::vector<std::string> asked;
  form->OnCanClose = [&asked] {
    asked.push_back("child");
    return false;
  };
  frame->OnCanClose = [&asked] {
    asked.push_back("frame");
    return true;
  };
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(asked, std::vector<std::string>{"child"});  // the frame's question never came
  asked.clear();
  form->OnCanClose = [&asked] {
    asked.push_back("child");
    return true;
  };
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(asked, (std::vector<std::string>{"child", "frame"}));
}

// Virtual consent, as a form class of the program overrides it.
TEST_F(MdiTest, OverriddenCanCloseIsAsked) {
  struct Guarded : MdiChildForm {
    using MdiChildForm::MdiChildForm;
    bool CanClose() override { return false; }
  };
  auto* form = new Guarded(frame.get(), "Guarded");
  form->Show();
  EXPECT_FALSE(form->Close());
  EXPECT_EQ(frame->ChildCount(), 1);
}

// With a large window open, the area would put a new window where it overlaps it least,
// below the visible part; the new window opens where the user sees it whole.
TEST_F(MdiTest, NewChildOpensInsideTheVisibleArea) {
  const QSize room = frame->Area()->viewport()->size();
  auto* editor = new MdiChildForm(frame.get(), "Editor");
  editor->SetOuterSize(room.width() - 100, room.height() - 20);
  editor->Show();
  auto* palette = new MdiChildForm(frame.get(), "Palette");
  palette->SetOuterSize(room.width() / 2, room.height() / 2);
  palette->Show();
  QCoreApplication::processEvents();
  const QRect visible(QPoint(0, 0), room);
  EXPECT_TRUE(visible.contains(palette->SubWindow()->geometry()))
      << palette->SubWindow()->geometry().x() << "," << palette->SubWindow()->geometry().y();
  // A window larger than the area keeps its top-left corner in view.
  auto* big = new MdiChildForm(frame.get(), "Big");
  big->SetOuterSize(room.width() + 200, room.height() + 200);
  big->Show();
  EXPECT_EQ(big->SubWindow()->pos(), QPoint(0, 0));
  // A window moved by the user afterwards stays where it was put.
  palette->SubWindow()->move(room.width() - 20, room.height() - 20);
  palette->Show();
  EXPECT_EQ(palette->SubWindow()->pos(), QPoint(room.width() - 20, room.height() - 20));
}

// A window larger than the area is not cut off for good: the area shows scroll bars that
// bring its far edges into view.
TEST_F(MdiTest, AWindowLargerThanTheAreaIsReachedWithScrollBars) {
  const QSize room = frame->Area()->viewport()->size();
  auto* plans = new MdiChildForm(frame.get(), "Plans");
  plans->SetOuterSize(room.width() + 150, room.height() + 120);
  plans->Show();
  QCoreApplication::processEvents();
  QScrollBar* down = frame->Area()->verticalScrollBar();
  QScrollBar* across = frame->Area()->horizontalScrollBar();
  ASSERT_TRUE(down->isVisible());
  ASSERT_TRUE(across->isVisible());
  down->setValue(down->maximum());
  across->setValue(across->maximum());
  QCoreApplication::processEvents();
  const QRect shown = plans->SubWindow()->geometry();
  const QSize now = frame->Area()->viewport()->size();
  EXPECT_LE(shown.right(), now.width() - 1);
  EXPECT_LE(shown.bottom(), now.height() - 1);
  // A window that fits needs none.
  plans->Close();
  Settle();
  auto* small = new MdiChildForm(frame.get(), "Small");
  small->SetOuterSize(room.width() / 2, room.height() / 2);
  small->Show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(down->isVisible());
  EXPECT_FALSE(across->isVisible());
}

// Cascading keeps every window's own size (a form laid out by hand has no size hint to shrink
// to), puts a maximised one back, and steps the windows one title bar apart; a minimised one
// stays where it is.
TEST_F(MdiTest, CascadeKeepsEachWindowsSizeAndStepsThemApart) {
  const std::vector<QSize> sizes{{300, 200}, {360, 240}, {320, 180}};
  std::vector<MdiChildForm*> forms;
  for (const QSize& size : sizes) {
    forms.push_back(new MdiChildForm(frame.get(), "Child"));
    forms.back()->SetClientSize(size.width(), size.height());
    forms.back()->Show();
  }
  auto* icon = new MdiChildForm(frame.get(), "Minimised");
  icon->SetClientSize(200, 100);
  icon->Show();
  icon->SetState(WindowState::Minimized);
  forms[1]->SetState(WindowState::Maximized);
  frame->Cascade();
  QCoreApplication::processEvents();
  std::vector<int> steps;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ(forms[i]->State(), WindowState::Normal);
    EXPECT_EQ(forms[i]->size(), sizes[i]) << "window " << i;
    const QPoint at = forms[i]->SubWindow()->pos();
    EXPECT_EQ(at.x(), at.y());
    steps.push_back(at.x());
  }
  std::sort(steps.begin(), steps.end());
  EXPECT_EQ(steps[0], 0);
  EXPECT_GT(steps[1], 0);
  EXPECT_EQ(steps[2], 2 * steps[1]);
  EXPECT_EQ(icon->State(), WindowState::Minimized);
}

TEST_F(MdiTest, CascadeTileAndWindowStates) {
  std::vector<MdiChildForm*> forms;
  for (int i = 0; i < 4; ++i) {
    forms.push_back(new MdiChildForm(frame.get(), "Child " + std::to_string(i)));
    forms.back()->Show();
  }
  forms[1]->SetState(WindowState::Maximized);
  EXPECT_EQ(forms[1]->State(), WindowState::Maximized);
  frame->Cascade();
  EXPECT_EQ(forms[1]->State(), WindowState::Normal);  // cascading puts maximised children back
  frame->Tile();
  forms[2]->SetState(WindowState::Minimized);
  EXPECT_EQ(forms[2]->State(), WindowState::Minimized);
  frame->Tile();
  frame->Cascade();
  forms[2]->SetState(WindowState::Normal);
  EXPECT_EQ(forms[2]->State(), WindowState::Normal);
  forms[3]->BringToFront();
  EXPECT_EQ(frame->ActiveChild(), forms[3]);
  EXPECT_EQ(frame->ChildCount(), 4);
  // Cascade and tile with no children at all.
  for (MdiChildForm* f : forms) f->Close();
  frame->Cascade();
  frame->Tile();
  EXPECT_EQ(frame->ChildCount(), 0);
}

TEST(ToolWindowTest, StaysAboveItsOwnerOnlyAndAsksBeforeClosing) {
  MdiFrame frame("VELT");
  frame.show();
  auto* tool = new ToolWindow(&frame, "Points");
  tool->BringToFront();
  EXPECT_TRUE(velt_test::StaysAboveOwnerOnly(tool, &frame));
  bool allow = false;
  int closed = 0;
  tool->OnCanClose = [&] { return allow; };
  tool->OnClose = [&] { ++closed; };
  EXPECT_FALSE(tool->close());
  EXPECT_TRUE(tool->isVisible());
  allow = true;
  EXPECT_TRUE(tool->close());
  EXPECT_EQ(closed, 1);
}

// The title-bar buttons a window chooses leave it a tool window of its owner, kept above
// that window only.
TEST(ToolWindowTest, TitleButtonsKeepItAboveItsOwnerOnly) {
  MdiFrame frame("VELT");
  frame.show();
  const struct { bool systemMenu, minimize; } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    auto* tool = new ToolWindow(&frame, "Run");
    tool->SetBorderIcons(c.systemMenu, c.minimize);
    tool->BringToFront();
    EXPECT_TRUE(velt_test::StaysAboveOwnerOnly(tool, &frame)) << c.systemMenu << c.minimize;
    EXPECT_EQ(tool->windowFlags().testFlag(Qt::WindowCloseButtonHint), c.systemMenu);
    EXPECT_EQ(tool->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
    tool->close();
  }
}

TEST_F(MdiTest, FormEventsReachTheirHandlers) {
  auto* form = new MdiChildForm(frame.get(), "Plans");
  int resized = 0;
  std::vector<int> keys;
  form->OnResize = [&] { ++resized; };
  form->OnPaint = [](Canvas& c) {
    c.SetBrushColor(kColorBlue);
    c.FillRect({0, 0, c.Width(), c.Height()});
  };
  form->OnKeyPress = [&](const KeyEvent& k) {
    keys.push_back(k.key);
    return k.key == kKeyEscape;
  };
  form->Show();
  form->SetBounds(0, 0, 300, 200);
  QApplication::processEvents();
  EXPECT_GT(resized, 0);
  const QImage shot = form->grab().toImage();
  EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFFu, 0x0000FFu);
  QTest::keyClick(form, Qt::Key_Escape);
  EXPECT_EQ(keys, std::vector<int>{kKeyEscape});
}

namespace {

// A main frame as the program lays it out: a menu, panels at both sides, a status bar.
struct FramedWindow {
  MdiFrame frame{"VELT"};
  FramedWindow() {
    frame.menuBar()->addMenu(QStringLiteral("Files"));
    for (Qt::ToolBarArea side : {Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
      auto* bar = new QToolBar(&frame);
      auto* strip = new QWidget(bar);
      strip->setFixedSize(90, 600);
      bar->addWidget(strip);
      frame.addToolBar(side, bar);
    }
    frame.statusBar()->showMessage(QStringLiteral("ready"));
    frame.move(40, 30);
    frame.resize(1067, 790);
    frame.show();
    QApplication::processEvents();
  }
  QRect Menu() const { return QRect(frame.menuBar()->mapToGlobal(QPoint(0, 0)), frame.menuBar()->size()); }
};

}  // namespace

TEST(ToolWindowTest, OpensOverTheWorkingAreaNotOverTheMenuOrThePanels) {
  FramedWindow w;
  const QRect area = WorkingAreaOf(&w.frame);
  ASSERT_FALSE(area.isEmpty());
  EXPECT_GE(area.top(), w.Menu().bottom());
  // A window that fits lies inside the working area, centred.
  auto* help = new ToolWindow(&w.frame, "General help");
  help->resize(600, 500);
  help->show();
  QApplication::processEvents();
  EXPECT_TRUE(area.contains(help->frameGeometry())) << help->frameGeometry().x() << "," << help->frameGeometry().y();
  EXPECT_LE(std::abs(help->frameGeometry().center().x() - area.center().x()), 1);
  // One wider and higher than the area starts at its top-left corner: never over the menu
  // or the left panel.
  auto* big = new ToolWindow(&w.frame, "Notations");
  big->resize(area.width() + 100, area.height() + 50);
  big->show();
  QApplication::processEvents();
  EXPECT_EQ(big->frameGeometry().topLeft(), area.topLeft());
  // A window of a child form opens over the same area.
  auto* child = new MdiChildForm(&w.frame, "Plans");
  child->Show();
  auto* legend = new ToolWindow(child, "Symbols");
  legend->resize(200, 150);
  legend->show();
  QApplication::processEvents();
  EXPECT_TRUE(area.contains(legend->frameGeometry()));
  for (QWidget* t : std::initializer_list<QWidget*>{help, big, legend}) t->close();
}

TEST(ToolWindowTest, EscapeClosesItUnlessItHasNoCloseButton) {
  FramedWindow w;
  QPointer<ToolWindow> help = new ToolWindow(&w.frame, "Help");
  auto* memo = new QPlainTextEdit(help);
  memo->setReadOnly(true);
  memo->setPlainText(QStringLiteral("Insert adds a row"));
  int closed = 0;
  help->OnClose = [&] { ++closed; };
  help->show();
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Escape);  // from the focused text up to the window
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(help.isNull());
  QPointer<ToolWindow> tool = new ToolWindow(&w.frame, "Spin");
  tool->SetCloseOnEscape(false);
  tool->show();
  QTest::keyClick(tool, Qt::Key_Escape);
  EXPECT_FALSE(tool.isNull());
  EXPECT_TRUE(tool->isVisible());
  tool->close();
}

namespace {

// Two windows side by side: A with a push button that counts its clicks, B with an edit.
struct TwoWindows {
  explicit TwoWindows(MdiFrame& f) : frame(f) {
    a = new MdiChildForm(&frame, "A");
    button = new PushButton(a, "Обновить");
    button->SetBounds(10, 70, 100, 26);
    button->OnClick = [this] { ++pressed; };
    a->SetBounds(0, 0, 300, 200);
    a->Show();
    b = new MdiChildForm(&frame, "B");
    edit = new Edit(b, "12");
    edit->SetBounds(10, 10, 100, 24);
    b->SetBounds(320, 0, 300, 200);
    b->Show();
    QApplication::setActiveWindow(&frame);
  }
  // B active, the focus in its edit.
  void ActivateB() {
    b->BringToFront();
    edit->setFocus();
    QCoreApplication::processEvents();
  }
  MdiFrame& frame;
  MdiChildForm* a;
  PushButton* button;
  int pressed = 0;
  MdiChildForm* b;
  Edit* edit;
};

}  // namespace

// A click on a window that is not the active one acts at once, as on a desktop: the window
// comes forward and the control clicked (a radio button, a push button, the title bar's close
// box) does what it does, with no second click.
TEST_F(MdiTest, TheFirstClickOnAnInactiveWindowActs) {
  TwoWindows w(*frame);
  auto* choice = new RadioButton(w.a, "выборочные");
  auto* all = new RadioButton(w.a, "все");
  all->SetChecked(true);
  choice->SetBounds(10, 40, 140, 24);
  all->SetBounds(10, 10, 140, 24);
  choice->show();
  all->show();
  w.ActivateB();
  ASSERT_EQ(frame->ActiveChild(), w.b);
  QTest::mouseClick(choice, Qt::LeftButton, {}, choice->rect().center());
  Settle();
  EXPECT_TRUE(choice->isChecked());
  EXPECT_EQ(frame->ActiveChild(), w.a);
  w.ActivateB();
  QTest::mouseClick(w.button, Qt::LeftButton, {}, w.button->rect().center());
  Settle();
  EXPECT_EQ(w.pressed, 1);
  EXPECT_EQ(frame->ActiveChild(), w.a);

  // The close box of the title bar.
  w.ActivateB();
  QMdiSubWindow* sub = frame->Area()->subWindowList().front();
  ASSERT_EQ(sub->widget(), w.a);
  QStyleOptionTitleBar title;
  title.initFrom(sub);
  title.subControls = QStyle::SC_All;
  title.titleBarFlags = sub->windowFlags();
  title.titleBarState = sub->windowState();
  title.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
  const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, sub);
  ASSERT_TRUE(box.isValid());
  QPointer<MdiChildForm> alive(w.a);
  QTest::mouseMove(sub, box.center());
  QTest::mouseClick(sub, Qt::LeftButton, {}, box.center());
  Settle();
  EXPECT_TRUE(alive.isNull()) << "one click on the close box closes the window";
}

// A click that moves the focus out of the active window, whose exit handler then does long work
// that looks at the pending events (a redraw that walks a long cycle), still acts: its release,
// which waited in the queue, is held back until the work is over, not dropped.
TEST_F(MdiTest, AClickWhoseFocusMoveStartsLongWorkStillActs) {
  TwoWindows w(*frame);
  int clickedDuringWork = -1;
  w.edit->OnExit = [&] {
    EXPECT_FALSE(EscapePressedMeanwhile());
    clickedDuringWork = w.pressed;
  };
  w.ActivateB();
  ASSERT_EQ(frame->ActiveChild(), w.b);
  // The release is in the queue already when the press is handled, as the window system
  // queues both of a quick click.
  const QPoint at = w.button->rect().center();
  QCoreApplication::postEvent(w.button, new QMouseEvent(QEvent::MouseButtonRelease, at, w.button->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  QTest::mousePress(w.button, Qt::LeftButton, {}, at);
  EXPECT_EQ(clickedDuringWork, 0) << "the click acts after the work, not in its middle";
  Settle();
  EXPECT_EQ(w.pressed, 1);
  EXPECT_EQ(frame->ActiveChild(), w.a);
}
