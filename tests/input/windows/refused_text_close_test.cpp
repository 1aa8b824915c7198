// A text that is not a number never traps the user. Letters typed into a cell of a value
// table and refused with a box, then every way out of the window (its Cancel, its close box,
// "Закрыть всё", its Save, the main window's close and exit) and the main window's save: no
// second box, the window (or the program) closes, but the save keeps it open, the refused cell
// keeps the value it last took, and what else the user typed is written as that way of closing
// writes it. The windows are opened from the main window's menu on the four-bar example.
#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/windows/register_input_windows.h"
#include "input/windows/value_table_window.h"
#include "model/model_folder.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/window_registry.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"
#include "tests/support/typed_text.h"

namespace fs = std::filesystem;

namespace {

// How the user leaves the window.
enum class Way { Cancel, CloseBox, CloseAll, Save, MainSave, MainClose, Exit };

const char* WayName(Way w) {
  switch (w) {
    case Way::Cancel:
      return "Cancel";
    case Way::CloseBox:
      return "CloseBox";
    case Way::CloseAll:
      return "CloseAll";
    case Way::Save:
      return "Save";
    case Way::MainSave:
      return "MainSave";
    case Way::MainClose:
      return "MainClose";
    case Way::Exit:
      return "Exit";
  }
  return "";
}

// The main window's close questions: save the changes, quit the program.
bool EndsTheProgram(Way w) { return w == Way::MainClose || w == Way::Exit; }

struct TableCase {
  const char* menu;  // the main menu's command that opens the window
  ChildWindowId id;
  bool closeWrites;  // every close writes the grid (else only Save does)
  std::function<Arg&(ModelDocument&)> series;
  std::function<int(ModelDocument&)> positions;
};

int WorkingPositions(ModelDocument& d) { return d.Model.PositionCount; }
int IntermediatePositions(ModelDocument& d) { return d.Model_dop.PositionCount; }

const TableCase kTables[] = {
    {"Vvod_Arg", ChildWindowId::ArgumentMod, true, [](ModelDocument& d) -> Arg& { return d.Model.Args[0]; },
     WorkingPositions},
    {"Force_Model", ChildWindowId::ForceMod, true, [](ModelDocument& d) -> Arg& { return d.Model.Loads.Forces[0]; },
     WorkingPositions},
    {"Moment_Mod", ChildWindowId::MomentsMod, true, [](ModelDocument& d) -> Arg& { return d.Model.Loads.Moments[0]; },
     WorkingPositions},
    {"Vvod_time", ChildWindowId::TimeMod, false, [](ModelDocument& d) -> Arg& { return d.Model.TimeArg; },
     WorkingPositions},
    {"Vvod_Arg_pos", ChildWindowId::ArgumentDop, true, [](ModelDocument& d) -> Arg& { return d.Model_dop.Args[0]; },
     IntermediatePositions},
    {"Vvod_time_pos", ChildWindowId::TimeModDop, false, [](ModelDocument& d) -> Arg& { return d.Model_dop.TimeArg; },
     IntermediatePositions},
};

// The stored value and key flag of record i.
struct Record {
  int32_t flag = 0;
  double value = 0;
};
Record Read(ModelDocument& doc, Arg& series, int i) {
  Record r;
  ArgKeySeries(doc.Series(), series).Read(i, r.flag, r.value);
  return r;
}

}  // namespace

class RefusedTextTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterInputWindows();
  }

  // A fresh main window on a fresh copy of the four-bar example.
  void StartOnExample() {
    main_.reset();
    ProcessPendingEvents();
    DialogScript::Reset();
    // The model's name is its folder's name.
    folder_ = home_ / ("copy" + std::to_string(++copies_)) / "four_bar";
    fs::create_directories(folder_.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder_, fs::copy_options::recursive);
    Main().show();
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder_.string(), &error)) << error;
    Main().Document().Model.Loads.MomentCount = 1;
    Main().RefreshCommands();
    QApplication::setActiveWindow(&Main());
    ProcessPendingEvents();
  }

  ValueTableWindow* OpenTable(const TableCase& t) {
    Main().Item(t.menu)->Click();
    ProcessPendingEvents();
    auto* w = dynamic_cast<ValueTableWindow*>(OpenWindow(t.id));
    EXPECT_NE(w, nullptr) << t.menu;
    return w;
  }

  // A fresh example whose series of `t` has keys at its first and last positions, 1 and 2
  // in stored units, shown in its window.
  ValueTableWindow* OpenWithTwoKeys(const TableCase& t) {
    StartOnExample();
    SetTwoKeys(t);
    return OpenTable(t);
  }

  void SetTwoKeys(const TableCase& t) {
    ModelDocument& doc = Main().Document();
    Arg& s = t.series(doc);
    const int n = t.positions(doc);
    ArgKeySeries series(doc.Series(), s);
    for (int i = 0; i < n; ++i) series.Write(i, 0, 0);
    series.Write(0, 1, 1.0);
    series.Write(n - 1, 1, 2.0);
    series.Fill(n);
  }

  static void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    ProcessPendingEvents();
  }

  // Opens the editor of a cell and types `text` into it; Enter ends the entry when asked.
  static void TypeIntoCell(StringGrid* grid, int col, int row, const std::string& text, bool enter) {
    QLineEdit* editor = velt_test::TypeIntoCellEditor(grid, col, row, text);
    ASSERT_NE(editor, nullptr) << "no cell editor";
    if (enter) QTest::keyClick(editor, Qt::Key_Return);
    ProcessPendingEvents();
  }

  // A click on the close button of a child window's title bar, laid out as the child window
  // lays out its title bar (within a frame of 4 pixels); the pointer comes over it first (from
  // the middle of the window, so that it moves), as the child window takes the button under
  // the pointer.
  static void ClickCloseBox(QMdiSubWindow* sub) {
    QStyleOptionTitleBar o;
    o.initFrom(sub);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = sub->windowFlags();
    o.titleBarState = sub->windowState();
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub);
    o.rect = QRect(4, 4, sub->width() - 8, height);
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, sub);
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseMove(sub, sub->rect().center());
    QTest::mouseMove(sub, box.center());
    QTest::mouseClick(sub, Qt::LeftButton, {}, box.center());
    ProcessPendingEvents();
  }

  // Answers for more boxes and questions than any way of closing asks: a box too many is
  // counted, never waited on. Yes to the main window's questions (save, quit).
  static void SpareAnswers() {
    DialogScript::Reset();
    for (int i = 0; i < 6; ++i) DialogScript::Push(DialogAnswer::Yes());
  }
  static std::vector<std::string> Asked(bool questions) {
    std::vector<std::string> texts;
    for (const DialogQuestion& q : DialogScript::Asked())
      if (questions || q.kind != DialogKind::YesNo) texts.push_back(q.text);
    return texts;
  }

  // Leaves window `w` the way `way` says.
  void Leave(ValueTableWindow* w, Way way) {
    switch (way) {
      case Way::Cancel:
        Click(w->Esc_arg);
        break;
      case Way::CloseBox:
        ClickCloseBox(w->SubWindow());
        break;
      case Way::CloseAll:
        Main().Item("CloseAll")->Click();
        break;
      case Way::Save:
        Click(w->Save_arg);
        break;
      case Way::MainSave:
        Main().Item("Save_file_VLT")->Click();
        break;
      case Way::MainClose:
        Main().close();
        break;
      case Way::Exit:
        Main().Item("F_Exit")->Click();
        break;
    }
    ProcessPendingEvents();
  }

  fs::path folder_;
  int copies_ = 0;
};

class RefusedCellTest : public RefusedTextTest, public ::testing::WithParamInterface<Way> {};

TEST_P(RefusedCellTest, EveryWayOutDropsTheRefusedCell) {
  const Way way = GetParam();
  for (const TableCase& t : kTables) {
    SCOPED_TRACE(std::string(t.menu) + ", " + WayName(way));
    ValueTableWindow* w = OpenWithTwoKeys(t);
    ASSERT_NE(w, nullptr);
    StringGrid* grid = w->DG_ARG;
    ASSERT_EQ(grid->RowCount(), 3);
    const std::string shownOne = grid->Cell(1, 1);

    velt_test::AnswerSpareBoxes();
    TypeIntoCell(grid, 1, 1, "xyz", true);
    ASSERT_EQ(velt_test::BoxTexts(), std::vector<std::string>{"'xyz' не является числом"});
    // The last position gets the first one's value, typed and not yet entered.
    SpareAnswers();
    TypeIntoCell(grid, 1, 2, shownOne, false);
    Leave(w, way);

    // No box: the main window's two questions at most.
    const std::vector<std::string> questions =
        EndsTheProgram(way) ? std::vector<std::string>{LangText(0, 3), LangText(0, 5)} : std::vector<std::string>{};
    EXPECT_EQ(Asked(true), questions);
    DialogScript::Reset();
    if (EndsTheProgram(way)) {
      EXPECT_FALSE(Main().isVisible()) << "the program did not quit";
    } else if (way == Way::MainSave) {
      // The save keeps the window; one whose close writes its grid shows the value the refused
      // cell kept, the others stay as the user left them.
      EXPECT_EQ(OpenWindow(t.id), w) << "the save closed the window";
      if (t.closeWrites) {
        EXPECT_EQ(grid->Cell(1, 1), shownOne);
      }
    } else {
      EXPECT_EQ(OpenWindow(t.id), nullptr) << "the window stayed open";
    }

    ModelDocument& doc = Main().Document();
    Arg& series = t.series(doc);
    const int n = t.positions(doc);
    const Record first = Read(doc, series, 0);
    EXPECT_EQ(first.flag, 1);
    EXPECT_EQ(first.value, 1.0) << "the refused cell lost its last value";
    const Record last = Read(doc, series, n - 1);
    EXPECT_EQ(last.flag, 1);
    const bool written = way == Way::Save || t.closeWrites;
    if (written) {
      EXPECT_NEAR(last.value, 1.0, 1e-3) << "the other cell was not written";
    } else {
      EXPECT_EQ(last.value, 2.0) << "a close that writes nothing wrote the other cell";
    }

    if (way == Way::MainSave || EndsTheProgram(way)) {
      // What the main window saved holds the same.
      auto saved = velt_test::NewDocument();
      std::string error;
      ASSERT_TRUE(velt_test::OpenModel(*saved, folder_.string(), &error)) << error;
      Arg& s = t.series(*saved);
      EXPECT_EQ(Read(*saved, s, 0).value, 1.0);
      if (written) {
        EXPECT_NEAR(Read(*saved, s, n - 1).value, 1.0, 1e-3);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, RefusedCellTest,
                         ::testing::Values(Way::Cancel, Way::CloseBox, Way::CloseAll, Way::Save, Way::MainSave,
                                           Way::MainClose, Way::Exit),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(WayName(info.param)); });

// A text the user was not told of yet: a close drops it and names it in one box; Save stops
// with the refusal's box so that it can be put right, and a second Save takes the rest.
TEST_F(RefusedTextTest, ATextNotYetRefusedIsToldOnce) {
  const TableCase& args = kTables[0];
  for (Way way : {Way::Cancel, Way::Exit}) {
    SCOPED_TRACE(WayName(way));
    ValueTableWindow* w = OpenWithTwoKeys(args);
    ASSERT_NE(w, nullptr);
    SpareAnswers();
    TypeIntoCell(w->DG_ARG, 1, 1, "xyz", false);
    Leave(w, way);
    EXPECT_EQ(Asked(false),
              std::vector<std::string>{"Не принято, остались прежние значения:\n'xyz' не является числом"});
    DialogScript::Reset();
    if (way == Way::Exit) {
      EXPECT_FALSE(Main().isVisible());
    }
    EXPECT_EQ(Read(Main().Document(), args.series(Main().Document()), 0).value, 1.0);
  }

  ValueTableWindow* w = OpenWithTwoKeys(args);
  ASSERT_NE(w, nullptr);
  SpareAnswers();
  TypeIntoCell(w->DG_ARG, 1, 1, "xyz", false);
  Click(w->Save_arg);
  EXPECT_EQ(Asked(true), std::vector<std::string>{"'xyz' не является числом"});
  EXPECT_EQ(OpenWindow(args.id), w) << "Save dropped a text the user had not seen refused";
  EXPECT_EQ(w->DG_ARG->Cell(1, 1), "xyz");
  SpareAnswers();
  Click(w->Save_arg);
  EXPECT_TRUE(Asked(true).empty());
  EXPECT_EQ(OpenWindow(args.id), nullptr);
  DialogScript::Reset();
}

// The window's own fields: a refused field keeps what the model holds, the others are
// written, and the window closes.
TEST_F(RefusedTextTest, ARefusedFieldKeepsTheModelsValue) {
  StartOnExample();
  Force_1& force = Main().Document().Model.Loads.Forces[0];
  force.PointR = 0.5;
  const double angle = force.AngleA;
  ValueTableWindow* w = OpenTable(kTables[1]);  // forces
  ASSERT_NE(w, nullptr);
  auto* av = w->findChild<Edit*>("Av_vf");
  auto* dr0 = w->findChild<Edit*>("dr0");
  ASSERT_TRUE(av && dr0);
  SpareAnswers();
  velt_test::TypeOver(av, "xyz");
  QTest::keyClick(av, Qt::Key_Tab);
  ProcessPendingEvents();
  ASSERT_EQ(Asked(true).size(), 1u);
  // A length typed and the window closed from the main menu while the field still has the focus.
  SpareAnswers();
  velt_test::TypeOver(dr0, "0");
  Main().Item("CloseAll")->Click();
  ProcessPendingEvents();
  EXPECT_TRUE(Asked(true).empty());
  DialogScript::Reset();
  EXPECT_EQ(OpenWindow(ChildWindowId::ForceMod), nullptr);
  // Copies: the record's doubles are packed.
  const double angleNow = force.AngleA, lengthNow = force.PointR;
  EXPECT_EQ(angleNow, angle);
  EXPECT_EQ(lengthNow, 0.0);
}

// The program's quit not confirmed: the program and the window stay, the cell shows the
// value it kept, and the next quit goes through without a box.
TEST_F(RefusedTextTest, AQuitNotConfirmedLeavesTheWindowShowingWhatItKept) {
  const TableCase& args = kTables[0];
  ValueTableWindow* w = OpenWithTwoKeys(args);
  ASSERT_NE(w, nullptr);
  const std::string shown = w->DG_ARG->Cell(1, 1);
  velt_test::AnswerSpareBoxes();
  TypeIntoCell(w->DG_ARG, 1, 1, "xyz", true);
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::No());  // save the changes
  DialogScript::Push(DialogAnswer::No());  // quit
  Main().Item("F_Exit")->Click();
  ProcessPendingEvents();
  EXPECT_EQ(Asked(true), (std::vector<std::string>{LangText(0, 3), LangText(0, 5)}));
  EXPECT_TRUE(Main().isVisible());
  ASSERT_EQ(OpenWindow(args.id), w);
  EXPECT_EQ(w->DG_ARG->Cell(1, 1), shown);
  SpareAnswers();
  Main().Item("F_Exit")->Click();
  ProcessPendingEvents();
  EXPECT_EQ(Asked(true), (std::vector<std::string>{LangText(0, 3), LangText(0, 5)}));
  EXPECT_FALSE(Main().isVisible());
  DialogScript::Reset();
}
