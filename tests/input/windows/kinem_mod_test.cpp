// The kinematic model editor, opened from the main window's tool button on a model folder and
// driven through its controls as a user would: the contour list, the displayed position, the
// contour panel, the vector grid and its commits, the links grid, the draft mode, the refusals
// of input that does not fit, that its texts fit in both languages, and that a length kept in it
// is offered for saving before another model opens.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "input/windows/kinem_mod.h"
#include "input/windows/register_input_windows.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/text_utils.h"
#include "model/tracks.h"
#include "model/units.h"
#include "plan/windows/plan_window.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/legend.h"
#include "shell/windows/points_tools.h"
#include "shell/windows/run_order.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"
#include "tests/support/typed_text.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// A double of a packed record, copied (a reference to it could be misaligned).
double D(double value) { return value; }

std::vector<int> Order(const MODEL& m) { return std::vector<int>(m.ContourOrder, m.ContourOrder + m.ContourCount); }
std::vector<int> Vectors(const CONTUR& c) { return std::vector<int>(c.Vectors, c.Vectors + c.VectorCount); }

// The bytes of the whole vector table, to show that nothing in it changed.
std::vector<unsigned char> TableBytes(const ModelDocument& doc) {
  const auto* p = reinterpret_cast<const unsigned char*>(doc.VectorTable());
  return std::vector<unsigned char>(p, p + kVectorTableBytes);
}

}  // namespace

class ModelEditorTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterInputWindows();
    Main().show();
    Main().RefreshCommands();
    std::string error;
    DialogScript::Push(DialogAnswer::Yes());  // create the model there
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), (home_ / "models" / "bars").string(), &error)) << error;
    DialogScript::Reset();  // the open's question is none of the editor's messages
    Main().Program().ReportDir = (home_ / "REP").string();
    fs::create_directories(home_ / "REP");
  }

  ModelDocument& Doc() { return Main().Document(); }
  MODEL& Model() { return Doc().Model; }
  Vector& Vec(int v) { return Doc().VectorTable()[v]; }

  // The user presses the editor's tool button.
  TKinem_Mod& Open() {
    QTest::mouseClick(Main().Button("Kin_Model"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* editor = dynamic_cast<TKinem_Mod*>(OpenWindow(ChildWindowId::KinemMod));
    EXPECT_NE(editor, nullptr);
    QApplication::setActiveWindow(&Main());
    ProcessPendingEvents();
    return *editor;
  }

  // Puts the keyboard focus on a control (the window's exit handlers run for the one left).
  static void Focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    ProcessPendingEvents();
  }

  // Types into an edit and leaves it for `next`.
  static void TypeAndLeave(Edit* edit, const std::string& text, QWidget* next) {
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    Focus(next);
  }

  // Types into a grid cell: the first key opens the cell's editor, the rest go to the editor.
  // The editor stays open.
  static void TypeCell(StringGrid* grid, int col, int row, const std::string& text) {
    Focus(grid);
    grid->SetCurrentCell(col, row);
    const QString s = QString::fromStdString(text);
    QTest::keyClicks(grid, s.left(1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor != nullptr && grid->isAncestorOf(editor)) << "no cell editor";
    QTest::keyClicks(editor, s.mid(1));
  }

  // A key pressed where the focus is (the open cell editor, or the grid).
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
    ProcessPendingEvents();
  }

  // Gives the current contour the vectors listed (as the user would by typing numbers).
  void SetContourVectors(TKinem_Mod& e, std::initializer_list<int> vectors) {
    CONTUR& c = Model().Contours[e.CurrentContour];
    c.VectorCount = static_cast<int>(vectors.size());
    int k = 0;
    for (int v : vectors) c.Vectors[k++] = v;
    e.Reload();
  }

  // The message boxes shown so far.
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const DialogQuestion& q : DialogScript::Asked()) out.push_back(q.text);
    return out;
  }
};

TEST_F(ModelEditorTest, OpensFromItsToolButtonOnTheOpenModel) {
  EXPECT_TRUE(Main().Button("Kin_Model")->isEnabled());
  TKinem_Mod& e = Open();
  EXPECT_EQ(e.objectName().toStdString(), "TKinem_Mod");
  EXPECT_EQ(State().KinemModOpen, 1);
  EXPECT_EQ(e.Caption(), "Кинематическая модель");
  EXPECT_EQ(e.List_contur->Text(), "1");
  // A new contour shows the lowest free vector; the solver module follows its functions.
  EXPECT_EQ(e.DG_IVC->Cell(0, 1), "1");
  EXPECT_EQ(Model().Contours[1].Vectors[0], 1);
  EXPECT_EQ(e.Label20->Caption(), "Нерасчётный контур");
  EXPECT_EQ(e.Button6->Caption(), "Сохранить в файл  Contur_1.bmp");
  e.Esc_arg->click();
  ProcessPendingEvents();
  EXPECT_EQ(State().KinemModOpen, 0);
  EXPECT_EQ(OpenWindow(ChildWindowId::KinemMod), nullptr);
  EXPECT_FALSE(Main().Button("Kin_Model")->Down());
}

TEST_F(ModelEditorTest, ContourListIsReadFromTheTypedText) {
  TKinem_Mod& e = Open();
  std::string fifty_one;
  for (int i = 1; i <= 51; ++i) fifty_one += std::to_string(i % 49 + 1) + " ";
  struct Case {
    std::string text;
    std::vector<int> order;
  };
  std::vector<int> first50;
  for (int i = 1; i <= 50; ++i) first50.push_back(i % 49 + 1);
  const Case cases[] = {
      {"12, 7 7 60", {12, 7, 7, 49}},
      {fifty_one, first50},
      {"", first50},  // an empty text keeps the list
      {"abc", {}},    // no digits: no contours
  };
  for (const Case& c : cases) {
    e.List_contur->SetText("");
    TypeAndLeave(e.List_contur, c.text, e.Edit6);
    EXPECT_EQ(Order(Model()), c.order) << c.text;
  }
  // With no contour listed the editor shows record 0.
  EXPECT_EQ(e.CurrentContour, 0);
  EXPECT_EQ(e.Label14->Caption(), "Kонтур №0");
}

TEST_F(ModelEditorTest, NewlyListedContoursGetTheirFirstVector) {
  TKinem_Mod& e = Open();
  TypeAndLeave(e.List_contur, "1 2 3", e.Edit6);
  EXPECT_EQ(Vectors(Model().Contours[2]), std::vector<int>{2});
  EXPECT_EQ(Vectors(Model().Contours[3]), std::vector<int>{3});
  e.increase_tek->click();
  EXPECT_EQ(e.CurrentContour, 2);
  EXPECT_EQ(e.Button6->Caption(), "Сохранить в файл  Contur_2.bmp");
  e.increase_tek->click();
  e.increase_tek->click();  // the last contour: nothing further
  EXPECT_EQ(e.CurrentContour, 3);
  e.decrease_tek->click();
  e.decrease_tek->click();
  e.decrease_tek->click();
  EXPECT_EQ(e.CurrentContour, 1);
  EXPECT_EQ(e.CurrentContourIndex, 0);
}

TEST_F(ModelEditorTest, DrawingLeavesThePositionAndThePlanSettingsAsTheyWere) {
  TKinem_Mod& e = Open();
  MODEL& m = Model();
  m.CurrentPosition = 5;
  PLAN_POL& p = m.PlanOptions;
  p.PositionsMode = 1;
  p.OverlayMode = 0;
  p.NumberVectors = 0;
  p.ColourByPosition = 0;
  p.ScaleMode = 1;
  const PLAN_POL before = p;
  e.Edit6->SetText("17");
  Focus(e.Edit6);
  Key(Qt::Key_F5);  // draws position 17
  EXPECT_EQ(m.CurrentPosition, 5);
  EXPECT_EQ(std::memcmp(&p.PositionsMode, &before.PositionsMode, 7 * sizeof(int32_t)), 0)
      << "display modes " << p.PositionsMode << p.OverlayMode << p.NumberVectors << p.GridAxes << p.ColourByPosition
      << p.ScaleMode;
  // The arrows step the shown position round the cycle and make it the model's.
  e.Edit6->SetText("0");
  Key(Qt::Key_Left);
  EXPECT_EQ(e.Edit6->Text(), std::to_string(m.PositionCount - 1));
  EXPECT_EQ(m.CurrentPosition, m.PositionCount - 1);
  Key(Qt::Key_Right);
  EXPECT_EQ(e.Edit6->Text(), "0");
  // A typed position outside the cycle is taken as its nearest end.
  for (const auto& [typed, shown] : {std::pair<const char*, int>{"1000", m.PositionCount - 1}, {"-5", 0}}) {
    e.Edit6->selectAll();
    QTest::keyClicks(e.Edit6, typed);
    Key(Qt::Key_Return);
    EXPECT_EQ(e.Edit6->Text(), std::to_string(shown)) << typed;
    EXPECT_EQ(m.CurrentPosition, shown) << typed;
  }
}

TEST_F(ModelEditorTest, TheRunWindowRedrawsTheEditorAtEachPosition) {
  const fs::path folder = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  TKinem_Mod& e = Open();
  MODEL& m = Model();
  SolveContext run(Doc());
  // What the run window does at a position of a replay: solve it, then redraw the open
  // windows in their order.
  auto frameAt = [&](int k) {
    m.CurrentPosition = k;
    EXPECT_TRUE(SolvePosition(run, m, Doc().VectorTable()));
    e.aDrawBox->ClearPicture();
    RunAllWindows(State(), m.CurrentPosition);
    EXPECT_EQ(m.CurrentPosition, k);
    return e.aDrawBox->Picture().Image().copy();
  };
  const QImage first = frameAt(0);
  const QImage later = frameAt(m.PositionCount / 4);
  EXPECT_NE(first, later) << "the editor shows the same mechanism at two positions of the cycle";
  EXPECT_EQ(frameAt(0), first);
}

TEST_F(ModelEditorTest, ContourPanelStoresFunctionsVariantAndStartPoint) {
  Model().Units.LengthUnit = 0;  // mm
  TKinem_Mod& e = Open();
  SetContourVectors(e, {1, 2, 3, 4});
  // Functions alpha 2 and alpha 3: a planar two-angle contour.
  for (int slot : {0, 1}) {
    ComboBox* combo = slot == 0 ? e.ComboBox1 : e.ComboBox2;
    Focus(combo);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    TypeAndLeave(slot == 0 ? e.Edit1 : e.Edit2, slot == 0 ? "2" : "3", e.Edit6);
  }
  Focus(e.ComboBox3);
  e.ComboBox3->setCurrentIndex(3);
  emit e.ComboBox3->activated(3);
  const CONTUR& c = Model().Contours[1];
  EXPECT_EQ(c.UnknownVector[0], 2);
  EXPECT_EQ(c.UnknownVector[1], 3);
  EXPECT_EQ(c.UnknownKind[0], 1);
  EXPECT_EQ(c.UnknownKind[2], 3);
  EXPECT_EQ(c.TypeCode, 4);
  EXPECT_EQ(e.Label20->Caption(), "Модуль PL4");
  EXPECT_EQ(Main().StatusText(1), "Модуль PL4");
  EXPECT_EQ(e.DG_IVC->Cell(2, 2), "Функция");
  // "Angle (beta)" in a planar model stores alpha.
  e.ComboBox3->setCurrentIndex(2);
  emit e.ComboBox3->activated(2);
  EXPECT_EQ(c.UnknownKind[2], 1);
  e.ComboBox3->setCurrentIndex(3);
  emit e.ComboBox3->activated(3);

  // The variant: 3 shows both switch rows, the empty item and a text that is no item keep it.
  Focus(e.ComboBox4);
  e.ComboBox4->setCurrentIndex(2);
  e.ComboBox4->hidePopup();
  EXPECT_EQ(c.VariantCode, 3);
  TypeAndLeave(e.Edit5, "17", e.Edit6);
  EXPECT_EQ(c.SwitchPos1, 17);
  EXPECT_EQ(e.Label7->Caption(), "1-й вариант с 0-го положения до ");
  EXPECT_EQ(e.Label8->Caption(), "2-й вариант  с 18-го положения до ");
  for (int item : {6, -1}) {
    e.ComboBox4->setCurrentIndex(item);
    e.ComboBox4->hidePopup();
    EXPECT_EQ(c.VariantCode, 3) << item;
  }
  Focus(e.ComboBox4);
  e.ComboBox4->setEditText("7");
  Focus(e.Edit6);
  EXPECT_EQ(c.VariantCode, 3);
  EXPECT_EQ(e.ComboBox4->ItemIndex(), 2);

  // The start point is typed in the length unit (mm) and stored in metres.
  TypeAndLeave(e.Edit3, "100", e.Edit6);
  EXPECT_EQ(D(c.Start[0]), 0.1);
  e.Reload();
  EXPECT_EQ(e.Edit3->Text(), "100.000");
  EXPECT_TRUE(e.Edit13->isHidden());
}

TEST_F(ModelEditorTest, VectorNumbersOutsideTheTableAreRefusedAndNothingIsStored) {
  TKinem_Mod& e = Open();
  SetContourVectors(e, {1, 2});
  const CONTUR before = Model().Contours[1];
  const std::vector<unsigned char> table = TableBytes(Doc());
  for (const char* typed : {"501", "-1", "1e9", "1+2+3"}) {
    DialogScript::Push(DialogAnswer::Ok());
    TypeAndLeave(e.Edit1, typed, e.Edit6);
    EXPECT_EQ(e.Edit1->Text(), "0") << typed;
    DialogScript::Push(DialogAnswer::Ok());
    e.RadioGroup1->Item(1)->click();
    TypeAndLeave(e.Edit11, typed, e.Edit6);
  }
  EXPECT_EQ(Messages().size(), 8u);
  EXPECT_EQ(Messages().front(), "номер вектора = 501, вне диапазона 0..500");
  CONTUR after = Model().Contours[1];
  after.StartMode = before.StartMode;
  EXPECT_EQ(std::memcmp(&after, &before, sizeof(CONTUR)), 0);
  EXPECT_EQ(TableBytes(Doc()), table);
  // The source vector of a link likewise.
  Vec(1).LinkSourceParam[0] = 0;
  e.IvSvToGridT();
  e.Noo_par_sv->SetActivePageIndex(2);
  DialogScript::Push(DialogAnswer::Ok());
  TypeCell(e.SG_vect, 4, 1, "600");
  Focus(e.Edit6);
  EXPECT_EQ(Vec(1).LinkSource[0], 0);
  EXPECT_EQ(e.SG_vect->Cell(4, 1), "0");
  EXPECT_EQ(Messages().size(), 9u);
}

// A contour may start only at the end of a vector that a contour solved before it places. A
// vector of its own, of a later contour or of no contour is refused as it is typed, with a
// message that names the contour and the vector, and the start vector stays as it was; a
// vector of the contour before is taken without a word.
TEST_F(ModelEditorTest, AStartVectorThatNoEarlierContourPlacesIsRefused) {
  TKinem_Mod& e = Open();
  TypeAndLeave(e.List_contur, "1 2 3", e.Edit6);
  const std::vector<std::vector<int>> loops = {{1, 2, 3, 4}, {5, 6, 7}, {8, 9}};
  for (int n = 1; n <= 3; ++n) {
    CONTUR& c = Model().Contours[n];
    c.VectorCount = static_cast<int>(loops[n - 1].size());
    std::copy(loops[n - 1].begin(), loops[n - 1].end(), c.Vectors);
  }
  e.increase_tek->click();
  ASSERT_EQ(e.CurrentContour, 2);
  CONTUR& c = Model().Contours[2];
  e.RadioGroup1->Item(1)->click();
  ASSERT_EQ(c.StartMode, 1);
  DialogScript::Reset();
  std::vector<std::string> told;
  for (const char* typed : {"6", "8", "20"}) {
    SCOPED_TRACE(typed);
    DialogScript::Push(DialogAnswer::Ok());
    TypeAndLeave(e.Edit11, typed, e.Edit6);
    told.push_back(LangText(0, ProgramMessage::EditorStartVectorRefused, {"2", typed}));
    EXPECT_EQ(Messages(), told);
    EXPECT_EQ(c.StartVector, 0);
    EXPECT_EQ(e.Edit11->Text(), "0");
  }
  TypeAndLeave(e.Edit11, "3", e.Edit6);
  EXPECT_EQ(c.StartVector, 3);
  EXPECT_EQ(e.Edit11->Text(), "3");
  ASSERT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages().front(),
            "Контур 2 не может начинаться в конце вектора 6: положение этого вектора не задаёт ни один контур, "
            "решаемый раньше него. Начальный вектор не изменён.");
}

TEST_F(ModelEditorTest, VectorGridCommitsTheWholeGridOrTheCellLeft) {
  TKinem_Mod& e = Open();
  SetContourVectors(e, {7, 8, 9});
  // The full commit ("Update", F5) takes 0 as vector 1, the one-cell commit on leaving the grid
  // as the lowest free vector; 777 is 500 either way.
  TypeCell(e.DG_IVC, 0, 1, "0");
  Key(Qt::Key_F5);
  EXPECT_EQ(Model().Contours[1].Vectors[0], 1);
  TypeCell(e.DG_IVC, 0, 2, "0");
  Focus(e.Edit6);
  EXPECT_EQ(Model().Contours[1].Vectors[1], 2);
  TypeCell(e.DG_IVC, 0, 3, "777");
  Key(Qt::Key_Return);
  EXPECT_EQ(Model().Contours[1].Vectors[2], 500);
  EXPECT_EQ(e.DG_IVC->Cell(0, 3), "500");

  // Values: metres and degrees by default; "-" alone stores 0, a letter leaves the value.
  // (The alpha of vector 1 is driven by the model's argument and is not typed.)
  Vec(2).Value[0] = 0.3;
  e.IvcToGridT();
  TypeCell(e.DG_IVC, 1, 1, "0,25");
  Key(Qt::Key_Down);
  TypeCell(e.DG_IVC, 2, 2, "90");
  TypeCell(e.DG_IVC, 1, 2, "-");
  Key(Qt::Key_F5);
  EXPECT_EQ(D(Vec(1).Value[0]), 0.25);
  EXPECT_NEAR(D(Vec(2).Value[1]), kPi / 2, 1e-15);
  EXPECT_EQ(D(Vec(2).Value[0]), 0.0);
  EXPECT_EQ(e.DG_IVC->Cell(2, 1), "Аргумент Мод.");
  TypeCell(e.DG_IVC, 1, 3, "x");
  Vec(500).Value[0] = 0.125;
  Key(Qt::Key_F5);
  EXPECT_EQ(D(Vec(500).Value[0]), 0.125);
  // A value the user did not touch is stored back exactly, not as the digits shown.
  Vec(2).Value[1] = 0.123456789012345;
  e.IvcToGridT();
  for (int i = 0; i < 3; ++i) e.Button_ReView->click();
  EXPECT_EQ(D(Vec(2).Value[1]), 0.123456789012345);
}

TEST_F(ModelEditorTest, InsertAddsAfterTheSelectedRowUpToTwentyVectors) {
  TKinem_Mod& e = Open();
  SetContourVectors(e, {1, 2, 3, 4, 5});
  Focus(e.DG_IVC);
  e.DG_IVC->SetCurrentCell(1, 3);
  Key(Qt::Key_Insert);
  EXPECT_EQ(Vectors(Model().Contours[1]), (std::vector<int>{1, 2, 3, 6, 4, 5}));
  EXPECT_EQ(e.DG_IVC->Row(), 4);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Vectors(Model().Contours[1]), (std::vector<int>{1, 2, 6, 3, 4, 5}));
  EXPECT_EQ(e.DG_IVC->Row(), 3);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Vectors(Model().Contours[1]), (std::vector<int>{1, 2, 3, 4, 5}));

  std::initializer_list<int> twenty = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  SetContourVectors(e, twenty);
  const std::vector<unsigned char> table = TableBytes(Doc());
  Focus(e.DG_IVC);
  e.DG_IVC->SetCurrentCell(1, 5);
  Key(Qt::Key_Insert);
  e.Add_arg->click();
  EXPECT_EQ(Vectors(Model().Contours[1]), std::vector<int>(twenty));
  EXPECT_EQ(TableBytes(Doc()), table);
}

TEST_F(ModelEditorTest, LinksKeepTheirValuesThroughEveryRefresh) {
  Model().Units.LengthUnit = 0;  // mm
  TKinem_Mod& e = Open();
  SetContourVectors(e, {1, 2});
  e.Noo_par_sv->SetActivePageIndex(2);
  ASSERT_EQ(e.SG_vect->RowCount(), 5);  // r and alpha of two vectors
  // Each row names its parameter; a parameter without a link shows "нет" as its source.
  EXPECT_EQ(e.SG_vect->Cell(0, 1), "r");
  EXPECT_EQ(e.SG_vect->Cell(0, 2), "α");
  EXPECT_EQ(e.SG_vect->Cell(3, 1), "нет ");
  // A click on the source parameter of r1 makes it a link from r (type " + ").
  Focus(e.SG_vect);
  QTest::mouseClick(e.SG_vect->viewport(), Qt::LeftButton, {},
                    QPoint(e.SG_vect->CellRect(3, 1).left + 5, e.SG_vect->CellRect(3, 1).top + 5));
  EXPECT_EQ(Vec(1).LinkSourceParam[0], 0);
  EXPECT_EQ(e.SG_vect->Cell(3, 1), "r");
  EXPECT_EQ(e.SG_vect->Cell(5, 1), " + ");
  TypeCell(e.SG_vect, 4, 1, "2");
  TypeCell(e.SG_vect, 6, 1, "120");
  Focus(e.Edit6);
  EXPECT_EQ(Vec(1).LinkSource[0], 2);
  EXPECT_DOUBLE_EQ(D(Vec(1).LinkCoef[0]), 0.12);
  EXPECT_EQ(e.SG_vect->Cell(6, 1), "120.000");
  EXPECT_EQ(e.DG_IVC->Cell(1, 1), "Аргумент");
  // A link of a vector to itself becomes a link to vector 0.
  TypeCell(e.SG_vect, 4, 1, "1");
  Focus(e.Edit6);
  EXPECT_EQ(Vec(1).LinkSource[0], 0);
  EXPECT_EQ(e.SG_vect->Cell(4, 1), "0");
  // Space on the type cell steps through the ten types; nine steps give " d=".
  Focus(e.SG_vect);
  e.SG_vect->SetCurrentCell(5, 1);
  for (int i = 0; i < 9; ++i) Key(Qt::Key_Space);
  EXPECT_EQ(Vec(1).LinkType[0], 9);
  EXPECT_EQ(e.SG_vect->Cell(5, 1), " d=");
  Vec(1).LinkCoef[0] = 0.0123456789;
  e.IvSvToGridT();
  for (int i = 0; i < 5; ++i) e.Button_ReView->click();
  EXPECT_EQ(D(Vec(1).LinkCoef[0]), 0.0123456789);
  TypeCell(e.SG_vect, 6, 1, "25");
  Focus(e.Edit6);
  EXPECT_DOUBLE_EQ(D(Vec(1).LinkCoef[0]), 0.025);
  EXPECT_EQ(e.SG_vect->Cell(6, 1), "25.000");
  // A " * " link carries a plain number.
  Focus(e.SG_vect);
  e.SG_vect->SetCurrentCell(5, 3);
  QTest::mouseClick(e.SG_vect->viewport(), Qt::LeftButton, {},
                    QPoint(e.SG_vect->CellRect(3, 3).left + 5, e.SG_vect->CellRect(3, 3).top + 5));
  for (int i = 0; i < 2; ++i) {
    e.SG_vect->SetCurrentCell(5, 3);
    Key(Qt::Key_Space);
  }
  TypeCell(e.SG_vect, 6, 3, "3");
  Focus(e.Edit6);
  EXPECT_EQ(Vec(2).LinkType[0], 2);
  EXPECT_EQ(D(Vec(2).LinkCoef[0]), 3.0);
}

// A link's value shows whole in its cell, a third typed with all its digits and one set in the
// table alike: the column is as wide as its widest text (the grid keeps two pixels each side).
TEST_F(ModelEditorTest, ALinkValueShowsWholeInItsCell) {
  TKinem_Mod& e = Open();
  SetContourVectors(e, {1, 2});
  e.Noo_par_sv->SetActivePageIndex(2);
  Vec(2).LinkSourceParam[0] = 0;
  Vec(2).LinkSource[0] = 1;
  Vec(2).LinkType[0] = 2;  // " * ": a plain number
  e.IvSvToGridT();
  const QFontMetrics metrics(e.SG_vect->font());
  const auto fits = [&] {
    const std::string shown = e.SG_vect->Cell(6, 3);
    return metrics.horizontalAdvance(QString::fromStdString(shown)) + 4 <= e.SG_vect->ColWidth(6);
  };
  for (const char* typed : {"0.3333333333333333", "123456.7890123", "-0.000123456789012345"}) {
    SCOPED_TRACE(typed);
    TypeCell(e.SG_vect, 6, 3, typed);
    Focus(e.Edit6);
    EXPECT_NE(e.SG_vect->Cell(6, 3).find_first_of("123456789"), std::string::npos) << e.SG_vect->Cell(6, 3);
    EXPECT_TRUE(fits()) << e.SG_vect->Cell(6, 3) << " in " << e.SG_vect->ColWidth(6);
  }
  Vec(2).LinkCoef[0] = 1.0 / 3.0;
  e.IvSvToGridT();
  EXPECT_TRUE(fits()) << e.SG_vect->Cell(6, 3) << " in " << e.SG_vect->ColWidth(6);
}

TEST_F(ModelEditorTest, LocalSystemsAndFrictionAreStoredInTheirUnits) {
  TKinem_Mod& e = Open();  // degrees, metres
  SetContourVectors(e, {1});
  e.Noo_par_sv->SetActivePageIndex(3);
  TypeCell(e.Local_Grid, 1, 1, "90");
  Focus(e.Edit6);
  EXPECT_NEAR(D(Vec(1).LocalFrame.Angles[0]), kPi / 2, 1e-15);
  e.Noo_par_sv->SetActivePageIndex(4);
  ProcessPendingEvents();
  // Above the grid, whole and clear of it, the sheet says that no computation uses what is
  // entered here.
  ASSERT_TRUE(e.FrictionNote->isVisible());
  EXPECT_EQ(e.FrictionNote->Caption(), LangText(0, 3808));
  EXPECT_LE(e.FrictionNote->geometry().bottom(), e.Tribolog_charn->geometry().top());
  EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(e.FrictionNote->parentWidget())), "");
  const std::filesystem::path shots = std::filesystem::path(VELT_TEST_OUTPUT_DIR) / "kinem_mod";
  std::filesystem::create_directories(shots);
  e.Noo_par_sv->grab().save(QString::fromStdString((shots / "friction_sheet.png").string()));
  TypeCell(e.Tribolog_charn, 1, 1, "0.1");
  TypeCell(e.Tribolog_charn, 2, 1, "20");
  Focus(e.Edit6);
  EXPECT_EQ(D(Vec(1).Friction), 0.1);
  EXPECT_EQ(D(Vec(1).JournalDiam), 20.0);
}

TEST_F(ModelEditorTest, DraftModeCreatesAContourFromDrawnBands) {
  TKinem_Mod& e = Open();
  TypeAndLeave(e.List_contur, "1 2", e.Edit6);
  e.Reload();
  e.Button3->click();
  EXPECT_TRUE(e.PanDraw->isVisible());
  EXPECT_EQ(e.Button3->Caption(), "Просмотр");
  e.BitBtn1->click();
  EXPECT_EQ(e.List_contur->Text(), "1 2 3");
  EXPECT_EQ(e.CurrentContour, 3);
  EXPECT_EQ(e.BitBtn1->Caption(), "Замкнуть контур");
  const int first = Model().Contours[3].Vectors[0];
  EXPECT_EQ(first, 3);
  // The first click starts the band, the move draws the vector.
  ASSERT_GT(e.aDrawBox->width(), 80);
  QTest::mouseClick(e.aDrawBox, Qt::LeftButton, {}, QPoint(20, 200));
  Model().PlanOptions.Scale = 200;
  QTest::mouseMove(e.aDrawBox, QPoint(80, 120));
  ProcessPendingEvents();
  EXPECT_NEAR(D(Vec(first).Value[0]), 0.5, 1e-12);
  EXPECT_NEAR(D(Vec(first).Value[1]), std::atan2(0.4, 0.3), 1e-12);
  // A second click starts the next vector at the end of the band; a right click closes the
  // contour with the functions on the last vector.
  QTest::mouseClick(e.aDrawBox, Qt::LeftButton, {}, QPoint(80, 120));
  EXPECT_EQ(Model().Contours[3].VectorCount, 2);
  QTest::mouseClick(e.aDrawBox, Qt::RightButton, {}, QPoint(80, 120));
  const CONTUR& c = Model().Contours[3];
  EXPECT_EQ(e.DraftAction, 0);
  EXPECT_EQ(e.BitBtn1->Caption(), "Создать контур");
  EXPECT_EQ(c.UnknownVector[2], c.Vectors[1]);
  EXPECT_EQ(c.UnknownKind[2], 2);
  EXPECT_EQ(e.Label20->Caption(), "Нерасчётный контур");
}

TEST_F(ModelEditorTest, DraftRefusalsChangeNoVector) {
  TKinem_Mod& e = Open();
  e.Button3->click();
  struct Case {
    const char* list;
    const char* message;
  };
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "1 ";
  const Case cases[] = {{"3 49", "Контур не создан: последний контур списка имеет номер 49, больших номеров нет"},
                        {fifty.c_str(), "Контур не создан: в списке уже 50 контуров"}};
  for (const Case& c : cases) {
    TypeAndLeave(e.List_contur, c.list, e.Edit6);
    const std::vector<int> order = Order(Model());
    const std::vector<unsigned char> table = TableBytes(Doc());
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Ok());
    e.BitBtn1->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Order(Model()), order);
    EXPECT_EQ(e.DraftAction, 0);
    QTest::mouseClick(e.aDrawBox, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(e.aDrawBox, QPoint(150, 130));
    EXPECT_EQ(TableBytes(Doc()), table);
  }
  // Adding to a contour of 20 vectors does not start; later clicks change nothing.
  TypeAndLeave(e.List_contur, "1", e.Edit6);
  SetContourVectors(e, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  const std::vector<unsigned char> table = TableBytes(Doc());
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::Ok());
  e.BitBtn2->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Векторы не добавлены: в контуре 1 уже 20 векторов"});
  EXPECT_EQ(e.DraftAction, 0);
  QTest::mouseClick(e.aDrawBox, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(e.aDrawBox, QPoint(150, 130));
  QTest::mouseClick(e.aDrawBox, Qt::LeftButton, {}, QPoint(150, 130));
  QTest::mouseMove(e.aDrawBox, QPoint(190, 60));
  EXPECT_EQ(Model().Contours[1].VectorCount, 20);
  EXPECT_EQ(TableBytes(Doc()), table);
}

TEST_F(ModelEditorTest, FragmentZoomFitsTheFrameAndARightClickRestoresTheModel) {
  TKinem_Mod& e = Open();
  SetContourVectors(e, {1, 2});
  Vec(1).Value[0] = 0.2;
  Vec(2).Value[0] = 0.2;
  Vec(2).Value[1] = kPi;
  e.Button_ReView->click();
  const double whole = Model().PlanOptions.Scale;
  e.Button2->click();
  QTest::mouseMove(e.aDrawBox, QPoint(100, 100));
  QTest::mouseClick(e.aDrawBox, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(e.aDrawBox, QPoint(200, 150));
  QTest::mouseClick(e.aDrawBox, Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_EQ(Model().PlanOptions.MouseMode, 1);
  EXPECT_GT(Model().PlanOptions.Scale, whole);
  e.Button1->click();
  EXPECT_EQ(Model().PlanOptions.MouseMode, 0);
  EXPECT_EQ(Model().PlanOptions.Scale, whole);
}

TEST_F(ModelEditorTest, PictureOfTheContourGoesToTheReportFolder) {
  TKinem_Mod& e = Open();
  TypeAndLeave(e.List_contur, "1 2 3", e.Edit6);
  e.increase_tek->click();
  e.increase_tek->click();
  e.Button6->click();
  const std::string bytes = ReadFile(home_ / "REP" / "Contur_3.bmp");
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
}

TEST_F(ModelEditorTest, TextsFitInBothLanguages) {
  for (int language : {0, 1}) {
    State().LangEnglish = language;
    TKinem_Mod& e = Open();
    CONTUR& c = Model().Contours[1];
    c.UnknownVector[0] = 2, c.UnknownKind[0] = 1;
    c.UnknownVector[1] = 3, c.UnknownKind[1] = 1;
    SetContourVectors(e, {1, 2, 3});
    Model().Contours[1].VariantCode = 6;
    Model().Contours[1].SwitchPos1 = 18;
    e.Button3->click();
    e.ModToPanel();
    ASSERT_TRUE(e.Label8->isVisible());
    for (int page = 0; page < 5; ++page) {
      e.Noo_par_sv->SetActivePageIndex(page);
      ProcessPendingEvents();
      const auto clipped = FindClippedTexts(&e);
      EXPECT_TRUE(clipped.empty()) << "language " << language << ", page " << page << "\n"
                                   << DescribeClippedTexts(clipped);
    }
    e.Esc_arg->click();
    ProcessPendingEvents();
  }
}

// The scale of the drawing reads as a ratio of a few significant digits, not as the
// fifteen digits of the fitted value.
TEST_F(ModelEditorTest, TheScaleShowsAFewSignificantDigits) {
  const fs::path folder = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  TKinem_Mod& e = Open();
  const std::string caption = e.Label22->Caption();
  ASSERT_EQ(caption.rfind("1:", 0), 0u) << caption;
  const std::string number = caption.substr(2);
  int digits = 0;
  for (char ch : number) digits += ch >= '0' && ch <= '9';
  const double scale = Model().PlanOptions.Scale;
  ASSERT_GT(scale, 1);
  EXPECT_LE(digits, std::max(4, static_cast<int>(std::floor(std::log10(scale))) + 1)) << caption;
  std::string point = number;
  std::replace(point.begin(), point.end(), ',', '.');
  double shown = 0;
  ASSERT_EQ(std::from_chars(point.data(), point.data() + point.size(), shown).ec, std::errc()) << caption;
  EXPECT_NEAR(shown, scale, scale * 5e-4) << caption;
  e.Esc_arg->click();
  ProcessPendingEvents();
}

// The editor's two display buttons open the drawing-symbols and point display dialogs bound to
// the editor; a setting changed and applied in a dialog redraws the editor's picture, and
// releasing the button closes the dialog and leaves the editor open.
TEST_F(ModelEditorTest, DisplayButtonsOpenTheirDialogsWhichRedrawTheEditor) {
  const fs::path folder = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  // A point on the coupler, shown, so the point settings have something to draw.
  Point_K& point = Doc().Points[0];
  point.Vector = 2;
  point.Offset[0] = 0.1;
  ASSERT_TRUE(WritePointDef(point, Doc().Series(), 0, "ptt", nullptr));
  Doc().Config.CfgPointCount = 1;
  TKinem_Mod& e = Open();
  auto picture = [&] { return e.aDrawBox->Picture().Image().copy(); };

  SpeedButton* legendButton = e.findChild<SpeedButton*>("LegendButton");
  ASSERT_NE(legendButton, nullptr);
  ASSERT_TRUE(legendButton->isEnabled());
  QTest::mouseClick(legendButton, Qt::LeftButton);
  ProcessPendingEvents();
  TLegend* legend = LegendForm(State());
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->CallerCode(), kCallerModelEditor);
  const QImage withArguments = picture();
  legend->Arg_CB->click();
  QTest::mouseClick(legend->Button1, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(Doc().Config.CfgShowArguments, 0);
  EXPECT_NE(picture(), withArguments) << "the editor was not redrawn without the argument symbols";
  QTest::mouseClick(legendButton, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(LegendForm(State()), nullptr);
  EXPECT_FALSE(legendButton->Down());

  SpeedButton* pointsButton = e.findChild<SpeedButton*>("PointsButton");
  ASSERT_NE(pointsButton, nullptr);
  ASSERT_TRUE(pointsButton->isEnabled());
  QTest::mouseClick(pointsButton, Qt::LeftButton);
  ProcessPendingEvents();
  TPoints_Tools* points = PointsToolsForm(State());
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->CallerCode(), kCallerModelEditor);
  const QImage before = picture();
  points->Edit8->SetText("1");
  points->CB_Point_designation->click();
  QTest::mouseClick(points->Button1, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_NE(picture(), before) << "the editor was not redrawn with the point settings";
  // The dialog's own close releases the editor's button; the editor stays open.
  QTest::mouseClick(points->Esc_arg, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(PointsToolsForm(State()), nullptr);
  EXPECT_FALSE(pointsButton->Down());
  EXPECT_EQ(OpenWindow(ChildWindowId::KinemMod), &e);
}

// Letters (or a number-like text that is still no number) typed into a value cell of each grid,
// ended as a user ends an entry (Enter, Tab, or at once) and the editor then left for another
// control by a click: one message, however many commits see the text (the cell's own, the full
// commit of Enter, the exit of the grid and of the sheets around it, the message box taking the
// focus and giving it back), and the stored value stays.
TEST_F(ModelEditorTest, EachTextThatIsNoNumberGivesOneMessage) {
  struct Case {
    int sheet;
    StringGrid* TKinem_Mod::*grid;
    int col;
    int row;
    double (*stored)(const Vector* table);
  };
  // clang-format off
  const Case cells[] = {
      {1, &TKinem_Mod::DG_IVC, 1, 2, [](const Vector* t) { return D(t[2].Value[0]); }},
      {1, &TKinem_Mod::DG_IVC, 2, 2, [](const Vector* t) { return D(t[2].Value[1]); }},
      {2, &TKinem_Mod::SG_vect, 6, 1, [](const Vector* t) { return D(t[1].LinkCoef[0]); }},
      {3, &TKinem_Mod::Local_Grid, 1, 1, [](const Vector* t) { return D(t[1].LocalFrame.Angles[0]); }},
      {4, &TKinem_Mod::Tribolog_charn, 1, 1, [](const Vector* t) { return D(t[1].Friction); }},
  };
  // clang-format on
  const std::pair<const char*, Qt::Key> endings[] = {
      {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"a click elsewhere", Qt::Key_unknown}};
  TKinem_Mod& e = Open();
  SetContourVectors(e, {1, 2});
  Vec(1).LinkSourceParam[0] = 0;
  Vec(1).LinkCoef[0] = 0.5;
  Vec(2).Value[0] = 0.3;
  e.Reload();
  for (const Case& c : cells) {
    for (const char* typed : {"xyz", "1..2"}) {
      for (const auto& [ending, key] : endings) {
        const std::string what = e.Noo_par_sv->SheetCaption(c.sheet) + ", '" + typed + "', " + ending;
        e.Noo_par_sv->SetActivePageIndex(c.sheet);
        const double before = c.stored(Doc().VectorTable());
        velt_test::AnswerSpareBoxes();
        TypeCell(e.*c.grid, c.col, c.row, typed);
        if (key != Qt::Key_unknown) Key(key);
        QTest::mouseClick(e.Edit6, Qt::LeftButton);
        ProcessPendingEvents();
        // Letters that only the full commit of the vector grid meets (Tab took the current cell
        // on before the grid's own commit) read as a mark there, which leaves the value unsaid.
        const bool onlyFullCommit = c.grid == &TKinem_Mod::DG_IVC && key == Qt::Key_Tab && typed[0] == 'x';
        const std::string message = "'" + std::string(typed) + "' не является числом";
        EXPECT_EQ(Messages(), onlyFullCommit ? std::vector<std::string>{} : std::vector<std::string>{message}) << what;
        EXPECT_EQ(c.stored(Doc().VectorTable()), before) << what;
      }
    }
  }
  DialogScript::Reset();
}

// A length typed in the editor and kept with its "Сохранить", then another model opened from
// the main menu: the save question comes first, and its Yes keeps the length in the model's
// folder, where the model opened again finds it.
TEST_F(ModelEditorTest, LengthKeptInTheEditorIsOfferedForSavingBeforeAnotherModelOpens) {
  const fs::path bars = Doc().Folder();
  const fs::path other = home_ / "models" / "other";
  {
    ModelDocument d;
    ASSERT_TRUE(CreateModelFolder(d, other.string(), "Author", "Other"));
  }
  TKinem_Mod& e = Open();
  TypeCell(e.DG_IVC, 1, 1, "0,25");
  Key(Qt::Key_F5);
  QTest::mouseClick(e.Save_arg, Qt::LeftButton);
  ProcessPendingEvents();
  ASSERT_EQ(OpenWindow(ChildWindowId::KinemMod), nullptr);
  ASSERT_EQ(D(Vec(1).Value[0]), 0.25);

  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::File(other.string()));
  DialogScript::Push(DialogAnswer::Yes());
  Main().Item("Load_file_VLT")->Click();
  ASSERT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(DialogScript::Asked()[1].kind, DialogKind::YesNo);
  EXPECT_EQ(DialogScript::Asked()[1].text, LangText(State().LangEnglish, 3));
  EXPECT_EQ(Doc().Folder(), other);

  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::File(bars.string()));
  Main().Item("Load_file_VLT")->Click();
  EXPECT_EQ(DialogScript::Asked().size(), 1u) << "the other model, untouched, was asked about";
  EXPECT_EQ(Doc().Folder(), bars);
  EXPECT_EQ(D(Vec(1).Value[0]), 0.25);
}

// The run window stands at a position: the editor opened then shows that position, and the
// run's steps either way move it with the model.
TEST_F(ModelEditorTest, OpensOnThePositionTheRunWindowShows) {
  const fs::path folder = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  QTest::mouseClick(Main().Button("Discreetly"), Qt::LeftButton);
  ProcessPendingEvents();
  auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
  ASSERT_NE(run, nullptr);
  for (int i = 0; i < 8; ++i) QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
  TKinem_Mod& e = Open();
  EXPECT_EQ(e.Edit6->Text(), "7");
  EXPECT_EQ(Model().CurrentPosition, 7);
  QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
  EXPECT_EQ(e.Edit6->Text(), "8");
  QTest::mouseClick(run->Button1, Qt::LeftButton);
  EXPECT_EQ(e.Edit6->Text(), "7");
  EXPECT_EQ(Model().CurrentPosition, 7);
  Main().StopRunWindow();
}

// Contour 1 set to the second assembly variant, the user goes on to a new contour, listed or
// drawn, with the variant box still holding the keyboard: the new contour shows no variant while
// it cannot be solved, and starts on the first one once its functions make it solvable; contour
// 1 keeps its second.
TEST_F(ModelEditorTest, ANewContourStartsOnTheFirstAssemblyVariant) {
  for (const bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "drawn" : "listed");
    // A record left by an earlier contour of that number.
    Model().Contours[2].VariantCode = 4;
    TKinem_Mod& e = Open();
    if (!drawn) TypeAndLeave(e.List_contur, "1 2", e.Edit6);
    SetContourVectors(e, {1, 2, 3, 4});
    for (ComboBox* combo : {e.ComboBox1, e.ComboBox2}) {
      Focus(combo);
      combo->setCurrentIndex(1);
      emit combo->activated(1);
    }
    TypeAndLeave(e.Edit1, "2", e.Edit2);
    TypeAndLeave(e.Edit2, "3", e.ComboBox4);
    ASSERT_TRUE(e.ComboBox4->isVisible());
    e.ComboBox4->setCurrentIndex(1);
    e.ComboBox4->hidePopup();
    ASSERT_EQ(Model().Contours[1].VariantCode, 2);
    ASSERT_TRUE(e.ComboBox4->hasFocus());
    if (drawn) {
      QTest::mouseClick(e.Button3, Qt::LeftButton);  // draft mode
      ProcessPendingEvents();
      Focus(e.ComboBox4);
      QTest::mouseClick(e.BitBtn1, Qt::LeftButton);  // a new contour
    } else {
      QTest::mouseClick(e.increase_tek, Qt::LeftButton);
    }
    ProcessPendingEvents();
    const CONTUR& c = Model().Contours[2];
    ASSERT_EQ(e.CurrentContour, 2);
    EXPECT_EQ(e.Label20->Caption(), "Нерасчётный контур");
    EXPECT_FALSE(e.Label4->isVisible());
    EXPECT_FALSE(e.ComboBox4->isVisible());
    EXPECT_EQ(c.VariantCode, 1);
    EXPECT_EQ(Model().Contours[1].VariantCode, 2);
    QTest::mouseClick(e.Esc_arg, Qt::LeftButton);
    ProcessPendingEvents();
    Model().ContourCount = 1;
    Model().Contours[2] = CONTUR();
  }
}

// The plans, the structure window and the loads plan follow an edit of the model made in the
// editor. The four-bar's coupler made too long for the rocker and the frame at some positions:
// the plans mark the contour's break and the coupler's shortening. Mended in the editor's
// vector grid, as a user types it, every plan window draws the closed mechanism at once, the
// picture a Refresh draws, with no break marked.
TEST_F(ModelEditorTest, ThePlanWindowsFollowAnEditWithoutARefresh) {
  const fs::path folder = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  RegisterPlanWindows();
  Main().RefreshCommands();
  const double coupler = Vec(2).Value[0];
  Vec(2).Value[0] = coupler + 0.2;
  // The plan windows say in their boxes that the contour did not close.
  for (int i = 0; i < 10; ++i) DialogScript::Push(DialogAnswer::Ok());
  std::vector<TPlanWindow*> plans;
  for (const auto& [button, id] : {std::pair{"Plan_pol0", ChildWindowId::ModPLanPol},
                                   {"StrVM1", ChildWindowId::StrVM},
                                   {"KinSt", ChildWindowId::ModPlanReak}}) {
    QTest::mouseClick(Main().Button(button), Qt::LeftButton);
    ProcessPendingEvents();
    plans.push_back(dynamic_cast<TPlanWindow*>(OpenWindow(id)));
    ASSERT_NE(plans.back(), nullptr) << button;
  }
  ASSERT_FALSE(Messages().empty());
  DialogScript::Reset();
  for (int i = 0; i < 10; ++i) DialogScript::Push(DialogAnswer::Ok());
  // The break of contour 1 as the plans say it: the coupler, vector 2, is to be shortened.
  EXPECT_EQ(Main().StatusText(1).rfind(LangText(0, 230610) + "1", 0), 0u) << Main().StatusText(1);
  EXPECT_EQ(Main().StatusText(2).rfind(LangText(0, 230614) + "2" + LangText(0, 230613), 0), 0u) << Main().StatusText(2);
  auto pictures = [&] {
    std::vector<QImage> out;
    for (TPlanWindow* w : plans) out.push_back(w->aDrawBox->Picture().Image().copy());
    return out;
  };
  const std::vector<QImage> broken = pictures();

  TKinem_Mod& e = Open();
  const int row = 2;  // the coupler's row of the vector grid
  ASSERT_EQ(e.DG_IVC->Cell(0, row), "2");
  TypeCell(e.DG_IVC, 1, row, FormatG(coupler * LengthUnitFactor(Model().Units)));
  Focus(e.Edit6);
  ASSERT_EQ(D(Vec(2).Value[0]), coupler);
  const std::vector<QImage> followed = pictures();
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << "the closed contour is no problem";
  // Nor does the status bar say any longer that the contour does not close.
  for (int panel : {1, 2})
    for (int id : {230610, 230613})
      EXPECT_EQ(Main().StatusText(panel).find(LangText(0, id)), std::string::npos) << Main().StatusText(panel);

  for (TPlanWindow* w : plans) {
    QTest::mouseClick(w->Button_ReView, Qt::LeftButton);
    ProcessPendingEvents();
  }
  const std::vector<QImage> refreshed = pictures();
  for (std::size_t i = 0; i < plans.size(); ++i) {
    SCOPED_TRACE(plans[i]->objectName().toStdString());
    EXPECT_TRUE(followed[i] != broken[i]) << "the picture still shows the open contour";
    EXPECT_TRUE(followed[i] == refreshed[i]) << "the picture differs from the one a Refresh draws";
  }
  DialogScript::Reset();
}

// With the intermediate arguments on, the editor solves the position it shows at the step the
// intermediate model stands at, as every other window does: the series of a model whose files
// hold every record are read without a complaint, at the opening and at each Refresh.
TEST_F(ModelEditorTest, IntermediatePositionsReadWithoutAFalseError) {
  const fs::path folder = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  Doc().Config.CfgUseIntermediateArgs = 1;
  Doc().Config.CfgIntermediateOverMain = 0;
  ASSERT_GT(Doc().Model_dop.PositionCount, 0);
  // A pass over the cycle ran before (the plans', a report's): the intermediate model as such
  // a pass leaves it.
  Doc().Model_dop.CurrentPosition = Doc().Model_dop.PositionCount;
  TKinem_Mod& e = Open();
  EXPECT_EQ(Main().StatusText(0).find("Ошибок"), std::string::npos) << Main().StatusText(0);
  QTest::mouseClick(e.Button_ReView, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(Main().StatusText(0).find("Ошибок"), std::string::npos) << Main().StatusText(0);
  EXPECT_TRUE(Messages().empty());
}
