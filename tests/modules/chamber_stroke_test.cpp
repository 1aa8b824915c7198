// What the engine-chamber window takes from the model: the piston stroke behind "->V" and
// "->d", the cycle time behind the rotation speed, and the crank-slider reactions run over
// its own default diagrams.
#include <gtest/gtest.h>

#include <cmath>

#include "model/pi.h"
#include "modules/calc/chamber_file.h"
#include "tests/modules/module_fixtures.h"

namespace {

using modfix::CrankSlider;

TEST(PistonStroke, GivesTheWorkingVolumeAndBackTheBoreAndPutsThePositionBack) {
  CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi);  // stroke 0.1 m
  cs.model.CurrentPosition = 5;
  DVS d;
  d.PistonVector = 4;
  d.PistonDiameter = 0.08;
  ASSERT_TRUE(SetDisplacementFromModel(*cs.doc, cs.ctx, d).ok());
  EXPECT_NEAR(d.Displacement, kPi * 0.08 * 0.08 / 4 * 0.1 * 1e6, 1e-9);  // cm^3
  EXPECT_EQ(cs.model.CurrentPosition, 5);

  d.PistonDiameter = 0;
  ASSERT_TRUE(SetDiameterFromModel(*cs.doc, cs.ctx, d).ok());
  EXPECT_NEAR(d.PistonDiameter, 0.08, 1e-12);
  EXPECT_EQ(cs.model.CurrentPosition, 5);
}

TEST(PistonStroke, OfAVectorOfConstantLengthRefusesTheBore) {
  CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi);
  DVS d;
  d.PistonVector = 2;  // the rod: its length never changes
  d.PistonDiameter = 0.07;
  d.Displacement = 250;
  const ModuleOutcome r = SetDiameterFromModel(*cs.doc, cs.ctx, d);
  EXPECT_EQ(r.kind, ModuleOutcome::Refused);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(double(d.PistonDiameter), 0.07);

  d.PistonVector = 501;
  EXPECT_EQ(SetDisplacementFromModel(*cs.doc, cs.ctx, d).kind, ModuleOutcome::Refused);
  EXPECT_EQ(double(d.Displacement), 250.0);
}

TEST(ChamberCycleTime, IsTheTimeOfTheCycleOrOneSecondWithoutOne) {
  CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi, 0.012);  // 5000 rev/min
  EXPECT_NEAR(60 / ChamberCycleTime(*cs.doc), 5000, 1e-9);
  CrankSlider still(0.05, 0.2, 37, 0.0, kTwoPi, 0.0);
  EXPECT_EQ(ChamberCycleTime(*still.doc), 1.0);
}

TEST(ChamberCrankSpeed, IsOneTurnACycleForATwoStrokeAndTwoForAFourStroke) {
  DVS d;
  d.EngineType = 0;
  EXPECT_NEAR(ChamberCrankSpeed(d, 0.012), 5000, 1e-9);
  d.EngineType = 1;
  EXPECT_NEAR(ChamberCrankSpeed(d, 2.0), 60, 1e-12) << "a 720 degree cycle of 2 s: 60 rev/min";
}

TEST(CrankSliderReactions, RunOverTheDefaultDiagramsOnlyWhileChambersAreInUse) {
  CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi);
  const auto before = velt_test::ReadFolderFiles(cs.folder.path());
  ASSERT_EQ(cs.doc->ChamberCount, 0);
  ASSERT_TRUE(RunCrankSliderReactions(*cs.doc, cs.ctx).ok());
  EXPECT_EQ(cs.model.Loads.ForceCount, 0);
  EXPECT_EQ(velt_test::ReadFolderFiles(cs.folder.path()), before);

  cs.doc->ChamberCount = 1;
  // The document's own diagram takes no part: the window's diagrams keep their defaults.
  cs.doc->Chambers[0].ForceNo = 2;
  cs.doc->Chambers[0].PistonVector = 4;
  cs.doc->Chambers[0].PistonDiameter = 0.08;
  ASSERT_TRUE(RunCrankSliderReactions(*cs.doc, cs.ctx).ok());
  EXPECT_EQ(cs.model.Loads.ForceCount, 1);
  EXPECT_EQ(cs.model.Loads.Forces[0].ApplVector, 0);
  for (const modfix::Record& r : cs.Force(1)) EXPECT_EQ(r.Value, 0.0) << "no bore, no force";
}

}  // namespace
