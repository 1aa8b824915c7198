// The moments, masses and points windows driven through their controls.
#include <QAbstractButton>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "input/windows/force_mod.h"
#include "input/windows/massa.h"
#include "input/windows/moments_mod.h"
#include "input/windows/points_mod.h"
#include "model/file_set.h"
#include "model/pi.h"
#include "model/tracks.h"
#include "model/units.h"
#include "platform/input_controls.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"
#include "texts/program_text.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

class LoadsWindowsTest : public InputWindowTest {
 protected:
  MODEL& M() { return doc_->Model; }
  void OpenExample(const std::string& name) {
    const fs::path copy = temp_.path() / name;
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / name, copy, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, copy.string(), &error)) << error;
    state_.LangEnglish = 0;
  }
};

// Each window in both languages, with a force, a moment, a mass and a point to show: every
// text whole and uncovered, and the grids' columns in view, also with a value cell current.
TEST_F(LoadsWindowsTest, TextsFitAndColumnsShowInBothLanguages) {
  OpenExample("four_bar");
  M().Loads.ForceCount = 1;
  M().Loads.MomentCount = 1;
  doc_->Config.CfgPointCount = 1;
  doc_->Points[0].Vector = 2;
  struct Case {
    ChildWindowId id;
    const char* className;
  };
  const Case windows[] = {{ChildWindowId::ForceMod, "TForce_Mod"},
                          {ChildWindowId::MomentsMod, "TMoments_Mod"},
                          {ChildWindowId::Massa, "TMassa"},
                          {ChildWindowId::PointsMod, "TPoints_Mod"}};
  for (int language : {0, 1}) {
    for (const Case& c : windows) {
      SCOPED_TRACE(std::string(c.className) + (language ? " en" : " ru"));
      state_.LangEnglish = language;
      auto* w = Open<MdiChildForm>(c.id);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->objectName().toStdString(), c.className);
      if (auto* table = dynamic_cast<ValueTableWindow*>(w)) {
        table->DG_ARG->setFocus();
        table->DG_ARG->SetCurrentCell(1, 1);
        ProcessPendingEvents();
      }
      ExpectTextsFit(w);
      ExpectTextsUncovered(w);
      ExpectColumnsInView(w);
      w->Close();
      ProcessPendingEvents();
    }
  }
}

// ---- moments ----

TEST_F(LoadsWindowsTest, MomentCountZeroDisablesTheGroupAndNegativeCountsAreRefused) {
  M().Loads.MomentCount = 3;
  auto* w = Open<TMoments_Mod>(ChildWindowId::MomentsMod);
  ExpectTextsFit(w);
  Click(w->increase_tek);
  Click(w->increase_tek);
  EXPECT_EQ(w->CurrentItem(), 2);
  TypeInto(w->N_MOMENT, "2", w->DG_ARG);
  EXPECT_EQ(w->CurrentItem(), 1);

  DialogScript::Push(DialogAnswer::Ok());
  TypeInto(w->N_MOMENT, "-1", w->DG_ARG);
  EXPECT_EQ(M().Loads.MomentCount, 2);
  EXPECT_NE(DialogScript::Asked().back().text.find("-1"), std::string::npos);

  TypeInto(w->N_MOMENT, "0", w->Button_ReView);
  EXPECT_EQ(M().Loads.MomentCount, 0);
  EXPECT_FALSE(w->N_arg_txt->isEnabled());
  EXPECT_FALSE(w->DG_ARG->isEnabled());
}

TEST_F(LoadsWindowsTest, MomentPlaneAndVectorAreStoredOnlyWhenValid) {
  M().Loads.MomentCount = 1;
  auto* w = Open<TMoments_Mod>(ChildWindowId::MomentsMod);
  // " ZY" chosen with the keyboard.
  w->Tip_arg->setFocus();
  QTest::keyClick(w->Tip_arg, Qt::Key_Down);
  ProcessPendingEvents();
  ASSERT_EQ(w->Tip_arg->ItemIndex(), 1);
  Click(w->Button_ReView);
  EXPECT_EQ(M().Loads.Moments[0].Plane, 1);

  TypeInto(w->N_vect, "12", w->DG_ARG);
  EXPECT_EQ(M().Loads.Moments[0].ApplVector, 12);
  DialogScript::Push(DialogAnswer::Ok());
  TypeInto(w->N_vect, "777", w->DG_ARG);
  EXPECT_EQ(M().Loads.Moments[0].ApplVector, 12);
  TypeInto(w->N_vect, "12", w->DG_ARG);
}

// "Отменить" after a count, a vector, a plane, a typed value and an import into the second
// moment undoes nothing: the model and both laws keep what was written.
TEST_F(LoadsWindowsTest, MomentCancelKeepsCountFieldsAndLaws) {
  M().Loads.MomentCount = 1;
  M().Loads.Moments[0].ApplVector = 4;
  M().Loads.Moments[0].Plane = 0;
  const int n = M().PositionCount;
  SetKeys(M().Loads.Moments[0], n, {{0, 2}, {18, 3}, {36, 2}});
  SetKeys(M().Loads.Moments[1], n, {{0, 1}, {36, 1}});
  const auto keys0 = Keys(M().Loads.Moments[0], n), keys1 = Keys(M().Loads.Moments[1], n);
  auto* w = Open<TMoments_Mod>(ChildWindowId::MomentsMod);
  TypeIntoCell(w->DG_ARG, 1, 2, "30");
  TypeInto(w->N_vect, "2", w->DG_ARG);
  w->Tip_arg->setFocus();
  QTest::keyClick(w->Tip_arg, Qt::Key_Down);
  Click(w->Button_ReView);
  ASSERT_EQ(M().Loads.Moments[0].Plane, 1);
  TypeInto(w->N_MOMENT, "2", w->DG_ARG);
  Click(w->increase_tek);
  ASSERT_EQ(w->CurrentItem(), 1);
  ImportCsv(w, "pos;M\n0;9\n36;9\n");
  ASSERT_EQ(Keys(M().Loads.Moments[1], n).front().value, 9 / MomentUnitFactor(M().Units));
  ASSERT_NE(Keys(M().Loads.Moments[0], n), keys0);

  const auto written0 = Keys(M().Loads.Moments[0], n), written1 = Keys(M().Loads.Moments[1], n);

  Click(w->Esc_arg);
  EXPECT_EQ(state_.MomentsModOpen, 0);
  EXPECT_EQ(M().Loads.MomentCount, 2);
  EXPECT_EQ(M().Loads.Moments[0].ApplVector, 2);
  EXPECT_EQ(M().Loads.Moments[0].Plane, 1);
  EXPECT_EQ(Keys(M().Loads.Moments[0], n), written0);
  EXPECT_EQ(Keys(M().Loads.Moments[1], n), written1);
  EXPECT_EQ(Keys(M().Loads.Moments[1], n).front().value, 9 / MomentUnitFactor(M().Units));
}

// The import of a moment's law: each chosen column goes into the same column of the grid
// (column 1 the positions, column 2 the values, any other column nowhere), in the file's rows;
// the grid's other rows and columns keep their texts; the values are in the moment unit. A file
// with a bad number or without data rows leaves the law as it was.
TEST_F(LoadsWindowsTest, MomentCsvImport) {
  M().Loads.MomentCount = 1;
  const int n = M().PositionCount;
  const double unit = MomentUnitFactor(M().Units);
  Arg& law = M().Loads.Moments[0];
  const std::vector<velt_test::Key> start = {{0, 1}, {18, 2}, {36, 1}};
  struct Case {
    const char* name;
    std::string file, first, second;
    std::vector<velt_test::Key> want;  // display values; empty: the law unchanged
  };
  const Case cases[] = {
      {"both columns", "pos;M\n0;4\n18;-1,25\n36;4\n", "1", "2", {{0, 4}, {18, -1.25}, {36, 4}}},
      {"fewer rows than the grid", "pos;M\n0;4\n", "1", "2", {{0, 4}, {18, 2}, {36, 1}}},
      {"columns 2 and 3: the values only", "a;M;x\n9;5;0\n9;6;0\n9;7;0\n", "2", "3", {{0, 5}, {18, 6}, {36, 7}}},
      {"a column the file lacks copies nothing", "pos;M\n3;4\n30;4\n", "1", "5", {{3, 1}, {30, 2}, {36, 1}}},
      {"lines without a ';' inside are no rows", "pos;M\n0;4\n12;\n12\n18;5\n", "1", "2", {{0, 4}, {18, 5}, {36, 1}}},
      {"no data rows", "pos;M\n", "1", "2", {}},
  };
  auto* w = Open<TMoments_Mod>(ChildWindowId::MomentsMod);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetKeys(law, n, start);
    w->ArgToGrid();
    const auto before = Keys(law, n);
    ImportCsv(w, c.file, c.first, c.second);
    const auto got = Keys(law, n);
    if (c.want.empty()) {
      EXPECT_EQ(got, before);
      continue;
    }
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].position, c.want[i].position);
      EXPECT_NEAR(got[i].value, c.want[i].value / unit, 1e-12);
    }
  }

  // A value that is not a number: refused with a message, the law unchanged.
  SetKeys(law, n, start);
  w->ArgToGrid();
  const auto before = Keys(law, n);
  DialogScript::Push(DialogAnswer::Ok());
  ImportCsv(w, "pos;M\n0;zz\n36;2\n");
  EXPECT_EQ(Keys(law, n), before);
  ASSERT_FALSE(DialogScript::Asked().empty());
}

// ---- masses ----

TEST_F(LoadsWindowsTest, MassAndInertiaOfARodConvertBothWays) {
  OpenExample("four_bar");
  M().Units.MassUnit = 1;     // kg
  M().Units.InertiaUnit = 2;  // kg m^2
  M().Units.LengthUnit = 2;
  auto* w = Open<TMassa>(ChildWindowId::Massa);
  ExpectTextsFit(w);
  ASSERT_EQ(w->CurrentVector(), 1);
  Vector& v = doc_->VectorTable()[1];
  v.Value[0] = 0.2;
  TypeInto(w->Edit1, "2", w->Edit2);
  Click(w->Button3);  // m -> Js
  Mass mass = v.MassProps;
  EXPECT_NEAR(double(mass.Inertia[2]), 0.02, 1e-12);
  EXPECT_NEAR(double(mass.Radius[0]), 0.1, 1e-12);
  EXPECT_EQ(double(mass.Angle1[0]), 0.0);

  TypeInto(w->Edit1, "0", w->Edit2);
  Click(w->Button4);  // Js -> m
  mass = v.MassProps;
  EXPECT_NEAR(double(mass.Masses[0]), 2.0, 1e-9);

  // A vector of no length has no such rod: refused, nothing stored.
  v.Value[0] = 0.0;
  TypeInto(w->Edit1, "5", w->Edit2);
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Button4);
  mass = v.MassProps;
  EXPECT_TRUE(std::isfinite(double(mass.Masses[0])));
  EXPECT_EQ(double(mass.Masses[0]), 5.0);  // what the panel held, taken before the refusal
  EXPECT_NEAR(double(mass.Radius[0]), 0.1, 1e-12);
  EXPECT_FALSE(DialogScript::Asked().empty());
}

// The panel shows each value rounded to the display precision of its unit; a value nobody
// typed over is kept as it is, whatever the panel shows of it (1.5 kg reads "0.00" in tonnes
// with two digits), and a value typed is read in the units shown.
TEST_F(LoadsWindowsTest, MassesNobodyTypedOverKeepTheirValues) {
  OpenExample("four_bar");
  M().Units.MassUnit = 2;  // t, two digits
  M().Units.MassDigits = 2;
  M().Units.InertiaUnit = 2;  // kg m^2, four digits
  M().Units.InertiaDigits = 4;
  M().Units.AngleUnit = 0;  // degrees, two digits
  M().Units.AngleDigits = 2;
  Vector& v = doc_->VectorTable()[1];
  v.MassProps.Masses[0] = 1.5;
  v.MassProps.Inertia[2] = 0.00123456;
  v.MassProps.Radius[0] = 0.05;
  v.MassProps.Angle1[0] = 0.3;
  const Mass before = v.MassProps;
  auto* w = Open<TMassa>(ChildWindowId::Massa);
  ASSERT_EQ(w->CurrentVector(), 1);
  EXPECT_EQ(w->Edit1->Text(), "0.00");
  Click(w->Save_arg);
  EXPECT_EQ(std::memcmp(&v.MassProps, &before, sizeof before), 0) << "saved untouched";

  w = Open<TMassa>(ChildWindowId::Massa);
  TypeInto(w->Edit1, "0.25", w->Edit2);  // typed in tonnes
  Click(w->Save_arg);
  EXPECT_EQ(double(v.MassProps.Masses[0]), 250.0);
  EXPECT_EQ(double(v.MassProps.Inertia[2]), 0.00123456);
  EXPECT_EQ(double(v.MassProps.Angle1[0]), 0.3);
}

TEST_F(LoadsWindowsTest, CentreCountStaysOneOrTwo) {
  OpenExample("four_bar");
  auto* w = Open<TMassa>(ChildWindowId::Massa);
  for (const auto& [typed, shown] : {std::pair{"0", "1"}, std::pair{"5", "2"}, std::pair{"1", "1"}}) {
    TypeInto(w->Edit10, typed, w->Edit1);
    EXPECT_EQ(w->Edit10->Text(), shown) << typed;
  }
  Click(w->Button1);  // one centre: no second
  EXPECT_EQ(w->CurrentCentre(), 0);
  TypeInto(w->Edit10, "2", w->Edit1);
  Click(w->Button1);
  EXPECT_EQ(w->CurrentCentre(), 1);
  // Planar: only Jz is shown.
  EXPECT_FALSE(w->Edit4->isVisible());
  EXPECT_TRUE(w->Edit6->isVisible());
}

// ---- points ----

// A point on the crank of the example four-bar (0.1 m), offset 0.1 m on along the crank from
// its end, turns about the crank's fixed start: every row lies 0.2 m from it, and the polar
// table shows r = 0.2 m with its angle.
TEST_F(LoadsWindowsTest, PointOnTheCrankKeepsItsDistanceFromTheStart) {
  OpenExample("four_bar");
  M().Units.LengthUnit = 2;
  doc_->Config.CfgPointCount = 1;
  auto* w = Open<TPoints_Mod>(ChildWindowId::PointsMod);
  ExpectTextsFit(w);
  TypeInto(w->N_vect, "1", w->dr0);
  TypeInto(w->dr0, "0.1", w->dr1);
  TypeInto(w->dr1, "0", w->dr2);
  Click(w->Button_ReView);
  const int n = M().PositionCount;
  ASSERT_EQ(static_cast<int>(w->Rows().size()), n);
  EXPECT_EQ(w->DG_ARG->ColCount(), 3);
  double minX = 1, maxX = -1;
  for (const PointTableRow& row : w->Rows()) {
    ASSERT_TRUE(row.computed);
    EXPECT_NEAR(std::hypot(row.shown[0], row.shown[1]), 0.2, 1e-9);
    minX = std::min(minX, row.shown[0]);
    maxX = std::max(maxX, row.shown[0]);
  }
  EXPECT_NEAR(maxX - minX, 0.4, 1e-3);  // a whole turn

  // Polar: r and alpha; the track file still holds the Cartesian coordinates.
  w->RadioGroup1->Item(1)->click();
  ProcessPendingEvents();
  EXPECT_EQ(w->DG_ARG->ColCount(), 3);
  for (const PointTableRow& row : w->Rows()) EXPECT_NEAR(row.shown[0], 0.2, 1e-9);
  Point_K& P = doc_->Points[0];
  ASSERT_TRUE(PointRecRead(doc_->Series(), P, 9));
  EXPECT_NEAR(std::hypot(double(P.Channels[0].CurY), double(P.Channels[1].CurY)), 0.2, 1e-9);
  EXPECT_NEAR(double(P.Channels[0].CurY), w->Rows()[9].absolute[0], 1e-12);
  PointRecOpen(doc_->Series(), P, SeriesClose);

  // The export: a header and one line per position, '.' decimals whatever the locale.
  const char* old = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
  Click(w->Button1);
  if (old) std::setlocale(LC_NUMERIC, "C");
  std::ifstream csv(doc_->PathOf("pt1.csv"));
  ASSERT_TRUE(csv.good());
  std::string line;
  std::getline(csv, line);
  EXPECT_NE(line.find("X"), std::string::npos);
  int lines = 0;
  while (std::getline(csv, line)) {
    if (line.empty() || line == "\r") continue;
    ++lines;
    EXPECT_EQ(line.find(','), std::string::npos) << line;
  }
  EXPECT_EQ(lines, n);

  // An export that cannot be written (a folder in the file's place) names the file and the
  // system's reason.
  csv.close();
  fs::remove(doc_->PathOf("pt1.csv"));
  fs::create_directory(doc_->PathOf("pt1.csv"));
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Button1);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  const int language = state_.LangEnglish;
  EXPECT_EQ(DialogScript::Asked()[0].text,
            LangText(language, ProgramMessage::TextFileNotWritten,
                     {doc_->PathOf("pt1.csv").string(), ": " + LangText(language, ProgramMessage::ReasonIsFolder)}));
  DialogScript::Reset();
  fs::remove(doc_->PathOf("pt1.csv"));
}

// The point's offset shown in the units of the moment the panel was filled: after the units
// change (the units window refreshes no open window), a refresh keeps the offset nobody typed
// over and shows it in the new units; one typed then is read in them.
TEST_F(LoadsWindowsTest, AnOffsetNobodyTypedOverOutlivesAChangeOfUnits) {
  OpenExample("four_bar");
  M().Units.LengthUnit = 2;  // m
  M().Units.AngleUnit = 0;   // degrees
  auto* w = Open<TPoints_Mod>(ChildWindowId::PointsMod);
  const Point_K& P = doc_->Points[0];
  const double d = P.Offset[0], a = P.Offset[1];
  ASSERT_EQ(d, 0.2);
  EXPECT_EQ(w->dr0->Text(), "0.200");
  EXPECT_EQ(w->dr1->Text(), "150.00");
  M().Units.LengthUnit = 0;  // mm
  M().Units.AngleUnit = 2;   // rad
  Click(w->Button_ReView);
  EXPECT_EQ(P.Offset[0], d);
  EXPECT_EQ(P.Offset[1], a);
  EXPECT_EQ(w->dr0->Text(), "200.000");
  EXPECT_EQ(w->dr1->Text(), "2.62");
  TypeInto(w->dr0, "150", w->dr1);
  Click(w->Button_ReView);
  EXPECT_EQ(P.Offset[0], 0.15);
  EXPECT_EQ(P.Offset[1], a);
}

// An export that stops at a track record it cannot read says so and leaves the file of the
// last whole export as it was, also when the next export starts; nothing is left beside it.
TEST_F(LoadsWindowsTest, PointsExportStoppedByAnUnreadableRecordLeavesTheOldFile) {
  OpenExample("four_bar");
  doc_->Config.CfgPointCount = 1;
  auto* w = Open<TPoints_Mod>(ChildWindowId::PointsMod);
  TypeInto(w->N_vect, "1", w->dr0);
  Click(w->Button_ReView);
  Click(w->Button1);
  const fs::path csv = doc_->PathOf("pt1.csv");
  const std::string old = velt_test::ReadFileText(csv);
  ASSERT_EQ(std::count(old.begin(), old.end(), '\n'), 1 + M().PositionCount);

  // The track keeps its first three records only.
  Point_K& P = doc_->Points[0];
  PointRecOpen(doc_->Series(), P, SeriesClose);
  fs::resize_file(doc_->PathOf(GetFixedText(P.FileName)), 3 * kTrackRecordSize);
  const std::string message = LangText(state_.LangEnglish, ProgramMessage::TextFileNotWritten, {csv.string(), ""});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Ok());
    Click(w->Button1);
    ASSERT_EQ(DialogScript::Asked().size(), 1u);
    EXPECT_EQ(DialogScript::Asked()[0].text, message);
    EXPECT_EQ(velt_test::ReadFileText(csv), old);
    EXPECT_FALSE(fs::exists(TemporaryName(csv)));
  }
  DialogScript::Reset();
}

// Each shipped example holds the point its points window opens on: the window reads its
// definition, shows its trajectory (a curve, not a dot) and reports no missing file; a point
// that was never defined (the second one here) is not reported as a missing file either.
TEST_F(LoadsWindowsTest, PointsWindowOnEachExampleReportsNoMissingFile) {
  const std::string notFound = LangText(state_.LangEnglish, 7);
  for (const char* name : {"four_bar", "crank_slider"}) {
    SCOPED_TRACE(name);
    OpenExample(name);
    host_.statuses.clear();
    auto* w = Open<TPoints_Mod>(ChildWindowId::PointsMod);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(host_.Showed(1, "0.ptt"));
    EXPECT_EQ(w->N_POINT->Text(), "1");
    EXPECT_EQ(w->N_vect->Text(), "2");
    std::set<std::pair<double, double>> points;
    for (const PointTableRow& row : w->Rows()) {
      EXPECT_TRUE(row.computed);
      points.emplace(std::round(row.shown[0] * 1e6), std::round(row.shown[1] * 1e6));
    }
    EXPECT_GT(points.size(), 30u) << "the point's trajectory is a curve";

    TypeInto(w->N_POINT, "2", w->N_vect);
    Click(w->increase_tek);
    EXPECT_EQ(w->CurrentItem(), 1);
    for (const auto& [panel, text] : host_.statuses) EXPECT_NE(text, notFound) << "panel " << panel;
    EXPECT_TRUE(host_.messages.empty());
    w->Close();
    ProcessPendingEvents();
  }
}

// The points window solves every position for its table; the model it leaves is solved at the
// position it found, which the other windows and a save read from the vector table.
TEST_F(LoadsWindowsTest, PointsWindowLeavesTheModelSolvedAtItsPosition) {
  OpenExample("four_bar");
  SolveContext run(*doc_);
  for (int k = 0; k <= 5; ++k) {
    M().CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(run, M(), doc_->VectorTable()));
  }
  const std::vector<Vector> solved(doc_->VectorTable(), doc_->VectorTable() + 5);
  auto* w = Open<TPoints_Mod>(ChildWindowId::PointsMod);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(M().CurrentPosition, 5);
  for (int v = 1; v <= 4; ++v) {
    const Vector &got = doc_->VectorTable()[v], &want = solved[static_cast<std::size_t>(v)];
    for (int p = 0; p < 3; ++p) {
      const double value = got.Value[p], wanted = want.Value[p];
      const double rate = got.Rate[p], wantedRate = want.Rate[p];
      // Angles are compared modulo a whole turn.
      const double off = p == 0 ? value - wanted : std::remainder(value - wanted, 2 * kPi);
      EXPECT_NEAR(off, 0, 1e-12) << "vector " << v << ", parameter " << p;
      EXPECT_NEAR(rate, wantedRate, 1e-9) << "vector " << v << ", parameter " << p;
    }
  }
}

TEST_F(LoadsWindowsTest, PointCountIsCutToTwentyAndAVectorOutsideIsRefused) {
  OpenExample("four_bar");
  doc_->Config.CfgPointCount = 1;
  auto* w = Open<TPoints_Mod>(ChildWindowId::PointsMod);
  TypeInto(w->N_POINT, "25", w->N_vect);
  EXPECT_EQ(doc_->Config.CfgPointCount, 20);
  EXPECT_EQ(w->N_POINT->Text(), "20");
  w->RadioGroup2->Item(1)->click();
  ProcessPendingEvents();
  ASSERT_TRUE(w->Edit11->isEnabled());
  DialogScript::Push(DialogAnswer::Ok());
  TypeInto(w->Edit11, "900", w->N_vect);
  EXPECT_NE(doc_->Points[0].RelatedNo, 900);
  TypeInto(w->Edit11, "0", w->N_vect);
}

// The example four-bar in closed form: crank O2A = 0.1 at angle phi about the origin, coupler
// AB = 0.3, rocker BO4 = 0.25 with O4 = (0.3, 0), B above the line from A to O4.
namespace {
struct Xy {
  double x, y;
};
Xy FourBarB(double phi) {
  const Xy a{0.1 * std::cos(phi), 0.1 * std::sin(phi)};
  const double dx = 0.3 - a.x, dy = -a.y, d = std::hypot(dx, dy);
  const double along = (0.3 * 0.3 - 0.25 * 0.25 + d * d) / (2 * d);
  const double h = std::sqrt(0.3 * 0.3 - along * along);
  const Xy m{a.x + along * dx / d, a.y + along * dy / d};
  const Xy b1{m.x - h * dy / d, m.y + h * dx / d}, b2{m.x + h * dy / d, m.y - h * dx / d};
  return b1.y > b2.y ? b1 : b2;
}
// The point 0.1 m on along the coupler past B.
Xy CouplerPoint(double phi) {
  const Xy b = FourBarB(phi);
  const Xy a{0.1 * std::cos(phi), 0.1 * std::sin(phi)};
  return {b.x + (b.x - a.x) / 3, b.y + (b.y - a.y) / 3};
}
}  // namespace

// A point on the coupler of the four-bar, 0.1 m on past its end B, shown relative to the end of
// the crank: the table holds P - A, the track file keeps the absolute P for the plans; its
// velocity and acceleration (the hodographs) are the derivatives of the closed form and stay
// absolute in the relative form.
TEST_F(LoadsWindowsTest, CouplerPointRelativeToTheCrankAndItsHodographs) {
  OpenExample("four_bar");
  doc_->Config.CfgPointCount = 1;
  const int n = M().PositionCount;
  std::vector<double> phi(n), time(n);
  {
    ArgKeySeries crank(doc_->Series(), M().Args[0]), clock(doc_->Series(), M().TimeArg);
    for (int p = 0; p < n; ++p) {
      int32_t flag = 0;
      ASSERT_TRUE(crank.Read(p, flag, phi[p]));
      ASSERT_TRUE(clock.Read(p, flag, time[p]));
    }
  }
  const double omega = (phi[n - 1] - phi[0]) / (time[n - 1] - time[0]);
  ASSERT_NEAR(omega, 2 * kPi, 1e-9);  // one turn a second

  auto* w = Open<TPoints_Mod>(ChildWindowId::PointsMod);
  M().Units.LengthUnit = 2;
  TypeInto(w->N_vect, "2", w->dr0);
  TypeInto(w->dr0, std::to_string(0.1 * LengthUnitFactor(M().Units)), w->dr1);
  TypeInto(w->dr1, "0", w->dr2);
  w->RadioGroup2->Item(1)->click();
  ProcessPendingEvents();
  ASSERT_TRUE(w->Edit11->isEnabled());
  TypeInto(w->Edit11, "1", w->N_vect);  // its exit refreshes the table
  ASSERT_EQ(doc_->Points[0].CoordType, 1);
  ASSERT_EQ(static_cast<int>(w->Rows().size()), n);

  Point_K& P = doc_->Points[0];
  for (int p = 0; p < n; ++p) {
    SCOPED_TRACE(p);
    const PointTableRow& row = w->Rows()[p];
    ASSERT_TRUE(row.computed);
    const Xy abs = CouplerPoint(phi[p]);
    const Xy a{0.1 * std::cos(phi[p]), 0.1 * std::sin(phi[p])};
    EXPECT_NEAR(row.shown[0], abs.x - a.x, 1e-9);
    EXPECT_NEAR(row.shown[1], abs.y - a.y, 1e-9);
    EXPECT_NEAR(std::hypot(row.shown[0], row.shown[1]), 0.4, 1e-9);
    // The track file: the absolute point.
    ASSERT_TRUE(PointRecRead(doc_->Series(), P, p));
    EXPECT_NEAR(double(P.Channels[0].CurY), abs.x, 1e-9);
    EXPECT_NEAR(double(P.Channels[1].CurY), abs.y, 1e-9);
  }
  PointRecOpen(doc_->Series(), P, SeriesClose);
  // The table shows the relative values in the length unit.
  EXPECT_EQ(w->DG_ARG->Cell(1, 1), FormatByQuantity(M().Units, 0, w->Rows()[0].shown[0] * LengthUnitFactor(M().Units)));

  // The velocity and the acceleration: central differences of the closed form in the crank angle.
  const double h = 1e-4;
  for (int item : {1, 2}) {
    SCOPED_TRACE(item == 1 ? "velocity" : "acceleration");
    w->Tip_arg->setFocus();
    QTest::keyClick(w->Tip_arg, Qt::Key_Down);
    ProcessPendingEvents();
    ASSERT_EQ(w->Tip_arg->ItemIndex(), item);
    ASSERT_EQ(P.ShownQuantity, 3 * item);
    for (int p = 0; p < n; ++p) {
      const Xy lo = CouplerPoint(phi[p] - h), mid = CouplerPoint(phi[p]), hi = CouplerPoint(phi[p] + h);
      const double x =
          item == 1 ? (hi.x - lo.x) / (2 * h) * omega : (hi.x - 2 * mid.x + lo.x) / (h * h) * omega * omega;
      const double y =
          item == 1 ? (hi.y - lo.y) / (2 * h) * omega : (hi.y - 2 * mid.y + lo.y) / (h * h) * omega * omega;
      const double tolerance = item == 1 ? 1e-6 : 2e-4;
      EXPECT_NEAR(w->Rows()[p].shown[0], x, tolerance * std::max(1.0, std::fabs(x))) << p;
      EXPECT_NEAR(w->Rows()[p].shown[1], y, tolerance * std::max(1.0, std::fabs(y))) << p;
    }
  }
  // Polar acceleration: the magnitude and its direction.
  w->RadioGroup1->Item(1)->click();
  ProcessPendingEvents();
  for (int p = 0; p < n; ++p) {
    const PointTableRow& row = w->Rows()[p];
    EXPECT_NEAR(row.shown[0], std::hypot(row.absolute[6], row.absolute[7]), 1e-9);
    EXPECT_NEAR(row.shown[1], std::atan2(row.absolute[7], row.absolute[6]), 1e-12);
  }
  ExpectTextsFit(w);
}
