// The forces window driven through its controls: the force count, the vector numbers, the
// panel fields, stepping between forces and the spring that gives a force its law.
#include <QCheckBox>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "input/windows/force_mod.h"
#include "model/pi.h"
#include "model/units.h"
#include "plan/windows/register_plan_windows.h"
#include "shell/windows/run_order.h"
#include "tests/support/model_state.h"
#include "texts/program_text.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

class ForceWindowTest : public InputWindowTest {
 protected:
  TForce_Mod* OpenForces() { return Open<TForce_Mod>(ChildWindowId::ForceMod); }
  MODEL& M() { return doc_->Model; }
  // A refusal shows one message box; the script answers it.
  void ExpectRefusal(const std::string& part) {
    ASSERT_FALSE(DialogScript::Asked().empty());
    EXPECT_NE(DialogScript::Asked().back().text.find(part), std::string::npos) << DialogScript::Asked().back().text;
  }
};

TEST_F(ForceWindowTest, CountIsCutToFourAndANegativeCountIsRefused) {
  auto* w = OpenForces();
  ExpectTextsFit(w);
  EXPECT_EQ(w->objectName(), "TForce_Mod");
  TypeInto(w->N_FORCE, "6", w->DG_ARG);
  EXPECT_EQ(M().Loads.ForceCount, 4);
  EXPECT_EQ(w->N_FORCE->Text(), "4");

  DialogScript::Push(DialogAnswer::Ok());
  TypeInto(w->N_FORCE, "-1", w->DG_ARG);
  EXPECT_EQ(M().Loads.ForceCount, 4);
  ExpectRefusal("-1");
}

TEST_F(ForceWindowTest, FewerForcesMakeTheLastOneInUseCurrent) {
  M().Loads.ForceCount = 2;
  auto* w = OpenForces();
  Click(w->increase_tek);
  EXPECT_EQ(w->CurrentItem(), 1);
  EXPECT_EQ(w->PictureButton->text().toStdString(), LangText(state_.LangEnglish, 2115) + " Force2.bmp");
  TypeInto(w->N_FORCE, "1", w->DG_ARG);
  EXPECT_EQ(M().Loads.ForceCount, 1);
  EXPECT_EQ(w->CurrentItem(), 0);
  // At the last force in use "next" only writes the grid.
  Click(w->increase_tek);
  EXPECT_EQ(w->CurrentItem(), 0);
}

TEST_F(ForceWindowTest, VectorNumbersOutsideTheTableAreRefused) {
  struct Case {
    const char* typed;
    bool stored;
    int value;
  };
  const Case cases[] = {{"7", true, 7}, {"500", true, 500}, {"501", false, 0}, {"-3", false, 0}, {"1e9", false, 0}};
  M().Loads.ForceCount = 1;
  auto* w = OpenForces();
  for (Edit* edit : {w->N_vect, w->N_v_vf}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(edit->objectName().toStdString()) + " " + c.typed);
      Force_1& f = M().Loads.Forces[0];
      f.ApplVector = 0;
      f.DirVector = 0;
      if (!c.stored) DialogScript::Push(DialogAnswer::Ok());
      TypeInto(edit, c.typed, w->DG_ARG);
      const int stored = edit == w->N_vect ? f.ApplVector : f.DirVector;
      EXPECT_EQ(stored, c.value);
      if (!c.stored) ExpectRefusal(c.typed);
      // A refused number is kept out of the save too: the close is refused with it.
      if (!c.stored) TypeInto(edit, "0", w->DG_ARG);
    }
  }
}

TEST_F(ForceWindowTest, PanelFieldsAreStoredInSiUnits) {
  M().Loads.ForceCount = 1;
  M().Units.AngleUnit = 0;   // degrees
  M().Units.LengthUnit = 0;  // the first length unit of the table
  auto* w = OpenForces();
  const double lf = LengthUnitFactor(M().Units);
  TypeInto(w->Av_vf, "90", w->DG_ARG);
  TypeInto(w->dr0, std::to_string(0.25 * lf), w->DG_ARG);
  TypeInto(w->dr1, "-45", w->DG_ARG);
  const Force_1& f = M().Loads.Forces[0];
  EXPECT_NEAR(f.AngleA, kPi / 2, 1e-12);
  EXPECT_NEAR(f.PointR, 0.25, 1e-9);
  EXPECT_NEAR(f.PointA, -kPi / 4, 1e-12);
}

// Leaving a field without typing in it keeps the value it shows rounded: an angle of 0.3 rad
// shown as "17.19" degrees and a distance of 0.1234567 m shown as "0.123" stay as they were.
TEST_F(ForceWindowTest, FieldsLeftWithoutTypingKeepTheirValues) {
  M().Loads.ForceCount = 1;
  M().Units.AngleUnit = 0;
  M().Units.AngleDigits = 2;
  M().Units.LengthUnit = 2;
  M().Units.LengthDigits = 3;
  Force_1& f = M().Loads.Forces[0];
  f.AngleA = 0.3;
  f.PointR = 0.1234567;
  auto* w = OpenForces();
  EXPECT_EQ(w->Av_vf->Text(), "17.19");
  for (Edit* e : {w->Av_vf, w->Bv_vf, w->dr0, w->dr1, w->dr2}) {
    e->setFocus();
    ProcessPendingEvents();
    w->DG_ARG->setFocus();
    ProcessPendingEvents();
  }
  EXPECT_EQ(double(f.AngleA), 0.3);
  EXPECT_EQ(double(f.PointR), 0.1234567);
  TypeInto(w->Av_vf, "17.19", w->DG_ARG);  // typed, though the same text: read
  EXPECT_NEAR(double(f.AngleA), 17.19 * kPi / 180, 1e-12);
}

// The spring on the slider's distance of the example crank-slider: the force is
// k (r - L0), stretched positive and compressed negative, at every position of the cycle.
TEST_F(ForceWindowTest, SpringGivesTheForceWithItsSignAtEveryPosition) {
  const fs::path copy = temp_.path() / "crank_slider";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", copy, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, copy.string(), &error)) << error;
  state_.LangEnglish = 0;
  M().Loads.ForceCount = 1;
  auto* w = OpenForces();
  TypeInto(w->N_v_vf, "4", w->DG_ARG);
  Click(w->CheckBox1);
  ASSERT_TRUE(w->Edit1->isEnabled());
  TypeInto(w->Edit1, "2", w->DG_ARG);
  TypeInto(w->Edit2, std::to_string(0.35 * LengthUnitFactor(M().Units)), w->DG_ARG);
  Click(w->Btn_Spr);
  EXPECT_TRUE(host_.messages.empty()) << host_.messages.front();

  const int n = M().PositionCount;
  ASSERT_EQ(n, 37);
  const auto keys = Keys(M().Loads.Forces[0], n);
  ASSERT_EQ(static_cast<int>(keys.size()), n);  // every position is a key position
  int stretched = 0, compressed = 0;
  for (int p = 0; p < n; ++p) {
    // The slider's distance from the crank pivot: crank 0.1 at 10 p degrees, rod 0.35, offset 0.02.
    double angle = 0;
    {
      ArgKeySeries crank(doc_->Series(), M().Args[0]);
      int32_t flag = 0;
      ASSERT_TRUE(crank.Read(p, flag, angle));
    }
    const double x = 0.1 * std::cos(angle) + std::sqrt(0.35 * 0.35 - std::pow(0.02 - 0.1 * std::sin(angle), 2));
    EXPECT_NEAR(keys[p].value, 2.0 * (x - 0.35) * 1000.0, 1e-6) << "position " << p;
    (x > 0.35 ? stretched : compressed)++;
  }
  EXPECT_GT(stretched, 0);
  EXPECT_GT(compressed, 0);
  const Spring& s = doc_->Springs[0];
  EXPECT_EQ(s.On, 1);
  EXPECT_EQ(s.SpringVector, 4);
  EXPECT_EQ(s.Stiffness, 2.0);
}

// The spring's force is computed over the whole cycle from the model stepped on to position 5
// (numerical rates): the model stays at that position with the solution it held, byte for byte.
TEST_F(ForceWindowTest, SpringLeavesTheModelSolvedAtItsPosition) {
  const fs::path copy = temp_.path() / "crank_slider";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", copy, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, copy.string(), &error)) << error;
  state_.LangEnglish = 0;
  M().DerivMethod = 0;
  M().Loads.ForceCount = 1;
  SolveContext run(*doc_);
  for (int k = 0; k <= 5; ++k) {
    M().CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(run, M(), doc_->VectorTable()));
  }
  const std::vector<Vector> solved(doc_->VectorTable(), doc_->VectorTable() + kVectorTableSize);
  auto* w = OpenForces();
  TypeInto(w->N_v_vf, "4", w->DG_ARG);
  Click(w->CheckBox1);
  TypeInto(w->Edit1, "2", w->DG_ARG);
  TypeInto(w->Edit2, std::to_string(0.35 * LengthUnitFactor(M().Units)), w->DG_ARG);
  Click(w->Btn_Spr);
  EXPECT_TRUE(host_.messages.empty()) << host_.messages.front();
  EXPECT_EQ(M().CurrentPosition, 5);
  EXPECT_EQ(std::memcmp(doc_->VectorTable(), solved.data(), kVectorTableBytes), 0);
}

TEST_F(ForceWindowTest, SpringOffChangesNothing) {
  M().Loads.ForceCount = 1;
  auto* w = OpenForces();
  const int n = M().PositionCount;
  const auto before = Keys(M().Loads.Forces[0], n);
  ASSERT_FALSE(w->CheckBox1->Checked());
  EXPECT_FALSE(w->Edit1->isEnabled());
  Click(w->Btn_Spr);
  const auto after = Keys(M().Loads.Forces[0], n);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].value, after[i].value);
}

// The loads plan reads the force's values while it draws; the forces window writes through
// the file it holds open all the same, and the value reaches the disk.
TEST_F(ForceWindowTest, EditsReachTheSeriesFileWhileTheLoadsPlanDraws) {
  const fs::path copy = temp_.path() / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc_, copy.string(), &error)) << error;
  state_.LangEnglish = 0;
  M().Loads.ForceCount = 1;
  doc_->Config.CfgShowForces = 1;
  RegisterPlanWindows();
  auto* w = OpenForces();
  TypeInto(w->N_vect, "3", w->DG_ARG);
  TypeInto(w->dr0, "0", w->DG_ARG);
  MdiChildForm* plan = Open<MdiChildForm>(ChildWindowId::ModPlanReak);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->objectName(), "TMod_Plan_Reak");
  auto* drawer = dynamic_cast<RunPanelDrawer*>(plan);
  ASSERT_NE(drawer, nullptr);
  // A playback: the run window solves each position and the plan draws it with its loads.
  for (int k = 0; k < 5; ++k) {
    M().CurrentPosition = k;
    drawer->RunPanelDraw(1);
  }
  M().CurrentPosition = 0;
  TypeIntoCell(w->DG_ARG, 1, 1, "123");
  Click(w->Button_ReView);
  // Read back from the disk, past every handle of the program.
  const fs::path file =
      doc_->PathOf(SeriesPathFromField(M().Loads.Forces[0].FileName, sizeof M().Loads.Forces[0].FileName));
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good()) << file;
  char record[12];
  in.read(record, sizeof record);
  ASSERT_TRUE(in.good());
  double value = 0;
  std::memcpy(&value, record + 4, sizeof value);
  EXPECT_EQ(value, 123.0);
  plan->Close();
}

// "Отменить" undoes nothing: the count, the fields and the laws of every force the window
// stepped through and the springs stay as they were written.
TEST_F(ForceWindowTest, CancelKeepsTheForcesAndSpringsAsWritten) {
  M().Loads.ForceCount = 1;
  Force_1& f0 = M().Loads.Forces[0];
  f0.ApplVector = 2;
  f0.DirVector = 1;
  f0.AngleA = 0.5;
  f0.PointR = 0.01;
  const int n = M().PositionCount;
  SetKeys(f0, n, {{0, 10}, {36, 20}});
  SetKeys(M().Loads.Forces[1], n, {{0, 7}, {36, 7}});
  doc_->Springs[1].Stiffness = 3;
  doc_->Springs[1].On = 0;
  const auto keys0 = Keys(f0, n), keys1 = Keys(M().Loads.Forces[1], n);

  auto* w = OpenForces();
  TypeIntoCell(w->DG_ARG, 1, 1, "55");
  Click(w->Button_ReView);
  TypeInto(w->N_vect, "3", w->DG_ARG);
  TypeInto(w->Av_vf, "12", w->DG_ARG);
  TypeInto(w->dr0, "40", w->DG_ARG);
  TypeInto(w->N_FORCE, "2", w->DG_ARG);
  Click(w->increase_tek);
  ASSERT_EQ(w->CurrentItem(), 1);
  TypeIntoCell(w->DG_ARG, 1, 2, "-8");
  Click(w->CheckBox1);
  TypeInto(w->Edit1, "9", w->DG_ARG);
  Click(w->Button_ReView);
  // What was typed did reach the model and the files before the cancel.
  ASSERT_EQ(M().Loads.ForceCount, 2);
  ASSERT_EQ(f0.ApplVector, 3);
  ASSERT_NE(Keys(f0, n), keys0);
  ASSERT_NE(Keys(M().Loads.Forces[1], n), keys1);
  ASSERT_EQ(doc_->Springs[1].On, 1);

  const auto written0 = Keys(f0, n), written1 = Keys(M().Loads.Forces[1], n);

  Click(w->Esc_arg);
  EXPECT_EQ(state_.ForceModOpen, 0);
  EXPECT_EQ(frame_->findChild<TForce_Mod*>(), nullptr);
  EXPECT_EQ(M().Loads.ForceCount, 2);
  EXPECT_EQ(f0.ApplVector, 3);
  EXPECT_EQ(Keys(f0, n), written0);
  EXPECT_EQ(Keys(M().Loads.Forces[1], n), written1);
  EXPECT_EQ(doc_->Springs[1].On, 1);
}

// The CSV import into the current force: the file's two columns go into the grid's rows, which
// are written as the law in the force unit (grid rows past the file's stay); a row that is
// not a number is refused with a message and nothing is written; rows past the cycle and
// repeated positions are left out.
TEST_F(ForceWindowTest, CsvImportWritesTheGridOrIsRefusedWhole) {
  M().Loads.ForceCount = 2;
  const int n = M().PositionCount;
  ASSERT_EQ(n, 37);
  const double unit = ForceUnitFactor(M().Units);
  auto* w = OpenForces();
  Click(w->increase_tek);  // the import goes into the force shown
  Force_1& f = M().Loads.Forces[1];
  Click(w->Button_ReView);
  SetKeys(f, n, {{0, 1}, {36, 1}});
  const auto before = Keys(f, n);

  struct Case {
    const char* name;
    std::string file;
    std::vector<velt_test::Key> want;  // display values; empty: the law unchanged
    bool refused;
  };
  std::string many = "pos;F\n";
  for (int p = 0; p < 40; ++p) many += std::to_string(p) + ";" + std::to_string(p * 2) + "\n";
  std::vector<velt_test::Key> all;
  for (int p = 0; p < n; ++p) all.push_back({p, 2.0 * p});
  const Case cases[] = {
      {"good", "pos;F\n0;100\n18;250,5\n36;100\n", {{0, 100}, {18, 250.5}, {36, 100}}, false},
      {"one data row: the grid's second row stays", "pos;F\n10;4\n", {{10, 4}, {36, 1}}, false},
      {"rows past the cycle", many, all, false},
      {"a repeated position keeps the first", "pos;F\n0;5\n0;6\n36;7\n", {{0, 5}, {36, 7}}, false},
      {"a value that is not a number", "pos;F\n0;100\n18;abc\n36;100\n", {}, true},
      {"no data rows", "pos;F\n", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetKeys(f, n, before);
    w->ArgToGrid();
    if (c.refused) DialogScript::Push(DialogAnswer::Ok());
    ImportCsv(w, c.file);
    const auto got = Keys(f, n);
    if (c.want.empty()) {
      EXPECT_EQ(got, before);
    } else {
      ASSERT_EQ(got.size(), c.want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].position, c.want[i].position);
        EXPECT_NEAR(got[i].value, c.want[i].value / unit, 1e-12);
      }
    }
    if (c.refused) {
      // What the number reader says of a cell without a digit in it: it quotes the cell.
      ExpectRefusal(LangText(0, ProgramMessage::NotANumber, {"abc"}));
      // The rows stay in the grid to be mended; the force shown is the one imported into.
      EXPECT_EQ(w->CurrentItem(), 1);
      TypeIntoCell(w->DG_ARG, 1, 2, "3");
      EXPECT_EQ(Keys(f, n).size(), 3u);
    }
    EXPECT_EQ(Keys(M().Loads.Forces[0], n).size(), 2u) << "the other force is left alone";
  }
}
