#pragma once
// The plan windows opened from the main window's tool buttons on an open model: small model
// fixtures (a four-bar of one position, the example four-bar, the example with a weight on its
// coupler and each position in a colour of its own), the run window's playback step, and
// what the tests read back from a picture.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "plan/windows/mod_plan_pol.h"
#include "plan/windows/mod_plan_reak.h"
#include "plan/windows/register_plan_windows.h"
#include "plan/windows/str_vm.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/all_run_form.h"
#include "tests/plan/plan_fixture.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"

inline constexpr int kDrawWidth = 630, kDrawHeight = 480;

// Whether anything other than the background is drawn within 1 px of (x, y).
inline bool InkNear(const ImageCanvas& picture, int x, int y, Color background) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= picture.Width() || py >= picture.Height()) continue;
      if (picture.Pixel(px, py) != background) return true;
    }
  return false;
}

// The colour the loads plan tests give position k (0x00BBGGRR): no other drawing uses it.
inline constexpr Color kPositionColorBase = 0x00C86400;
inline Color PositionColor(int k) { return kPositionColorBase + static_cast<Color>(k); }

// The positions whose mechanism shows in the picture, by their colours.
inline std::set<int> PositionsShown(const ImageCanvas& picture) {
  std::set<int> shown;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Color c = picture.Pixel(x, y);
      if ((c & 0xFFFF00u) == kPositionColorBase) shown.insert(static_cast<int>(c & 0xFFu));
    }
  return shown;
}

// Where position k's mechanism shows in the picture (empty when nowhere).
inline QRect PositionBounds(const ImageCanvas& picture, int k) {
  QRect bounds;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Pixel(x, y) == PositionColor(k)) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Pixels of pure red, the colour of the weights and reactions.
inline int RedPixels(const ImageCanvas& picture) {
  int n = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) n += picture.Pixel(x, y) == 0x0000FFu;
  return n;
}

// The mouse moves over a control with no button pressed.
inline void MoveMouse(QWidget* control, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), control->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(control, &move);
}

class PlanWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterPlanWindows();
    Main().show();
    Main().RefreshCommands();
  }

  ModelDocument& Doc() { return Main().Document(); }

  // The four-bar of the plan drawing as the open model: A(0, 0), B(0, 0.1), C(0.4, 0.4),
  // D(0.4, 0), one position, no numbers or symbols, in a folder of its own.
  void OpenSmallFourBar(int positions = 1) {
    const plan_test::FourBar bar(positions);
    ModelDocument& doc = Doc();
    const std::filesystem::path folder = home_ / "bar";
    std::filesystem::create_directories(folder);
    doc.SetFolder(folder);
    doc.Model = *bar.model;
    doc.Model.Contours[1].VariantCode = 1;
    doc.Model.PlanOptions.NumberVectors = 0;
    doc.Model.PlanOptions.ScaleMode = 0;
    doc.Model.PlanOptions.MouseMode = 0;
    doc.SetVectorTable(bar.vectors);
    // The time series the run reads, blank: no argument drives the linkage.
    Arg& time = doc.Model.TimeArg;
    std::snprintf(time.FileName, sizeof time.FileName, "%s", "bar.twr");
    ASSERT_TRUE(ArgRecOpen(doc.Series(), time, SeriesCreate));
    ASSERT_TRUE(ArgRecWrite(doc.Series(), time, SeriesOpBlank, 0, positions));
    ASSERT_TRUE(ArgRecOpen(doc.Series(), time, SeriesClose));
    // The vector tracks' files, which the run fills.
    for (int v = 1; v <= 4; ++v) plan_test::WriteTrackPoint(doc.Series(), doc.VectorTracks[v], v, 0, positions, {});
    doc.Config.CfgShowArguments = doc.Config.CfgShowContourFunctions = 0;
    doc.Config.CfgShowVectorLinks = doc.Config.CfgShowGears = 0;
    doc.Config.CfgBackgroundMode = 0;
    doc.Config.CfgBackgroundColor = 0xFFFFFF;
  }

  // A copy of an example model of examples/ opened, as a user copies it.
  void OpenExample(const std::string& name) {
    const std::filesystem::path folder = home_ / name;
    std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / name, folder,
                          std::filesystem::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  }

  // A copy of the example four-bar (37 positions, the crank turning by 10 degrees a step).
  void OpenExampleFourBar() { OpenExample("four_bar"); }

  // The example four-bar with 2 kg on its coupler, the weight and the reactions shown in red,
  // and each position drawn in a colour of its own (PositionColor) over the others (photo).
  // The example's user point is drawn before the contours, in its own colours.
  void OpenWeightedFourBar() {
    OpenExampleFourBar();
    ModelDocument& doc = Doc();
    Mass mass = doc.VectorTable()[2].MassProps;
    mass.CentreCount = 1;
    mass.Masses[0] = 2.0;
    mass.Radius[0] = 0.1;
    doc.VectorTable()[2].MassProps = mass;
    ModelConfig& c = doc.Config;
    c.CfgShowGravity = c.CfgShowReactions = 1;
    c.CfgShowForces = c.CfgShowMoments = c.CfgShowHodograph = 0;
    c.CfgColorGravity = c.CfgColorReactions = 0x0000FF;
    doc.ColorTableRows = 64;
    for (int k = 0; k < doc.ColorTableRows; ++k) doc.ColorTable[k][1] = static_cast<int32_t>(PositionColor(k));
    PLAN_POL& p = doc.Model.PlanOptions;
    p.ColourByPosition = 1;
    p.OverlayMode = p.PositionsMode = p.VectorsMode = p.NumberVectors = 0;
    p.ScaleMode = p.MouseMode = 0;
    ASSERT_GT(doc.Model.PositionCount, 30);
  }

  // The weighted four-bar with a second contour hung on its crank (plan_test::HangDyadOnTheCrank).
  void OpenWeightedSixBar() {
    OpenWeightedFourBar();
    plan_test::HangDyadOnTheCrank(Doc());
  }

  // The window of kind W that the main window's tool button `button` opens, once the events
  // the click raised are handled (`rounds` passes).
  template <class W>
  W& FromToolButton(const char* button, ChildWindowId id, int rounds = 1) {
    QTest::mouseClick(Main().Button(button), Qt::LeftButton);
    for (int i = 0; i < rounds; ++i) ProcessPendingEvents();
    auto* w = dynamic_cast<W*>(OpenWindow(id));
    EXPECT_NE(w, nullptr);
    return *w;
  }

  // The loads and reactions plan from its tool button, once the events it raised are handled.
  TMod_Plan_Reak& OpenLoadsPlan() { return FromToolButton<TMod_Plan_Reak>("KinSt", ChildWindowId::ModPlanReak, 2); }

  // The run window's step: make a position current, solve it, ask the window for a frame.
  void PlayFrame(RunPanelDrawer& w, int position) {
    ModelDocument& doc = Doc();
    SolveContext ctx(doc);
    doc.Model.CurrentPosition = position;
    ASSERT_TRUE(SolvePosition(ctx, doc.Model, doc.VectorTable()));
    w.RunPanelDraw(1);
  }

  // Another window of the frame over the whole of `w`, then closed: w is uncovered.
  void CoverAndUncover(MdiChildForm& w) {
    auto* cover = new MdiChildForm(&Main(), "cover");
    cover->Show();
    cover->SetBounds(w.SubWindow()->x(), w.SubWindow()->y(), w.SubWindow()->width(), w.SubWindow()->height());
    cover->BringToFront();
    ProcessPendingEvents();
    cover->Close();
    ProcessPendingEvents();
    ProcessPendingEvents();
  }

  // The structure of the vector model from its tool button.
  TStrVM& OpenStructure() { return FromToolButton<TStrVM>("StrVM1", ChildWindowId::StrVM); }

  // The run window from the frame-by-frame tool button.
  TALL_RUN_form& StartFrameByFrame() { return FromToolButton<TALL_RUN_form>("Discreetly", ChildWindowId::ALLRUNForm); }

  // Clicks a button `times` times, each click handled before the next.
  static void Press(PushButton* button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      QTest::mouseClick(button, Qt::LeftButton);
      ProcessPendingEvents();
    }
  }

  // Opens the plans from their tool button with the drawing at 630 x 480.
  TMod_PLan_Pol& OpenPlans() {
    TMod_PLan_Pol& w = FromToolButton<TMod_PLan_Pol>("Plan_pol0", ChildWindowId::ModPLanPol);
    // At the size it opens with, every text of the window shows whole.
    EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(&w)), "");
    const int panel = w.width() - w.aDrawBox->width();
    w.SetClientSize(panel + kDrawWidth, kDrawHeight);
    ProcessPendingEvents();
    return w;
  }

  void Type(Edit* edit, const std::string& text) {
    edit->setFocus();
    edit->SetText(text);
    if (edit->OnExit) edit->OnExit();
  }

  // Puts the keyboard focus on a control, as a click into it does (the exit handler of the
  // control left runs).
  void Focus(QWidget* control) {
    QApplication::setActiveWindow(&Main());
    control->setFocus(Qt::MouseFocusReason);
    ProcessPendingEvents();
  }

  // Types a text into an edit from the keyboard and moves the focus on to `next`.
  void TypeAndLeave(Edit* edit, QWidget* next, const std::string& text) {
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    Focus(next);
  }

  // Screen point of a model point (x, y) with the window's fitted view.
  QPoint Screen(double x, double y) {
    const PLAN_POL& p = Doc().Model.PlanOptions;
    return {static_cast<int>(std::lround(p.ViewOrigin[0] + p.Scale * x)),
            static_cast<int>(std::lround(p.ViewOrigin[1] - p.Scale * y))};
  }
};
