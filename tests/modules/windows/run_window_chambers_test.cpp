// The run window with intermediate positions and the engine chambers on (config.ini lines 3
// and 7): when it refills the intermediate series at position 0 it recomputes the chambers'
// gas forces, so every intermediate position of the replay solves with the forces the
// engine-chamber module computes for the model, never with what the force series held.
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/solve_context.h"
#include "model/pi.h"
#include "module_window_support.h"
#include "modules/calc/chamber_force.h"
#include "platform/forms.h"
#include "platform/speed_button.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/run_order.h"

namespace {

// A window of the run order that notes, whenever it is asked to draw, the position of the
// model and the value of force 1 there as a solve reads it.
class ForceProbe : public MdiChildForm, public ModelBound, public RunPanelDrawer {
 public:
  explicit ForceProbe(MdiFrame* frame) : MdiChildForm(frame, "probe") {}
  void BindModel(const OpenRequest& r) override { doc_ = r.document; }
  void RunPanelDraw(int) override {
    const int position = doc_->Model.CurrentPosition;
    Force_1 force = doc_->Model.Loads.Forces[0];  // the model's record is left alone
    SolveContext ctx(*doc_);
    seen.push_back({position, static_cast<double>(ctx.ReadLoad(force, position))});
  }

  struct Seen {
    int position;
    double force;
  };
  std::vector<Seen> seen;

 private:
  ModelDocument* doc_ = nullptr;
};

class RunWindowChambersTest : public ModuleWindowTest {};

TEST_F(RunWindowChambersTest, RefillAtPositionZeroGivesTheIntermediatePositionsTheModulesForces) {
  // Installed by the registration of the module windows, as the program starts them.
  IntermediateChamberForces() = nullptr;
  RegisterModuleWindows();
  ASSERT_TRUE(IntermediateChamberForces());

  OpenExample("crank_slider");
  ModelDocument& doc = Doc();
  MODEL& m = doc.Model;
  const int n = m.PositionCount;
  doc.Config.CfgPlayDelayMs = 0;
  doc.Config.CfgUseIntermediateArgs = 1;
  doc.Config.CfgEngineForIntermediate = 1;
  doc.Config.CfgIntermediateOverMain = 1;  // each intermediate position solves its main one
  MODEL& intermediateModel = doc.Model_dop;
  intermediateModel.PositionCount = 3;
  intermediateModel.ArgCount = 0;
  modfix::WriteKeySeries(doc.Series(), intermediateModel.TimeArg, "crank_slider_dop.twr", {0.0, 0.01, 0.02});

  // One two-stroke chamber on the crank (vector 1) and the slider (vector 4).
  doc.ChamberCount = 1;
  DVS& d = doc.Chambers[0];
  d = DVS();
  d.ForceNo = 1;
  d.CrankVector = 1;
  d.PistonVector = 4;
  d.PistonDiameter = 0.08;
  d.CompressionRatio = 8;
  d.PressureGrowth = 3;
  d.IntakeAfter = 40 * kPi / 180;
  d.ExhaustBefore = 60 * kPi / 180;

  // Force 1 holds values of some earlier computation.
  Force_1& force = m.Loads.Forces[0];
  const std::string forceFile = "crank_slider.f0";
  auto makeStale = [&] {
    doc.CloseAllSeries();
    std::filesystem::remove(doc.PathOf(forceFile));
    modfix::WriteKeySeries(doc.Series(), force, forceFile, std::vector<double>(n, 777.0));
  };
  makeStale();

  // The module on its own, then the force series stale again.
  {
    SolveContext ctx(doc);
    ASSERT_TRUE(ChamberGasForce(doc, ctx, d).ok());
  }
  doc.CloseAllSeries();
  const std::vector<modfix::Record> expected = modfix::ReadSeriesFile(doc.PathOf(forceFile));
  ASSERT_EQ(static_cast<int>(expected.size()), n);
  int compressed = 0;
  for (const modfix::Record& r : expected) compressed += r.Value > 100.0;
  ASSERT_GT(compressed, 5) << "the chamber builds no pressure";
  makeStale();

  ForceProbe* probe = nullptr;
  RegisterWindowFactory(ChildWindowId::ModPLanPol, [&probe](const OpenRequest& r) -> QWidget* {
    probe = new ForceProbe(r.frame);
    return probe;
  });
  Main().RefreshCommands();
  Main().OpenClick(ChildWindowId::ModPLanPol);
  Settle();
  ASSERT_NE(probe, nullptr);

  // Frame by frame through the whole cycle.
  QTest::mouseClick(Main().Button("Discreetly"), Qt::LeftButton);
  Settle();
  auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
  ASSERT_NE(run, nullptr);
  for (int k = 0; k < n; ++k) QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
  Main().StopRunWindow();
  Settle();

  ASSERT_EQ(static_cast<int>(probe->seen.size()), 3 * n);
  for (std::size_t i = 0; i < probe->seen.size(); ++i) {
    const ForceProbe::Seen& s = probe->seen[i];
    EXPECT_EQ(s.position, static_cast<int>(i / 3)) << "draw " << i;
    const double want = expected[static_cast<std::size_t>(s.position)].Value;
    EXPECT_NEAR(s.force, want, 1e-9 * (std::fabs(want) + 1))
        << "position " << s.position << ", intermediate position " << i % 3;
  }
  EXPECT_EQ(Messages(), 0) << LastMessage();
}

}  // namespace
