// The windows of the elastic and damping elements and the elements window, opened on the
// example four-bar (crank 1, coupler 2, rocker 3, frame 4; 37 positions, the crank turning
// once a second) and driven through their controls.
#include <QMdiSubWindow>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "input/calc/element_tables.h"
#include "input/windows/fields_world.h"
#include "input/windows/modulus_of_damping.h"
#include "input/windows/modulus_of_elasticity.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "shell/windows/velt_main.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPositions = 37;

// One key record of a table: the position index it sits at and the values of columns 0, 1 and 2.
// The damping tables go through the same three columns, and their tests leave y2 at 0.
struct Rec {
  int position;
  double x, y1, y2;
};

std::string Bytes(const fs::path& file) { return velt_test::ReadFileText(file); }

}  // namespace

// Each test gets its own copy of the example in the temporary folder, so edits and saved files
// stay out of the source tree. Tables are set and read straight through the document's series
// store, which lets a test check what a window really wrote and not only what its grid shows.
class ElementWindowTest : public InputWindowTest {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    const fs::path copy = temp_.path() / "four_bar";
    std::error_code ec;
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy, fs::copy_options::recursive, ec);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a model that
    // was not copied or opened.
    ASSERT_FALSE(ec) << ec.message();
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, copy.string(), &error)) << error;
    // Tests use kPositions - 1 as the last index, so the example must really have this many
    // positions.
    ASSERT_EQ(M().PositionCount, kPositions);
  }
  MODEL& M() { return doc_->Model; }

  // Makes exactly these records the key records of a table (values x, y1, y2).
  void SetTable(Arg2& t, int records, const std::vector<Rec>& keys) {
    SeriesStore& store = doc_->Series();
    for (int col = 0; col < 3; ++col) {
      Arg2ColumnSeries s(store, t, col);
      // Flags are cleared over the whole table first; otherwise keys the example already has would
      // stay among the new ones.
      for (int i = 0; i < records; ++i) s.WriteFlag(i, 0);
      for (const Rec& k : keys) s.Write(k.position, 1, col == 0 ? k.x : col == 1 ? k.y1 : k.y2);
    }
    // Runs last, once the flags and values of all three columns are in place.
    Arg2ColumnSeries(store, t, 0).Fill(records);
  }
  // Reads back the records whose flag is set, in position order. The flag tested is the one left
  // by the read of column 2, and a record with a failed read in any column is skipped.
  std::vector<Rec> TableKeys(Arg2& t, int records) {
    std::vector<Rec> keys;
    for (int i = 0; i < records; ++i) {
      int32_t flag = 0;
      double v[3] = {};
      bool ok = true;
      // Read stands before "&& ok" so that every column is read even after an earlier one failed.
      for (int col = 0; col < 3; ++col) ok = Arg2ColumnSeries(doc_->Series(), t, col).Read(i, flag, v[col]) && ok;
      if (ok && flag) keys.push_back({i, v[0], v[1], v[2]});
    }
    return keys;
  }
  // Compares the pointer without following it, so it can also be asked about a window that may
  // already be gone.
  bool IsOpen(QWidget* w) {
    for (QMdiSubWindow* s : frame_->findChildren<QMdiSubWindow*>())
      if (s->widget() == w && s->isVisible()) return true;
    return false;
  }
};

// ---- elasticity -------------------------------------------------------------------------------

TEST_F(ElementWindowTest, ElasticityAddsAfterTheLastRowBetweenRowsAndBeforeTheLastRecord) {
  // Adding between two keys takes the middle of the positions in whole numbers, (10 + 15) / 2 =
  // 12, and the plain mean of the values: 0.15, 150 and 2. Interpolating at position 12 would give
  // 0.14, 140 and 1.8 instead.
  SetTable(doc_->ElasticityTables[1], kElasticityRecordCount, {{10, 0.1, 100, 1}, {15, 0.2, 200, 3}});
  auto* w = Open<TModulus_of_elasticity>(ChildWindowId::ModulusOfElasticity);
  EXPECT_EQ(w->objectName(), "TModulus_of_elasticity");
  EXPECT_EQ(w->List_contur->Text(), "1 2 3 4");
  EXPECT_EQ(w->GroupBox3->Caption(), " Вектор № 1 ");
  EXPECT_EQ(w->DG_ARG->ColCount(), 4);
  EXPECT_EQ(w->DG_ARG->Cell(2, 0), " Лин.жесткость ");
  // Row 0 holds the headings, so two keys make three rows.
  ASSERT_EQ(w->DG_ARG->RowCount(), 3);

  w->DG_ARG->SetCurrentCell(0, 1);
  Click(w->Add_arg);  // between 10 and 15
  // The rows are now 10, 12 and 15, which puts 15 in row 3. The row added after it repeats its
  // values, 0.2, 200 and 3.
  w->DG_ARG->SetCurrentCell(0, 3);
  Click(w->Add_arg);  // after the last row, 15
  // Typing 499 into the position column moves the new key to the last record. Nothing can follow
  // it there, so the next click has to put its row at 498.
  TypeIntoCell(w->DG_ARG, 0, 4, "499");
  w->DG_ARG->SetCurrentCell(0, 4);
  Click(w->Add_arg);  // at the last record: the one before it
  const auto keys = TableKeys(doc_->ElasticityTables[1], kElasticityRecordCount);
  const std::vector<Rec> want = {
      {10, 0.1, 100, 1}, {12, 0.15, 150, 2}, {15, 0.2, 200, 3}, {498, 0.2, 200, 3}, {499, 0.2, 200, 3}};
  // Must be fatal: the loop below indexes keys by the size of want.
  ASSERT_EQ(keys.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(keys[i].position, want[i].position);
    EXPECT_NEAR(keys[i].x, want[i].x, 1e-12) << want[i].position;
    EXPECT_NEAR(keys[i].y1, want[i].y1, 1e-9) << want[i].position;
    EXPECT_NEAR(keys[i].y2, want[i].y2, 1e-9) << want[i].position;
  }
  ExpectTextsFit(w);
}

TEST_F(ElementWindowTest, ElasticityValuesRoundTripUnchangedThroughRefreshes) {
  // Long fractions compared with exact equality: if a refresh wrote rounded cell text back into
  // the table, the values would no longer match.
  const Rec exact{3, 0.123456789012, 1234.56789012345, 0.000123456789};
  SetTable(doc_->ElasticityTables[1], kElasticityRecordCount, {exact, {40, 0.3, 7, 8}});
  auto* w = Open<TModulus_of_elasticity>(ChildWindowId::ModulusOfElasticity);
  for (int i = 0; i < 3; ++i) Click(w->Button_ReView);
  const auto keys = TableKeys(doc_->ElasticityTables[1], kElasticityRecordCount);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].x, exact.x);
  EXPECT_EQ(keys[0].y1, exact.y1);
  EXPECT_EQ(keys[0].y2, exact.y2);
}

TEST_F(ElementWindowTest, ElasticForceNumberThreeRaisesTheForceCountAndTheWindowCloses) {
  M().Loads.ForceCount = 1;
  // With the other three vectors switched off, only the crank's element can change the forces.
  for (int v = 2; v <= 4; ++v) doc_->ElasticityTables[v].ForceOn = 0;
  // The crank's 0.1 lies between the two lengths, and the coefficient is 10 at both ends, so it is
  // 10 at the crank's length too.
  SetTable(doc_->ElasticityTables[1], kElasticityRecordCount, {{0, 0.05, 10, 0}, {499, 0.5, 10, 0}});
  // A position other than 0, to show that the calculation over the whole cycle puts the model back
  // where it stood.
  const int position = M().CurrentPosition = 5;
  auto* w = Open<TModulus_of_elasticity>(ChildWindowId::ModulusOfElasticity);
  // In this window N_vect holds the number of the force, not of a vector: 3 ends up in Forces[2],
  // while the vector of application stays 1.
  TypeInto(w->N_vect, "3", w->DG_ARG);
  Click(w->Save_arg);
  EXPECT_EQ(M().Loads.ForceCount, 3);
  EXPECT_EQ(M().Loads.Forces[2].ApplVector, 1);
  EXPECT_EQ(M().CurrentPosition, position);
  EXPECT_EQ(state_.ModulusOfElasticityOpen, 0);
  // The crank is 0.1 m long: -10 x (0.1 - 0.05) at every position.
  for (const auto& k : Keys(M().Loads.Forces[2], kPositions)) EXPECT_NEAR(k.value, -0.5, 1e-9) << k.position;
  // The loop above would also pass on an empty list; the count proves that each position got a
  // key.
  EXPECT_EQ(Keys(M().Loads.Forces[2], kPositions).size(), static_cast<std::size_t>(kPositions));
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ElementWindowTest, ElasticBoxClearedLeavesTheElementOutOfTheCalculation) {
  M().Loads.ForceCount = 1;
  for (int v = 2; v <= 4; ++v) doc_->ElasticityTables[v].ForceOn = 0;
  auto* w = Open<TModulus_of_elasticity>(ChildWindowId::ModulusOfElasticity);
  TypeInto(w->N_vect, "4", w->DG_ARG);
  // The click toggles the box, so it has to start checked. The next check catches an example whose
  // element is already switched off.
  Click(w->CheckBox1);
  EXPECT_FALSE(w->CheckBox1->Checked());
  Click(w->Save_arg);
  // Number 4 is above the count, yet the count is not raised, because the element is left out. The
  // table still keeps the number typed.
  EXPECT_EQ(M().Loads.ForceCount, 1);
  EXPECT_EQ(doc_->ElasticityTables[1].ForceOn, 0);
  EXPECT_EQ(doc_->ElasticityTables[1].ForceNo, 4);
}

TEST_F(ElementWindowTest, VectorWithoutATableAndForceZeroAreRefusedWithAMessage) {
  // The frame becomes vector 60, beyond the 50 tables.
  CONTUR& c = M().Contours[1];
  c.Vectors[3] = 60;
  // Vector 60 takes over the frame's row, so the contour keeps its geometry under the new number.
  doc_->VectorTable()[60] = doc_->VectorTable()[4];
  M().Loads.ForceCount = 1;
  for (int v = 1; v <= 3; ++v) doc_->DampingTables[v].InCalc = 0;
  auto* w = Open<TModulus_of_damping>(ChildWindowId::ModulusOfDamping);
  EXPECT_EQ(w->List_contur->Text(), "1 2 3 60");

  // Force 0 is not taken: the number stays 1.
  TypeInto(w->N_vect, "0", w->DG_ARG);
  Click(w->Button_ReView);
  // Typing and refreshing together raise one message, not two. The message counts in this test add
  // up from step to step.
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("1-4"), std::string::npos) << host_.messages[0];
  EXPECT_EQ(doc_->DampingTables[1].ForceNo, 1);
  EXPECT_EQ(w->N_vect->Text(), "1");

  // The steps follow the contour's list, 1, 2, 3, 60, and not consecutive numbers.
  for (int i = 0; i < 3; ++i) Click(w->increase_tek);
  EXPECT_EQ(w->CurrentVector(), 60);
  EXPECT_EQ(w->GroupBox3->Caption(), " Вектор № 60 ");
  EXPECT_FALSE(w->DG_ARG->isEnabled());
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_NE(host_.messages[1].find("60"), std::string::npos) << host_.messages[1];
  // Adding and refreshing without a table are silent: the count checked after the next click
  // leaves room for just one more message.
  Click(w->Add_arg);
  Click(w->Button_ReView);

  // "Расчёт сил" says what it refused and does not close as if done.
  Click(w->Save_arg);
  ASSERT_EQ(host_.messages.size(), 3u);
  EXPECT_NE(host_.messages[2].find("60"), std::string::npos) << host_.messages[2];
  EXPECT_EQ(state_.ModulusOfDampingOpen, 1);
  EXPECT_EQ(M().Loads.ForceCount, 1);
  EXPECT_TRUE(IsOpen(w));
}

// ---- damping ----------------------------------------------------------------------------------

TEST_F(ElementWindowTest, DampingAtConstantAngularVelocityGivesMinusOmegaTimesCoefficient) {
  // The crank's rate argument set to 2 rad/s at every position.
  Arg* rate = nullptr;
  // The argument is looked up by vector and kind, not by a fixed index; if several matched, the
  // last would be taken.
  for (int a = 0; a < M().ArgCount; ++a)
    if (M().Args[a].VectorNo == 1 && M().Args[a].ParamKind == 4) rate = &M().Args[a];
  ASSERT_NE(rate, nullptr);
  SetKeys(*rate, kPositions, {{0, 2}, {kPositions - 1, 2}});
  for (int v = 2; v <= 4; ++v) doc_->DampingTables[v].InCalc = 0;
  // The coefficient is 5 throughout, so the expected force is -(2 x 5) = -10 at every position.
  SetTable(doc_->DampingTables[1], kPositions, {{0, 0.1, 5, 0}, {kPositions - 1, 0.1, 5, 0}});
  M().Loads.ForceCount = 2;
  auto* w = Open<TModulus_of_damping>(ChildWindowId::ModulusOfDamping);
  EXPECT_EQ(w->DG_ARG->ColCount(), 3);
  EXPECT_EQ(w->DG_ARG->Cell(2, 0), " Коэф.демпфир. ");
  Click(w->Save_arg);
  EXPECT_EQ(state_.ModulusOfDampingOpen, 0);
  EXPECT_EQ(M().Loads.ForceCount, 2);
  EXPECT_EQ(M().Loads.Forces[0].ApplVector, 1);
  ArgKeySeries force(doc_->Series(), M().Loads.Forces[0]);
  // Records are read directly because the 35 between the ends are not keys, yet must hold the
  // value as well.
  for (int p = 0; p < kPositions; ++p) {
    int32_t flag = 0;
    double value = 0;
    ASSERT_TRUE(force.Read(p, flag, value));
    EXPECT_NEAR(value, -10.0, 1e-9) << p;
    EXPECT_EQ(flag, p == 0 || p == kPositions - 1 ? 1 : 0) << p;
  }
}

TEST_F(ElementWindowTest, DampingCycleShiftMovesTheCoefficientsOnEveryKeyAndKeepsTheLengths) {
  // Cuts the cycle to three positions, so that every position has a key and the shift runs over
  // the whole cycle.
  M().PositionCount = 3;
  SetTable(doc_->DampingTables[1], 3, {{0, 0.1, 1, 0}, {1, 0.2, 2, 0}, {2, 0.3, 3, 0}});
  auto* w = Open<TModulus_of_damping>(ChildWindowId::ModulusOfDamping);
  EXPECT_TRUE(w->SB_Anakonda0->isVisible());
  Click(w->SB_Anakonda0);
  auto keys = TableKeys(doc_->DampingTables[1], 3);
  ASSERT_EQ(keys.size(), 3u);
  // The shift takes 1, 2, 3 to 2, 3, 1: the first coefficient goes round to the end while the
  // lengths stay in their rows.
  const double left[3] = {2, 3, 1}, lengths[3] = {0.1, 0.2, 0.3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(keys[i].y1, left[i]) << i;
    EXPECT_NEAR(keys[i].x, lengths[i], 1e-15) << i;
  }
  // Moving the coefficient of the second row up swaps it with the first; the lengths stay.
  w->DG_ARG->SetCurrentCell(2, 2);
  // The coefficients go from 2, 3, 1 to 3, 2, 1, and the selection follows the moved value from
  // row 2 to row 1.
  Click(w->SB_Up);
  keys = TableKeys(doc_->DampingTables[1], 3);
  EXPECT_EQ(keys[0].y1, 3);
  EXPECT_EQ(keys[1].y1, 2);
  EXPECT_NEAR(keys[0].x, 0.1, 1e-15);
  EXPECT_EQ(w->DG_ARG->Row(), 1);
}

TEST_F(ElementWindowTest, DampingWithEveryBoxClearWritesNoForceAndCloses) {
  for (int v = 1; v <= 4; ++v) doc_->DampingTables[v].InCalc = 0;
  // The value 7 is a marker: if the window wrote or cleared force 1, the two keys checked below
  // would change.
  SetKeys(M().Loads.Forces[0], kPositions, {{0, 7}, {kPositions - 1, 7}});
  M().Loads.ForceCount = 1;
  auto* w = Open<TModulus_of_damping>(ChildWindowId::ModulusOfDamping);
  EXPECT_FALSE(w->CheckBox1->Checked());
  Click(w->Save_arg);
  EXPECT_EQ(state_.ModulusOfDampingOpen, 0);
  EXPECT_EQ(Keys(M().Loads.Forces[0], kPositions).size(), 2u);
  EXPECT_EQ(Keys(M().Loads.Forces[0], kPositions)[0].value, 7);
  EXPECT_EQ(M().Loads.ForceCount, 1);
}

// ---- elements ---------------------------------------------------------------------------------

TEST_F(ElementWindowTest, ElementsFileIsMadeSavedAndReadBackWithEveryDefinition) {
  const fs::path file = doc_->PathOf("four_bar.f_w");
  // Without the file, opening the window has to make it: 200 records of 512 bytes, 102400 in all.
  fs::remove(file);
  auto* w = Open<TFields_World>(ChildWindowId::FieldsWorld);
  EXPECT_EQ(w->objectName(), "TFields_World");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 102400u);
  EXPECT_EQ(w->N_FORCE->Text(), "200");

  // Here N_vect is the vector the element is applied to, unlike in the elasticity and damping
  // windows, where it is the force number.
  TypeInto(w->N_vect, "3", w->DG_ARG);
  TypeInto(w->N_v_vf, "2", w->DG_ARG);
  TypeInto(w->dr0, "25", w->DG_ARG);
  // Two steps lead from element 1 to element 3, which is index 2 in Elements.
  Click(w->increase_tek);
  Click(w->increase_tek);
  EXPECT_EQ(w->N_arg_txt->Caption(), "Элемент №3");
  EXPECT_EQ(w->PictureButton->Caption(), "Сохранить в файл Field3.bmp");
  TypeInto(w->N_vect, "4", w->DG_ARG);
  TypeInto(w->Av_vf, "30", w->DG_ARG);
  Click(w->Save_arg);
  EXPECT_EQ(state_.FieldsWorldOpen, 0);
  // Kept before the window is opened again, because the second save writes the same file.
  const std::string first = Bytes(file);
  ASSERT_EQ(first.size(), 102400u);

  auto* again = Open<TFields_World>(ChildWindowId::FieldsWorld);
  EXPECT_EQ(again->Elements().Elements[0].ApplVector, 3);
  EXPECT_EQ(again->Elements().Elements[0].DirVector, 2);
  EXPECT_EQ(again->Elements().Elements[2].ApplVector, 4);
  // The angle is stored in the program's own unit; the factor turns it back into the model's unit,
  // in which 30 was typed.
  EXPECT_NEAR(again->Elements().Elements[2].AngleA * AngleUnitFactor(M().Units), 30, 1e-9);
  EXPECT_EQ(again->N_vect->Text(), "3");
  Click(again->Save_arg);
  const std::string second = Bytes(file);
  ASSERT_EQ(second.size(), 102400u);
  // Compares the last 48 bytes of each 512-byte record (464 + 48 = 512); for record 2 these are
  // bytes 1488 to 1535 of the file. The bytes before them are not compared.
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(first.substr(512 * i + 464, 48), second.substr(512 * i + 464, 48)) << "record " << i;
  // Every element's series file is there, blank over the positions of the cycle.
  EXPECT_EQ(fs::file_size(doc_->PathOf("199.fw")), 12u * kPositions);
}

TEST_F(ElementWindowTest, ElementCountIsCutTo200AndANegativeCountIsRefused) {
  // N_FORCE counts elements in this window, so the model's own force count must come through
  // unchanged.
  const int forces = M().Loads.ForceCount;
  auto* w = Open<TFields_World>(ChildWindowId::FieldsWorld);
  TypeInto(w->N_FORCE, "250", w->DG_ARG);
  EXPECT_EQ(w->N_FORCE->Text(), "200");
  EXPECT_EQ(w->ElementCount(), 200);
  // With two elements the second step has nowhere to go: the index stays at 1 and does not wrap to
  // 0.
  TypeInto(w->N_FORCE, "2", w->DG_ARG);
  Click(w->increase_tek);
  Click(w->increase_tek);
  EXPECT_EQ(w->CurrentItem(), 1);
  TypeInto(w->N_FORCE, "-3", w->DG_ARG);
  EXPECT_EQ(w->ElementCount(), 2);
  EXPECT_EQ(w->N_FORCE->Text(), "2");
  // The one message belongs to -3; cutting 250 to 200 raised none.
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(M().Loads.ForceCount, forces);
}

TEST_F(ElementWindowTest, ElementFileThatCannotBeWrittenIsReportedAndTheWindowStays) {
  // A folder in the place of the element file: it can be neither read nor replaced.
  const fs::path file = doc_->PathOf("four_bar.f_w");
  fs::remove(file);
  fs::create_directory(file);
  auto* w = Open<TFields_World>(ChildWindowId::FieldsWorld);
  // The failed read is reported on opening, before anything is clicked; saving then adds the
  // second message.
  ASSERT_EQ(host_.messages.size(), 1u);
  Click(w->Save_arg);
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_NE(host_.messages[1].find("four_bar.f_w"), std::string::npos) << host_.messages[1];
  EXPECT_EQ(state_.FieldsWorldOpen, 1);
  EXPECT_TRUE(IsOpen(w));
}

// ---- the main window ----------------------------------------------------------------------------

TEST_F(ElementWindowTest, CommandsStaySwitchedOffInTheMainWindow) {
  frame_.reset();
  TVELT_main main;
  main.show();
  main.RefreshCommands();
  for (const char* name : {"Vvod_ypr", "Vvod_dempf", "Vvod_elements"}) {
    EXPECT_FALSE(main.Item(name)->Enabled()) << name;
    EXPECT_FALSE(main.Item(name)->Visible()) << name;
  }
  // The windows are registered all the same, which is why the other tests can open them by id with
  // the menu items off.
  EXPECT_NE(FindWindowFactory(ChildWindowId::ModulusOfElasticity), nullptr);
  EXPECT_NE(FindWindowFactory(ChildWindowId::ModulusOfDamping), nullptr);
  EXPECT_NE(FindWindowFactory(ChildWindowId::FieldsWorld), nullptr);
}

// ---- how they look ------------------------------------------------------------------------------

// The three windows in both interface languages, kept as pictures in the suite's build folder
// (element_windows/<class>_<ru|en>.png) for a look: every text whole in its control.
TEST_F(ElementWindowTest, WindowsShowTheirTextsWholeInBothLanguages) {
  SetTable(doc_->ElasticityTables[1], kElasticityRecordCount,
           {{0, 0.05, 1000, 10}, {250, 0.2, 1500, 12}, {499, 0.3, 900, 4}});
  SetTable(doc_->DampingTables[1], kPositions, {{0, 0.1, 5, 0}, {18, 0.1, 8, 0}, {kPositions - 1, 0.1, 5, 0}});
  const fs::path shots = fs::path(VELT_TEST_OUTPUT_DIR) / "element_windows";
  fs::create_directories(shots);
  for (int language : {0, 1}) {
    // Set before the windows are opened, so that they are built in this language.
    state_.LangEnglish = language;
    const std::string suffix = language ? "_en.png" : "_ru.png";
    std::vector<QWidget*> windows = {Open<TModulus_of_elasticity>(ChildWindowId::ModulusOfElasticity),
                                     Open<TModulus_of_damping>(ChildWindowId::ModulusOfDamping),
                                     Open<TFields_World>(ChildWindowId::FieldsWorld)};
    for (QWidget* w : windows) {
      auto* form = dynamic_cast<MdiChildForm*>(w);
      ASSERT_NE(form, nullptr);
      // All three are open at once, so each is brought to the front before it is measured and
      // pictured.
      form->SubWindow()->raise();
      ProcessPendingEvents();
      ExpectTextsFit(w);
      EXPECT_TRUE(form->SubWindow()->grab().save(
          QString::fromStdString((shots / (w->objectName().toStdString() + suffix)).string())));
      form->Close();
      // Lets the close take effect before the next round opens the same windows in the other
      // language.
      ProcessPendingEvents();
    }
  }
}
