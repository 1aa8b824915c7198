// The moments, masses and points windows driven through their controls.
#include <QAbstractButton>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "input/massa.h"
#include "input/moments_mod.h"
#include "input/points_mod.h"
#include "model/units.h"
#include "platform/input_controls.h"
#include "texts/program_text.h"
#include "window_fixture.h"

namespace fs = std::filesystem;


// Each test here fills or opens a model, opens a loads window over it, drives the controls as a
// user would and then compares the document with the numbers that were typed. The windows write
// into the model held by doc_, so the checks read that model directly beside the text on screen.
// Where a test expects a box, the answer is queued in DialogScript before the action that raises
// it. Units and counts are likewise set before the window opens.
class LoadsWindowsTest : public InputWindowTest {
 protected:
  void TearDown() override {
    // These flags are globals that outlive the fixture object, so a window left open by one test
    // would otherwise still count as open in the next.
    for (int32_t* flag : {&MomentsModOpen, &MassaOpen, &PointsModOpen}) *flag = 0;
    InputWindowTest::TearDown();
  }
  MODEL& M() { return doc_->Model; }
  // Works on a copy in the temporary folder, so nothing a window writes reaches the examples in
  // the source tree. A failed ASSERT leaves this helper but not the test that called it.
  void OpenExample(const std::string& name) {
    const fs::path copy = temp_.path() / name;
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / name, copy, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(OpenModelFolder(*doc_, copy.string(), &error)) << error;
    LangEnglish = 0;
  }
};

// ---- moments ----

TEST_F(LoadsWindowsTest, MomentCountZeroDisablesTheGroupAndNegativeCountsAreRefused) {
  M().Loads.MomentCount = 3;
  auto* w = Open<TMoments_Mod>(ChildWindowId::MomentsMod);
  ExpectTextsFit(w);
  Click(w->increase_tek);
  Click(w->increase_tek);
  EXPECT_EQ(w->CurrentItem(), 2);
  // Item 2 was current (counted from 0), and with two moments left it no longer exists, so the
  // window falls back to the last one, item 1.
  TypeInto(w->N_MOMENT, "2", w->DG_ARG);
  EXPECT_EQ(w->CurrentItem(), 1);

  // The box comes up while the count is being typed, so its answer has to be waiting beforehand.
  // The stored count stays 2.
  DialogScript::Push(DialogAnswer::Ok());
  TypeInto(w->N_MOMENT, "-1", w->DG_ARG);
  EXPECT_EQ(M().Loads.MomentCount, 2);
  EXPECT_NE(DialogScript::Asked().back().text.find("-1"), std::string::npos);

  // Unlike -1, zero is a legal count: it is stored, and the controls that describe a moment are
  // disabled.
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
  // Puts the accepted number back, so the test does not end with the refused 777 in the field.
  TypeInto(w->N_vect, "12", w->DG_ARG);
}

// ---- masses ----

TEST_F(LoadsWindowsTest, MassAndInertiaOfARodConvertBothWays) {
  OpenExample("four_bar");
  SetMassUnit(M().Units, 1);     // kg
  SetInertiaUnit(M().Units, 2);  // kg m^2
  SetLengthUnit(M().Units, 2);
  auto* w = Open<TMassa>(ChildWindowId::Massa);
  ExpectTextsFit(w);
  ASSERT_EQ(w->CurrentVector(), 1);
  Vector& v = doc_->VectorTable()[1];
  // The expected values follow from this length: the radius is half of it, 0.1 m, and 2 kg x 0.1^2
  // gives the inertia 0.02 kg m^2.
  v.Value[0] = 0.2;
  TypeInto(w->Edit1, "2", w->Edit2);
  Click(w->Button3);  // m -> Js
  // This is a copy and does not follow the vector, so it is taken afresh after each conversion
  // below.
  Mass mass = v.MassProps;
  EXPECT_NEAR(double(mass.Inertia[2]), 0.02, 1e-12);
  EXPECT_NEAR(double(mass.Radius[0]), 0.1, 1e-12);
  EXPECT_EQ(double(mass.Angle1[0]), 0.0);

  // Clearing the mass first proves that the 2 kg comes back from the inertia: 0.02 / 0.1^2 = 2.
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
  // Still the radius from the 0.2 m vector; half of the present zero length would have given 0.
  EXPECT_NEAR(double(mass.Radius[0]), 0.1, 1e-12);
  EXPECT_FALSE(DialogScript::Asked().empty());
}

TEST_F(LoadsWindowsTest, CentreCountStaysOneOrTwo) {
  OpenExample("four_bar");
  auto* w = Open<TMassa>(ChildWindowId::Massa);
  // Zero is raised to 1 and 5 is cut to 2. The list ends with 1 because the click after the loop
  // needs a single centre.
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
  SetLengthUnit(M().Units, 2);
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
  // Both start values lie outside the 0.2 m circle, so the first row replaces them.
  double minX = 1, maxX = -1;
  for (const PointTableRow& row : w->Rows()) {
    ASSERT_TRUE(row.computed);
    EXPECT_NEAR(std::hypot(row.shown[0], row.shown[1]), 0.2, 1e-9);
    minX = std::min(minX, row.shown[0]);
    maxX = std::max(maxX, row.shown[0]);
  }
  // X runs from -0.2 to 0.2. The tolerance is wider than for the radius because the extremes are
  // met exactly only if a position falls on them.
  EXPECT_NEAR(maxX - minX, 0.4, 1e-3);  // a whole turn

  // Polar: r and alpha; the track file still holds the Cartesian coordinates.
  w->RadioGroup1->Item(1)->click();
  ProcessPendingEvents();
  EXPECT_EQ(w->DG_ARG->ColCount(), 3);
  for (const PointTableRow& row : w->Rows()) EXPECT_NEAR(row.shown[0], 0.2, 1e-9);
  Point_K& P = doc_->Points[0];
  ASSERT_TRUE(PointRecRead(doc_->Series(), P, 9));
  EXPECT_NEAR(std::hypot(double(P.Channels[0].CurY), double(P.Channels[1].CurY)), 0.2, 1e-9);
  // The row keeps its Cartesian pair in absolute while shown holds r and the angle, so the record
  // in the file is compared with absolute.
  EXPECT_NEAR(double(P.Channels[0].CurY), w->Rows()[9].absolute[0], 1e-12);
  PointRecOpen(doc_->Series(), P, SeriesClose);

  // The export: a header and one line per position, '.' decimals whatever the locale.
  const char* old = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
  Click(w->Button1);
  // Despite its name, old holds the result of the switch: null if the Russian locale is not
  // installed, in which case there is nothing to undo.
  if (old) std::setlocale(LC_NUMERIC, "C");
  std::ifstream csv(doc_->PathOf("pt1.csv"));
  ASSERT_TRUE(csv.good());
  std::string line;
  std::getline(csv, line);
  EXPECT_NE(line.find("X"), std::string::npos);
  int lines = 0;
  while (std::getline(csv, line)) {
    // getline leaves the '\r' of a CRLF ending in place, so a blank line may arrive as a lone
    // "\r"; neither form counts as a position.
    if (line.empty() || line == "\r") continue;
    ++lines;
    EXPECT_EQ(line.find(','), std::string::npos) << line;
  }
  EXPECT_EQ(lines, n);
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
  // Replaces the refused 900 before the test ends.
  TypeInto(w->Edit11, "0", w->N_vect);
}
