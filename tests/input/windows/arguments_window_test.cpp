// The arguments window of the working model, driven through its controls: counts, vector,
// kinds, the grid, the row buttons, the generator, the picture, undo and failed writes.
#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "input/calc/argument_kinds.h"
#include "input/windows/argument_mod.h"
#include "input/windows/csv_tbl.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/series.h"
#include "plan/windows/mod_plan_pol.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/bmp.h"
#include "platform/image_box.h"
#include "platform/picture.h"
#include "platform/speed_button.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "texts/program_text.h"
#include "window_fixture.h"

using velt_test::Key;

namespace {

// Opens a drop-down list and clicks its item `index`.
void Choose(ComboBox* combo, int index) {
  combo->setFocus();
  combo->showPopup();
  ProcessPendingEvents();
  QAbstractItemView* list = combo->view();
  const QRect item = list->visualRect(list->model()->index(index, 0));
  ASSERT_TRUE(item.isValid()) << index;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  ProcessPendingEvents();
}

constexpr double kDeg = 57.29577951308232;

}  // namespace

class ArgumentsWindowTest : public InputWindowTest {
 protected:
  TArgument_Mod* OpenArgs() { return Open<TArgument_Mod>(ChildWindowId::ArgumentMod); }
  MODEL& M() { return doc_->Model; }
};

TEST_F(ArgumentsWindowTest, PositionCountIsBroughtIntoTwoToTheLimit) {
  struct Case {
    int withoutZero;
    const char* typed;
    int stored;
    const char* shown;
  };
  const Case cases[] = {
      {1, "36", 37, "36"}, {1, "800", 721, "720"}, {0, "800", 721, "721"}, {0, "0", 2, "2"},
      {0, "1", 2, "2"},    {1, "1", 2, "1"},       {1, "72", 73, "72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    M().WithoutZeroPosition = c.withoutZero;
    auto* w = OpenArgs();
    DialogScript::Push(DialogAnswer::Ok());  // the box of a count that is cut
    TypeInto(w->NPOL_E, c.typed, w->DG_ARG);
    EXPECT_EQ(M().PositionCount, c.stored);
    EXPECT_EQ(w->NPOL_E->Text(), c.shown);
    // The law keeps its two ends at the first and last positions of the new cycle.
    const auto keys = Keys(M().Args[0], M().PositionCount);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().position, c.stored - 1);
    Click(w->Save_arg);
    EXPECT_EQ(state_.ArgumentModOpen, 0);
    DialogScript::Reset();
  }
}

// A count above the largest is cut to it, and one box in the window's language says so; the
// save after it asks nothing more.
TEST_F(ArgumentsWindowTest, APositionCountAboveTheLargestIsCutWithOneBox) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    state_.LangEnglish = language;
    M().WithoutZeroPosition = 1;
    auto* w = OpenArgs();
    DialogScript::Reset();
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    TypeInto(w->NPOL_E, "1000", w->DG_ARG);
    EXPECT_EQ(w->NPOL_E->Text(), "720");
    EXPECT_EQ(M().PositionCount, 721);
    Click(w->Save_arg);
    EXPECT_EQ(state_.ArgumentModOpen, 0);
    ASSERT_EQ(DialogScript::Asked().size(), 1u);
    EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Info);
    EXPECT_EQ(DialogScript::Asked()[0].text, LangText(language, ProgramMessage::PositionCountCut, {"720", "1000"}));
    DialogScript::Reset();
  }
  EXPECT_EQ(LangText(0, ProgramMessage::PositionCountCut, {"720", "1000"}),
            "Положений в цикле может быть не больше 720: число 1000 уменьшено до 720.");
  state_.LangEnglish = 0;
}

// Positions chosen in the plans at 37 positions ("12") read the same once the cycle grows to
// 721: the positions the cycle gains start unselected, in the plans (what their photo draws)
// and in the graph sets, whose flags a new model sets for all positions.
TEST_F(ArgumentsWindowTest, PositionsTheCycleGainsStartUnselected) {
  RegisterPlanWindows();
  const int shownLess = M().WithoutZeroPosition == 1 ? 1 : 0;
  TArgument_Mod* w = OpenArgs();
  TypeInto(w->NPOL_E, std::to_string(37 - shownLess), w->DG_ARG);
  ASSERT_EQ(M().PositionCount, 37);
  auto* plans = Open<TMod_PLan_Pol>(ChildWindowId::ModPLanPol);
  Click(plans->RadioButton2);
  TypeInto(plans->List_pol, "12", plans->List_vec);
  plans->close();
  ProcessPendingEvents();

  TypeInto(w->NPOL_E, std::to_string(721 - shownLess), w->DG_ARG);
  ASSERT_EQ(M().PositionCount, 721);
  plans = Open<TMod_PLan_Pol>(ChildWindowId::ModPLanPol);
  EXPECT_EQ(plans->List_pol->Text(), "12");
  for (int i = 0; i < kPlanPositionFlagCount; ++i) EXPECT_EQ(M().PlanOptions.PositionSelected[i], i == 12) << i;
  for (int i = 0; i < kGraphSetPositionFlagCount; ++i) EXPECT_EQ(M().DependencySet.PositionSelected[i], i < 37) << i;

  // A cycle cut short and grown again loses nothing chosen below the shorter count.
  TypeInto(w->NPOL_E, std::to_string(20 - shownLess), w->DG_ARG);
  TypeInto(w->NPOL_E, std::to_string(73 - shownLess), w->DG_ARG);
  EXPECT_EQ(M().PlanOptions.PositionSelected[12], 1);
  EXPECT_EQ(M().DependencySet.PositionSelected[19], 1);
  EXPECT_EQ(M().DependencySet.PositionSelected[20], 0);
}

TEST_F(ArgumentsWindowTest, ArgumentCountAndTheShownArgument) {
  auto* w = OpenArgs();
  TypeInto(w->NARG_E, "25", w->DG_ARG);
  EXPECT_EQ(M().ArgCount, 20);
  EXPECT_EQ(w->NARG_E->Text(), "20");
  TypeInto(w->NARG_E, "0", w->DG_ARG);
  EXPECT_EQ(M().ArgCount, 1);

  TypeInto(w->NARG_E, "5", w->DG_ARG);
  for (int i = 0; i < 4; ++i) Click(w->increase_tek);
  EXPECT_EQ(w->GroupBox1->Caption(), Text(2103) + " №5");
  Click(w->increase_tek);  // the last argument: nothing further
  EXPECT_EQ(w->GroupBox1->Caption(), Text(2103) + " №5");
  TypeInto(w->NARG_E, "2", w->DG_ARG);
  EXPECT_EQ(w->GroupBox1->Caption(), "Аргумент №2");
  EXPECT_EQ(w->PictureButton->Caption(), "Сохранить в файл Arg2.bmp");

  // A vector number is one of the model's 500 vectors.
  TypeInto(w->N_vect, "777", w->DG_ARG);
  EXPECT_EQ(M().Args[1].VectorNo, 500);
  EXPECT_EQ(w->N_vect->Text(), "500");
  TypeInto(w->N_vect, "12", w->DG_ARG);
  Click(w->decrease_tek);
  EXPECT_EQ(M().Args[1].VectorNo, 12);
  EXPECT_EQ(w->N_vect->Text(), std::to_string(M().Args[0].VectorNo));

  // A new position count makes argument 1 the current one.
  Click(w->increase_tek);
  TypeInto(w->NPOL_E, "72", w->DG_ARG);
  EXPECT_EQ(w->GroupBox1->Caption(), "Аргумент №1");
  EXPECT_EQ(w->N_vect->Text(), std::to_string(M().Args[0].VectorNo));
}

// A new position count moves only the series of the arguments in use; an argument that comes
// into use later has its series moved to the count then, its keys at their proportional
// places: every position of the cycle is there to read, the last one whole.
TEST_F(ArgumentsWindowTest, AnArgumentComingIntoUseHasEveryPositionOfTheCycle) {
  auto* w = OpenArgs();
  TypeInto(w->NARG_E, "3", w->DG_ARG);
  const int before = M().PositionCount;
  ASSERT_GE(before, 3);
  SeriesStore& store = doc_->Series();
  Arg& third = M().Args[2];
  ASSERT_TRUE(ArgRecWrite(store, third, SeriesOpBlank, 0, before));
  for (auto [pos, value] : {std::pair{0, 1.0}, std::pair{before - 1, 5.0}}) {
    third.Curve.CurDefined = 1;
    third.Curve.CurY = value;
    ASSERT_TRUE(ArgRecWrite(store, third, SeriesOpPut, pos, before));
  }
  ASSERT_TRUE(ArgRecFill(store, third, before));
  ArgRecOpen(store, third, SeriesClose);
  TypeInto(w->NARG_E, "1", w->DG_ARG);
  const int after = 2 * before - 1;
  TypeInto(w->NPOL_E, std::to_string(after - (M().WithoutZeroPosition == 1 ? 1 : 0)), w->DG_ARG);
  ASSERT_EQ(M().PositionCount, after);
  TypeInto(w->NARG_E, "3", w->DG_ARG);
  for (int i = 0; i < 3; ++i) Click(w->increase_tek);  // shown, as the user steps to it
  std::string bytes;
  ASSERT_TRUE(store.FileBytes(GetFixedText(third.FileName), bytes));
  EXPECT_EQ(bytes.size(), std::size_t(after) * kSeriesRecordSize);
  for (auto [pos, value] : {std::pair{0, 1.0}, std::pair{after / 2, 3.0}, std::pair{after - 1, 5.0}}) {
    ASSERT_TRUE(ArgRecRead(store, third, pos)) << pos;
    EXPECT_NEAR(third.Curve.CurY, value, 1e-12) << pos;
  }
  ArgRecOpen(store, third, SeriesClose);
}

TEST_F(ArgumentsWindowTest, AnotherKindShowsTheSameStoredValues) {
  M().Args[0].ParamKind = 0;
  M().Units.LengthUnit = 0;  // millimetres
  M().Units.AngleUnit = 0;   // degrees
  SetKeys(M().Args[0], 37, {{0, 0.1}, {36, 0.1}});
  auto* w = OpenArgs();
  EXPECT_EQ(w->DG_ARG->Cell(1, 0), "r, " + LengthUnitName(M().Units, state_.LangEnglish));
  EXPECT_EQ(GridCells(w->DG_ARG),
            (std::vector<std::pair<std::string, std::string>>{{"0", "100.000"}, {"36", "100.000"}}));
  Choose(w->Tip_arg, 1);
  EXPECT_EQ(M().Args[0].ParamKind, 1);
  EXPECT_EQ(w->DG_ARG->Cell(1, 1), FormatByQuantity(M().Units, 1, 0.1 * kDeg));
  EXPECT_EQ(Keys(M().Args[0], 37), (std::vector<Key>{{0, 0.1}, {36, 0.1}}));

  // A planar model takes the alpha kinds for the beta kinds.
  ASSERT_EQ(M().Tip_Mod, 0);
  for (auto [chosen, stored] : {std::pair{2, 1}, {5, 4}, {8, 7}, {11, 10}, {9, 9}}) {
    Choose(w->Tip_arg, chosen);
    EXPECT_EQ(M().Args[0].ParamKind, stored) << chosen;
    EXPECT_EQ(w->Tip_arg->ItemIndex(), stored);
  }
}

// The kind list drops down below its box from its first item, whichever kind is chosen: a
// place on the screen is always the same kind, and a click on the text of a kind there picks
// that kind. (A list laid over the box at the chosen item put each kind elsewhere each time.)
TEST_F(ArgumentsWindowTest, AKindsPlaceInTheDroppedListNeverMoves) {
  TArgument_Mod* w = OpenArgs();
  ComboBox* box = w->Tip_arg;
  const int kinds = box->ItemCount();
  ASSERT_GE(kinds, 9);
  QAbstractItemView* list = box->view();
  auto open = [&] {
    QTest::mouseClick(box, Qt::LeftButton);
    ProcessPendingEvents();
    QTest::qWait(600);  // the user's eye finds the kind
    EXPECT_TRUE(list->isVisible());
  };
  // Where each kind's text stands on the screen.
  auto places = [&] {
    std::vector<QPoint> at;
    for (int k = 0; k < kinds; ++k)
      at.push_back(list->viewport()->mapToGlobal(list->visualRect(list->model()->index(k, 0)).center()));
    return at;
  };
  auto pickAt = [&](QPoint global) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->viewport()->mapFromGlobal(global));
    ProcessPendingEvents();
    QTest::qWait(300);
  };
  open();
  const std::vector<QPoint> first = places();
  const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
  const QRect listOnScreen(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
  EXPECT_FALSE(listOnScreen.intersects(boxOnScreen)) << "the list lies over its box";
  EXPECT_EQ(first[0].y() < boxOnScreen.top(), first[kinds - 1].y() < boxOnScreen.top());
  for (int k = 1; k < kinds; ++k) EXPECT_GT(first[k].y(), first[k - 1].y()) << k;
  for (int k : {5, kinds - 1, 3, 0}) {
    SCOPED_TRACE(k);
    pickAt(first[k]);
    EXPECT_FALSE(list->isVisible());
    // The kind of the text clicked, as a planar model keeps it.
    EXPECT_EQ(M().Args[0].ParamKind, KindForModel(k, M().Tip_Mod));
    EXPECT_EQ(box->ItemIndex(), M().Args[0].ParamKind);
    open();
    EXPECT_EQ(places(), first);
  }
  QTest::keyClick(list, Qt::Key_Escape);
  ProcessPendingEvents();
}

TEST_F(ArgumentsWindowTest, TypedValuesAreStoredInSiAndNeverDriftOnRefresh) {
  SetKeys(M().Args[0], 37, {{0, 0}, {36, 0}});
  auto* w = OpenArgs();
  TypeIntoCell(w->DG_ARG, 1, 2, "12,3456");
  const double stored = 12.3456 / kDeg;
  EXPECT_EQ(Keys(M().Args[0], 37).back().value, stored);
  EXPECT_EQ(w->DG_ARG->Cell(1, 2), "12.35");
  for (int i = 0; i < 3; ++i) {
    w->DG_ARG->setFocus();
    QTest::keyClick(w->DG_ARG, Qt::Key_F5);
    Click(w->Button_ReView);
  }
  EXPECT_EQ(Keys(M().Args[0], 37).back().value, stored);

  // A position typed into a new row becomes a key position once the grid is written.
  w->DG_ARG->SetCurrentCell(0, 1);
  QTest::keyClick(w->DG_ARG, Qt::Key_Insert);  // between positions 0 and 36: position 18
  ProcessPendingEvents();
  EXPECT_EQ(GridCells(w->DG_ARG).size(), 3u);
  EXPECT_EQ(Keys(M().Args[0], 37).size(), 3u);
}

TEST_F(ArgumentsWindowTest, RowButtonsEditTheLaw) {
  M().Args[0].ParamKind = 0;
  M().Units.LengthUnit = 0;  // millimetres
  SetKeys(M().Args[0], 37, {{0, 0}, {10, 0.001}, {13, 0.002}, {36, 0}});
  auto* w = OpenArgs();
  w->DG_ARG->SetCurrentCell(1, 2);
  Click(w->Add_arg);
  EXPECT_EQ(GridCells(w->DG_ARG)[2], (std::pair<std::string, std::string>{"11", "1.500"}));

  w->DG_ARG->SetCurrentCell(1, 3);  // position 11
  Click(w->SB_Down);
  EXPECT_EQ(GridCells(w->DG_ARG)[2].second, "2.000");
  EXPECT_EQ(GridCells(w->DG_ARG)[3].second, "1.500");
  EXPECT_EQ(w->DG_ARG->Row(), 4);  // the selection moved with the value

  w->DG_ARG->SetCurrentCell(1, 1);
  Click(w->SB_Up);  // the first row cannot move up
  EXPECT_EQ(GridCells(w->DG_ARG)[0].second, "0.000");

  w->DG_ARG->SetCurrentCell(1, 3);
  w->DG_ARG->setFocus();
  QTest::keyClick(w->DG_ARG, Qt::Key_Delete, Qt::ControlModifier);
  ProcessPendingEvents();
  const auto keys = Keys(M().Args[0], 37);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[2].position, 13);
  EXPECT_NEAR(keys[2].value, 0.0015, 1e-18);

  Click(w->SB_AnakondaN);
  EXPECT_EQ(GridCells(w->DG_ARG).size(), 37u);
  EXPECT_EQ(Keys(M().Args[0], 37)[11].value, 0.001);
  Click(w->SB_Anakonda0);
  EXPECT_EQ(Keys(M().Args[0], 37)[10].value, 0.001);
}

// "Отменить" undoes nothing: what earlier refreshes wrote stays, and the close writes the
// cell still being edited, the position count and the argument count as every close does.
TEST_F(ArgumentsWindowTest, CancelClosesAndKeepsWhatWasTyped) {
  SetKeys(M().Args[0], 37, {{0, 0.5}, {36, 1}});
  const auto before = Keys(M().Args[0], 37);
  auto* w = OpenArgs();
  TypeIntoCell(w->DG_ARG, 1, 1, "3");
  Click(w->SB_Anakonda0);
  const auto shifted = Keys(M().Args[0], 37);
  ASSERT_NE(shifted, before);
  TypeInto(w->NARG_E, "4", w->DG_ARG);
  // The position count is typed and the cell is still in its editor when "Отменить" is pressed.
  w->NPOL_E->SetText("72");
  w->DG_ARG->setFocus();
  w->DG_ARG->SetCurrentCell(1, 1);
  QTest::keyClick(w->DG_ARG, Qt::Key_F2);
  auto* editor = w->DG_ARG->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "90");
  Click(w->Esc_arg);
  ProcessPendingEvents();
  EXPECT_EQ(state_.ArgumentModOpen, 0);
  EXPECT_EQ(M().PositionCount, 73);
  EXPECT_EQ(M().ArgCount, 4);
  EXPECT_NEAR(Keys(M().Args[0], 73).front().value, 90 / kDeg, 1e-15);
}

TEST_F(ArgumentsWindowTest, ClosingWritesWhatWasTyped) {
  SetKeys(M().Args[0], 37, {{0, 0}, {36, 0}});
  auto* w = OpenArgs();
  // The edit is still open when the window closes.
  w->DG_ARG->setFocus();
  w->DG_ARG->SetCurrentCell(1, 1);
  QTest::keyClick(w->DG_ARG, Qt::Key_F2);
  auto* editor = w->DG_ARG->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "90");
  EXPECT_TRUE(w->Close());
  ProcessPendingEvents();
  EXPECT_NEAR(Keys(M().Args[0], 37).front().value, 90 / kDeg, 1e-15);
}

TEST_F(ArgumentsWindowTest, GeneratorAsksBeforeItOverwritesArgumentsInUse) {
  SetKeys(M().Args[0], 37, {{0, 0}, {36, 0.2}});
  auto* w = OpenArgs();
  // No working time yet.
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Calk_V_W);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].text, Text(2117));

  SetKeys(M().TimeArg, 37, {{0, 0}, {36, 2}});
  M().ArgCount = 3;
  M().Args[1].ParamKind = 0;
  SetKeys(M().Args[1], 37, {{0, 5}, {36, 6}});
  DialogScript::Push(DialogAnswer::No());
  Click(w->Calk_V_W);
  EXPECT_NE(DialogScript::Asked().back().text.find("2, 3"), std::string::npos);
  EXPECT_EQ(M().Args[1].ParamKind, 0);
  EXPECT_EQ(Keys(M().Args[1], 37), (std::vector<Key>{{0, 5}, {36, 6}}));

  DialogScript::Push(DialogAnswer::Yes());
  Click(w->Calk_V_W);
  EXPECT_EQ(M().Args[1].ParamKind, 1 + 3);
  EXPECT_EQ(M().Args[2].ParamKind, 1 + 6);
  EXPECT_NEAR(Keys(M().Args[1], 37)[0].value, 0.1, 1e-15);

  // A velocity argument has no velocity of its own.
  Click(w->increase_tek);
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Calk_V_W);
  EXPECT_EQ(DialogScript::Asked().back().text, LangText(0, ProgramMessage::MotionLawKindNotExtendable));
  EXPECT_EQ(M().Args[2].ParamKind, 7);
}

TEST_F(ArgumentsWindowTest, PictureOfTheLaw) {
  SetKeys(M().Args[0], 37, {{0, 0}, {18, 1}, {36, 0}});
  auto* w = OpenArgs();
  // The chart right of the panel shows the law.
  const ImageCanvas& plot = w->Plot->Picture();
  int dark = 0;
  for (int x = w->Panel1->width() + 10; x < plot.Width() - 20; x += 3)
    for (int y = 10; y < plot.Height() - 10; y += 3) dark += plot.Pixel(x, y) == kColorBlack;
  EXPECT_GT(dark, 20);

  Click(w->PictureButton);
  const auto file = std::filesystem::path(program_.ReportDir) / "Arg1.bmp";
  ASSERT_TRUE(std::filesystem::exists(file));
  ImageCanvas saved;
  ASSERT_EQ(LoadPicture(file.string(), saved, 0), 1);
  EXPECT_EQ(saved.Width(), w->width() - w->Panel1->width() - 11);
  EXPECT_EQ(saved.Height(), w->Panel1->height() - 2);
}

TEST_F(ArgumentsWindowTest, AWriteThatFailsIsReported) {
  auto* w = OpenArgs();
  const auto file = doc_->PathOf(SeriesPathFromField(M().Args[0].FileName, kArgFileNameSize));
  ArgRecOpen(doc_->Series(), M().Args[0], SeriesClose);
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  TypeIntoCell(w->DG_ARG, 1, 1, "7");
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages.back(), LangText(0, ProgramMessage::TableValuesNotWritten, {file.string()}));
  std::filesystem::remove(file);
  w->Close();
}

// The example four-bar in a folder the user cannot write: the arguments window shows the
// crank's law as a writable copy shows it (from 0 to 360 degrees), a value typed into it is
// kept, and nothing is reported but the note that the model opened read-only.
TEST_F(ArgumentsWindowTest, ReadOnlyModelShowsWhatAWritableCopyShows) {
  namespace fs = std::filesystem;
  struct Shown {
    std::vector<std::pair<std::string, std::string>> cells;
    std::string positions, vector;
    std::vector<Key> typed;  // the keys after the last value was typed
    std::vector<std::string> messages;
  };
  const auto show = [&](const fs::path& dir) {
    Shown shown;
    static_cast<velt_test::RecordingUi&>(host_) = velt_test::RecordingUi();
    doc_ = velt_test::NewDocument(&host_);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc_, dir.string(), &error)) << error;
    auto* w = OpenArgs();
    shown.cells = GridCells(w->DG_ARG);
    shown.positions = w->NPOL_E->Text();
    shown.vector = w->N_vect->Text();
    TypeIntoCell(w->DG_ARG, 1, 2, "180");
    shown.typed = Keys(M().Args[0], M().PositionCount);
    Click(w->Save_arg);
    shown.messages = host_.messages;
    return shown;
  };
  const fs::path writable = temp_.path() / "writable" / "four_bar", readOnly = temp_.path() / "read_only" / "four_bar";
  for (const fs::path& dir : {writable, readOnly}) {
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", dir, fs::copy_options::recursive);
  }
  velt_test::MakeReadOnlyForOthers(readOnly, temp_.path());
  const Shown expected = show(writable);
  ASSERT_EQ(expected.cells.size(), 2u);
  EXPECT_EQ(expected.cells[0].first, "0");
  EXPECT_EQ(expected.cells[1].first, "36");
  EXPECT_EQ(std::stod(expected.cells[1].second), 360.0);
  ASSERT_EQ(expected.typed.size(), 2u);
  EXPECT_EQ(expected.typed[1].position, 36);
  EXPECT_NEAR(expected.typed[1].value, 180 / kDeg, 1e-12);
  EXPECT_TRUE(expected.messages.empty()) << expected.messages[0];

  const auto before = velt_test::ReadFolderTree(readOnly);
  Shown got;
  {
    velt_test::AsUserWithoutWriteRights user;
    if (!user.Active()) GTEST_SKIP() << user.why();
    got = show(readOnly);
    EXPECT_TRUE(doc_->FolderReadOnly());
  }
  EXPECT_EQ(got.cells, expected.cells);
  EXPECT_EQ(got.positions, expected.positions);
  EXPECT_EQ(got.vector, expected.vector);
  EXPECT_EQ(got.typed, expected.typed);
  ASSERT_EQ(got.messages.size(), 1u) << got.messages.back();
  EXPECT_NE(got.messages[0].find(readOnly.string()), std::string::npos) << got.messages[0];
  EXPECT_TRUE(velt_test::ReadFolderTree(readOnly) == before) << "the read-only folder was changed";
}

TEST_F(ArgumentsWindowTest, TextsFitInBothLanguages) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    state_.LangEnglish = language;
    auto* w = OpenArgs();
    EXPECT_EQ(w->objectName(), "TArgument_Mod");
    EXPECT_EQ(w->Caption(), Text(21));
    EXPECT_EQ(w->Tip_arg->Item(3), Text(210403));
    ExpectTextsFit(w);
    Click(w->CsvButton);
    auto* csv = frame_->findChild<TCsv_Tbl*>();
    ASSERT_NE(csv, nullptr);
    ExpectTextsFit(csv);
    // The headings of a file read into the grid show whole.
    const auto file = temp_.path() / "headings.csv";
    velt_test::WriteFileBytes(file, "position;crank angle, deg\n0;0\n36;360\n");
    TypeInto(csv->Edit1, file.string(), csv->BitBtn1);
    Click(csv->BitBtn1);
    ASSERT_EQ(csv->DG_T->Cell(1, 0), "crank angle, deg");
    ExpectTextsFit(csv);
    // The CSV window opens where it can be seen whole.
    EXPECT_TRUE(frame_->Area()->viewport()->rect().contains(csv->SubWindow()->geometry()))
        << csv->SubWindow()->geometry().x() << "," << csv->SubWindow()->geometry().y();
    csv->Close();
    w->Close();
    ProcessPendingEvents();
  }
}
