// Input controls of the editing windows: exits run innermost first and only for a move to
// another control of the window, an editable combo box with a text that is no item has no
// item selected, the cell editor of a grid can be committed by its window, and cells can
// refuse typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_fit.h"

namespace {

class InputControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(500, 400);
    pages = new PageControl(window.get());
    pages->SetBounds(0, 0, 400, 250);
    QWidget* sheet = pages->AddSheet("Sheet", "sheet");
    edit = new Edit(sheet, "x");
    edit->SetBounds(4, 4, 100, 22);
    grid = new StringGrid(sheet);
    grid->setGeometry(4, 30, 300, 150);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    other = new QPushButton("other", window.get());
    other->setGeometry(0, 300, 80, 24);
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    ProcessPendingEvents();
  }
  static void Focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    ProcessPendingEvents();
  }
  std::unique_ptr<QWidget> window;
  PageControl* pages = nullptr;
  Edit* edit = nullptr;
  StringGrid* grid = nullptr;
  QPushButton* other = nullptr;
};

}  // namespace

TEST_F(InputControlsTest, ExitsRunFromTheInnermostControlOutwards) {
  std::vector<std::string> events;
  edit->OnExit = [&] { events.push_back("edit"); };
  grid->OnExit = [&] { events.push_back("grid"); };
  pages->OnExit = [&] { events.push_back("pages"); };
  Focus(edit);
  Focus(grid);  // within the page control: only the edit is left
  EXPECT_EQ(events, std::vector<std::string>{"edit"});
  Focus(other);
  EXPECT_EQ(events, (std::vector<std::string>{"edit", "grid", "pages"}));
}

// A message box, another window of the program or another program taking the keyboard focus
// leaves no control: the focus comes back when they go, and an exit handler that refuses a
// text with a box would otherwise refuse it again for the focus its own box took.
TEST_F(InputControlsTest, FocusTakenByAnotherWindowRunsNoExit) {
  auto* radios = new RadioGroup(window.get());
  radios->SetBounds(100, 260, 200, 36);
  radios->SetItems({"a", "b"});
  radios->show();
  QWidget tool;
  tool.setAttribute(Qt::WA_DontShowOnScreen);
  tool.setWindowFlag(Qt::Tool);
  auto* toolEdit = new QLineEdit(&tool);
  tool.show();
  std::vector<std::string> events;
  edit->OnExit = [&] { events.push_back("edit"); };
  grid->OnExit = [&] { events.push_back("grid"); };
  pages->OnExit = [&] { events.push_back("pages"); };
  radios->OnExit = [&] { events.push_back("radios"); };
  const std::pair<const char*, std::function<void()>> takers[] = {
      {"a message box",
       [] {
         DialogScript::Push(DialogAnswer::Ok());
         ShowError("VELT", "'xyz' is not a valid floating point value");
       }},
      {"another window",
       [&] {
         QApplication::setActiveWindow(&tool);
         toolEdit->setFocus(Qt::MouseFocusReason);
         QApplication::setActiveWindow(window.get());
       }},
      {"another program",
       [&] {
         QApplication::setActiveWindow(nullptr);
         QApplication::setActiveWindow(window.get());
       }},
  };
  const std::pair<const char*, std::function<void()>> controls[] = {
      {"edit", [&] { Focus(edit); }},
      {"cell editor",
       [&] {
         Focus(grid);
         QTest::keyClicks(grid, "x");
       }},
      {"radio button", [&] { Focus(radios->Item(0)); }},
  };
  DialogScript::Reset();
  for (const auto& [control, focus] : controls) {
    for (const auto& [taker, take] : takers) {
      focus();
      QWidget* focused = QApplication::focusWidget();
      events.clear();
      take();
      ProcessPendingEvents();
      EXPECT_TRUE(events.empty()) << control << ", " << taker << ": " << events.front();
      EXPECT_TRUE(HoldsWidget(control == std::string("cell editor") ? grid : focused, QApplication::focusWidget()))
          << control << ", " << taker;
    }
  }
  EXPECT_EQ(DialogScript::Asked().size(), 3u);
  DialogScript::Reset();
  // A move to another control of the window still leaves the radio group.
  events.clear();
  Focus(other);
  EXPECT_EQ(events, std::vector<std::string>{"radios"});
}

TEST_F(InputControlsTest, EditableComboWithAnotherTextHasNoItem) {
  auto* combo = new ComboBox(window.get(), true);
  combo->SetItems({"1", "2", "3"});
  combo->show();
  int changes = 0;
  combo->OnChange = [&] { ++changes; };
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(changes, 0);  // set by the program: no change event
  combo->setEditText("7");
  EXPECT_EQ(combo->ItemIndex(), -1);
  Focus(combo);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(changes, 1);
}

TEST_F(InputControlsTest, GridEditorIsCommittedOnRequestAndCellsMayRefuseTyping) {
  grid->CanEdit = [](int col, int) { return col != 2; };
  Focus(grid);
  grid->SetCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_4);
  ASSERT_TRUE(grid->IsEditing());
  QTest::keyClicks(grid->findChild<QLineEdit*>(), "2");
  EXPECT_EQ(grid->Cell(1, 1), "");
  grid->CommitEditor();
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->Cell(1, 1), "42");
  grid->SetCurrentCell(2, 1);
  QTest::keyClick(grid, Qt::Key_5);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->Cell(2, 1), "");
}

TEST_F(InputControlsTest, GridColumnsWidenToTheirHeadersOrToEveryText) {
  grid->SetFixedRows(1);
  grid->SetDefaultColWidth(20);
  grid->SetCell(0, 0, "Коэф.трения");
  grid->SetCell(1, 1, "Аргумент Мод.");
  ASSERT_FALSE(FindClippedTexts(grid).empty());
  grid->FitColumnsToTexts();
  EXPECT_TRUE(FindClippedTexts(grid).empty()) << DescribeClippedTexts(FindClippedTexts(grid));
  EXPECT_EQ(grid->ColWidth(1), 20);  // a data cell does not count
  grid->FitColumnsToTexts(false);
  EXPECT_GT(grid->ColWidth(1), TextWidth(grid->font(), "Аргумент Мод."));
  EXPECT_EQ(grid->ColWidth(2), 20);  // nothing to fit
}

TEST_F(InputControlsTest, WrapButtonShowsItsWholeCaptionOnSeveralLines) {
  auto* b = new WrapButton(window.get(), "Закончить добавку векторов");
  b->SetBounds(10, 10, 30, 90);
  b->show();
  EXPECT_FALSE(FindClippedTexts(b).empty());  // its words do not fit
  b->SetBounds(10, 10, b->WidthForCaption("Закончить добавку векторов"), 90);
  int clicks = 0;
  b->OnClick = [&] { ++clicks; };
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 40));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->Caption(), "Закончить добавку векторов");
  EXPECT_TRUE(FindClippedTexts(b).empty()) << DescribeClippedTexts(FindClippedTexts(b));
}

TEST(PageControlTest, CaptionsTooWideForOneRowGoOntoMoreLinesAndShowWhole) {
  QWidget window;
  window.resize(700, 300);
  auto* pages = new PageControl(&window);
  const char* russian[] = {"Начало контура", "Параметры векторов", "Связи векторов", "Локальные системы координат",
                           "Трение в кинем.парах"};
  const char* english[] = {"Beginning of a contour", "Parameters of vectors", "Communications of vectors",
                           "Local systems of coordinates", "Friction in kinematic pairs"};
  for (int i = 0; i < 5; ++i) pages->AddSheet("S" + std::to_string(i), russian[i]);
  std::vector<QWidget*> resized;
  pages->OnSheetResize = [&](QWidget* sheet) { resized.push_back(sheet); };
  pages->SetBounds(0, 0, 2000, 200);
  window.show();
  ProcessPendingEvents();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(pages->tabText(i).contains(u'\n')) << i;  // room for one row
  ASSERT_FALSE(resized.empty());
  EXPECT_EQ(resized.back(), pages->currentWidget());

  pages->SetBounds(0, 0, 520, 200);
  ProcessPendingEvents();
  EXPECT_TRUE(FindClippedTexts(&window).empty()) << DescribeClippedTexts(FindClippedTexts(&window));
  EXPECT_TRUE(pages->tabText(3).contains(u'\n'));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pages->SheetCaption(i), russian[i]);  // the caption as given
  // New captions are fitted as well.
  for (int i = 0; i < 5; ++i) pages->SetSheetCaption(i, english[i]);
  ProcessPendingEvents();
  EXPECT_TRUE(FindClippedTexts(&window).empty()) << DescribeClippedTexts(FindClippedTexts(&window));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pages->SheetCaption(i), english[i]);
  // Wide again: one row of one-line captions.
  pages->SetBounds(0, 0, 2000, 200);
  ProcessPendingEvents();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pages->tabText(i).toStdString(), english[i]);
  // A sheet turned to gets its size.
  resized.clear();
  pages->SetActivePageIndex(4);
  ProcessPendingEvents();
  EXPECT_EQ(pages->widget(4)->size(), pages->widget(0)->size());
}
