// The loads and reactions plan, opened from its tool button on the example four-bar with a
// weight on its coupler, each position drawn in a colour of its own: which positions each of
// its commands draws, its mouse tools driven with the mouse (the coordinates, view point and
// fragment tools), the view edits that record the scale segment, the vector list, Refresh
// with the hodograph display and the hodograph settings chosen in the dynamics display dialog.
#include <QImage>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/pi.h"
#include "model/units.h"
#include "shell/windows/force_tools.h"
#include "tests/plan/windows/plan_window_fixture.h"
#include "tests/support/spatial_rssr.h"

// The loads and reactions plan from its tool button, in both languages: every text whole and
// no control over a caption.
TEST_F(PlanWindowTest, LoadsPlanTextsFitInBothLanguages) {
  OpenExampleFourBar();
  for (int language : {0, 1}) {
    State().LangEnglish = language;
    QTest::mouseClick(Main().Button("KinSt"), Qt::LeftButton);
    ProcessPendingEvents();
    QWidget* w = OpenWindow(ChildWindowId::ModPlanReak);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName().toStdString(), "TMod_Plan_Reak");
    EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(w)), "") << "language " << language;
    EXPECT_EQ(DescribeClippedTexts(FindCoveredTexts(w)), "") << "language " << language;
    dynamic_cast<MdiChildForm*>(w)->Close();
    ProcessPendingEvents();
  }
  State().LangEnglish = 0;
}

// Opening the loads plan draws position 0 with its loads, on the picture that the paint after
// the window's appearance prepared: white, the drawing inside a margin above the scale bar's
// strip, the view fitted.
TEST_F(PlanWindowTest, LoadsPlanOpensOnPositionZero) {
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const ImageCanvas& picture = w.aDrawBox->Picture();
  EXPECT_EQ(PositionsShown(picture), std::set<int>{0});
  EXPECT_GT(RedPixels(picture), 50);  // the weight and the reactions of position 0
  const int W = w.aDrawBox->width(), H = w.aDrawBox->height();
  ASSERT_EQ(picture.Width(), W);
  const int* rect = Doc().Model.PlanOptions.DrawRect;
  EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{5, W - 5, 5, H - 60}));
  EXPECT_EQ(Doc().Model.CurrentPosition, 0);
}

// After a playback frame (position 9 over position 0), each of these commands draws the position
// the run stands at (9) alone on a prepared picture: the loads and reactions shown are always
// those of the model's position. Refresh and uncovering the window refit the view, discarding
// a view centre set by hand. The model's current position stays the run's.
TEST_F(PlanWindowTest, LoadsPlanCommandsDrawTheCurrentPositionAfresh) {
  struct Case {
    const char* command;
    bool handView;    // a view centre set by hand before the frame
    bool fittedView;  // the view is fitted again at the window's unchanged size
    std::function<void(TMod_Plan_Reak&)> run;
  };
  const Case cases[] = {
      {"Refresh", false, true, [](TMod_Plan_Reak& w) { w.Button_ReView->click(); }},
      {"Refresh after a view set by hand", true, true, [](TMod_Plan_Reak& w) { w.Button_ReView->click(); }},
      {"uncovering", true, true, [this](TMod_Plan_Reak& w) { CoverAndUncover(w); }},
      {"resizing", false, false,
       [](TMod_Plan_Reak& w) {
         w.SetClientSize(w.width() + 60, w.height() + 40);
         ProcessPendingEvents();
       }},
      {"hiding the panel", false, false,
       [](TMod_Plan_Reak& w) {
         const int before = w.aDrawBox->width();
         w.Button4->click();
         ProcessPendingEvents();
         EXPECT_GT(w.aDrawBox->Picture().Width(), before);
       }},
      {"accepting a scale", false, false,
       [this](TMod_Plan_Reak& w) {
         w.RadioButton9->click();
         ASSERT_TRUE(w.Edit2->isEnabled());
         Type(w.Edit2, "0.2");
         w.Button7->click();
         EXPECT_NEAR(Doc().Model.PlanOptions.Scale, 500, 1e-6);
       }},
  };
  OpenWeightedFourBar();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  for (const Case& c : cases) {
    TMod_Plan_Reak& w = OpenLoadsPlan();
    const double fittedX = p.ViewOrigin[0], fittedY = p.ViewOrigin[1];
    if (c.handView) {
      Type(w.Edit1, "0.5");
      w.Button1->click();
      ASSERT_GT(std::fabs(p.ViewOrigin[0] - fittedX), 10) << c.command;
    }
    PlayFrame(w, 9);
    EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), (std::set<int>{0, 9})) << c.command;
    c.run(w);
    ProcessPendingEvents();
    EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{9}) << c.command;
    EXPECT_GT(RedPixels(w.aDrawBox->Picture()), 50) << c.command;
    if (c.fittedView) {
      EXPECT_NEAR(p.ViewOrigin[0], fittedX, 1e-6) << c.command;
      EXPECT_NEAR(p.ViewOrigin[1], fittedY, 1e-6) << c.command;
    }
    EXPECT_EQ(Doc().Model.CurrentPosition, 9) << c.command;
    Doc().Model.CurrentPosition = 0;
    w.Close();
    ProcessPendingEvents();
  }
}

// The published drawing modes: 0, 2 and 4 draw the position the model stands at alone, 21 the
// whole cycle (position 36 is position 0 again and covers it), each leaving the current position
// as it was.
TEST_F(PlanWindowTest, LoadsPlanDrawsTheWholeCycleOnlyInMode21) {
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  std::set<int> cycle;
  for (int k = 1; k < Doc().Model.PositionCount; ++k) cycle.insert(k);
  const std::pair<int, std::set<int>> cases[] = {{0, {5}}, {2, {5}}, {4, {5}}, {21, cycle}};
  for (const auto& [mode, shown] : cases) {
    PlayFrame(w, 9);
    Doc().Model.CurrentPosition = 5;
    w.RunPanelDraw(mode);
    EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), shown) << "mode " << mode;
    EXPECT_EQ(Doc().Model.CurrentPosition, 5) << "mode " << mode;
  }
}

// The coordinates tool shows its position (0.3 of the cycle) alone at first, whatever the
// overlay, then the same position at every move with the origin under the mouse; nothing is
// fitted again, so the ending click draws the model's position (the tool's, where it left the
// model) alone at the moved origin. Only Refresh fits the view again.
TEST_F(PlanWindowTest, LoadsPlanCoordinatesToolKeepsTheMovedOrigin) {
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  const double fittedX = p.ViewOrigin[0], fittedY = p.ViewOrigin[1];
  const QRect fitted = PositionBounds(w.aDrawBox->Picture(), 0);
  ASSERT_FALSE(fitted.isEmpty());
  const int tool = static_cast<int>(0.3 * Doc().Model.PositionCount);

  w.Button2->click();
  EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{tool});
  EXPECT_EQ(Doc().Model.CurrentPosition, tool);
  const QRect toolFitted = PositionBounds(w.aDrawBox->Picture(), tool);
  ASSERT_FALSE(toolFitted.isEmpty());
  EXPECT_EQ(p.OverlayMode, 0);  // photo again after the first frame
  EXPECT_TRUE(w.RadioButton5->Checked());

  const QPoint origin(static_cast<int>(fittedX), static_cast<int>(fittedY));
  for (const QPoint shift : {QPoint(20, 10), QPoint(40, 25)}) {
    MoveMouse(w.aDrawBox, origin + shift);
    EXPECT_NEAR(p.ViewOrigin[0], origin.x() + shift.x(), 1.0);
    EXPECT_NEAR(p.ViewOrigin[1], origin.y() + shift.y(), 1.0);
    EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{tool});
    EXPECT_EQ(w.WindowState().DrawnPosition, 0);
  }
  const double movedX = p.ViewOrigin[0], movedY = p.ViewOrigin[1];
  QTest::mouseClick(w.aDrawBox, Qt::LeftButton, {}, origin + QPoint(40, 25));
  ProcessPendingEvents();
  EXPECT_EQ(w.WindowState().MouseTool, 0);
  EXPECT_EQ(p.ViewOrigin[0], movedX);
  EXPECT_EQ(p.ViewOrigin[1], movedY);
  const ImageCanvas& picture = w.aDrawBox->Picture();
  EXPECT_EQ(PositionsShown(picture), std::set<int>{tool});
  EXPECT_GT(RedPixels(picture), 50);
  // The position drawn where the origin moved it (its right and bottom edges may run out of
  // the drawing rectangle).
  const QRect moved = PositionBounds(picture, tool);
  EXPECT_NEAR(moved.left(), toolFitted.left() + (movedX - fittedX), 1);
  EXPECT_NEAR(moved.top(), toolFitted.top() + (movedY - fittedY), 1);

  w.Button_ReView->click();
  EXPECT_NEAR(p.ViewOrigin[0], fittedX, 1e-6);
  EXPECT_NEAR(p.ViewOrigin[1], fittedY, 1e-6);
}

// Choosing the coordinates or the view point tool shows the tool's position alone (the first
// frame in movie mode, which clears the picture even in photo mode), and the overlay chosen
// on the panel holds again right after it. The position plans window leaves the view point
// tool in movie mode until the next Refresh. (Drawn in movie mode, the positions take the
// contours' colours, not their own.)
TEST_F(PlanWindowTest, ToolsGiveTheOverlayBackAfterTheirFirstFrame) {
  struct Case {
    const char* button;
    bool movie;
  };
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  const int tool = static_cast<int>(0.3 * Doc().Model.PositionCount);
  for (const Case c : {Case{"Button2", false}, Case{"Button2", true}, Case{"Button3", false}, Case{"Button3", true}}) {
    const std::string name = std::string(c.button) + (c.movie ? " in movie" : " in photo");
    (c.movie ? w.RadioButton6 : w.RadioButton5)->click();
    w.Button_ReView->click();
    PlayFrame(w, 9);
    ASSERT_EQ(p.OverlayMode, c.movie ? 1 : 0) << name;
    auto* button = w.findChild<PushButton*>(c.button);
    button->click();
    if (!c.movie) {
      EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{tool}) << name;
    }
    EXPECT_EQ(p.OverlayMode, c.movie ? 1 : 0) << name;
    EXPECT_EQ(w.RadioButton6->Checked(), c.movie) << name;
    const QImage shown = w.aDrawBox->Picture().Image().copy();
    button->click();  // the tool is left without a drawing
    EXPECT_EQ(w.WindowState().MouseTool, 0) << name;
    EXPECT_TRUE(w.aDrawBox->Picture().Image() == shown) << name;
    Doc().Model.CurrentPosition = 0;
  }

  TMod_PLan_Pol& plans = OpenPlans();
  plans.RadioButton5->click();
  plans.Button_ReView->click();
  plans.Button3->click();
  EXPECT_EQ(p.OverlayMode, 1);
  EXPECT_TRUE(plans.RadioButton5->Checked());
  plans.Button3->click();
  plans.Button_ReView->click();
  EXPECT_EQ(p.OverlayMode, 0);
}

// On a spatial model the view point tool turns the view at every move, one display unit of
// angle a pixel, and draws the tool's position; its ending click draws the model's position
// (the tool's) in the view reached.
TEST_F(PlanWindowTest, LoadsPlanViewPointToolTurnsTheView) {
  OpenWeightedFourBar();
  Doc().Model.Tip_Mod = 1;
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  const double af = AngleUnitFactor(Doc().Model.Units);
  const int tool = static_cast<int>(0.3 * Doc().Model.PositionCount);
  w.Button3->click();
  ASSERT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{tool});
  // The first move starts the drag where the angles stand; the next turns by its pixels.
  const QPoint start(static_cast<int>(af * p.ViewBeta), static_cast<int>(af * p.ViewAlpha));
  MoveMouse(w.aDrawBox, start);
  const double alpha = p.ViewAlpha, beta = p.ViewBeta;
  MoveMouse(w.aDrawBox, start + QPoint(15, 10));
  EXPECT_NEAR((p.ViewBeta - beta) * af, 15, 1e-9);
  EXPECT_NEAR((p.ViewAlpha - alpha) * af, 10, 1e-9);
  EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{tool});
  EXPECT_EQ(Doc().Model.CurrentPosition, tool);

  QTest::mouseClick(w.aDrawBox, Qt::LeftButton, {}, start + QPoint(15, 10));
  ProcessPendingEvents();
  EXPECT_EQ(w.WindowState().MouseTool, 0);
  EXPECT_NEAR((p.ViewBeta - beta) * af, 15, 1e-9);
  EXPECT_TRUE(PositionsShown(w.aDrawBox->Picture()).contains(tool));
  EXPECT_EQ(Doc().Model.CurrentPosition, tool);
}

// The fragment tool: the frame follows the mouse in a dashed line one pixel wide; the second
// click is a Refresh, which takes the panel and fits the view into the frame at once,
// drawing the model's position alone. Choosing the tool leaves the scale segment's edit as it was.
TEST_F(PlanWindowTest, LoadsPlanFragmentToolEndsInARefresh) {
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  w.RadioButton9->click();
  ASSERT_TRUE(w.Edit2->isEnabled());
  w.Del_arg->click();
  EXPECT_TRUE(w.Edit2->isEnabled());
  w.Del_arg->click();
  w.RadioButton7->click();  // the whole model again
  EXPECT_FALSE(w.Edit2->isEnabled());

  const double scale = p.Scale;
  w.Del_arg->click();
  ASSERT_EQ(w.WindowState().MouseTool, 1);
  PlayFrame(w, 9);
  // A frame of half the mechanism's size round the crank's pivot at the origin.
  const QRect drawn = PositionBounds(w.aDrawBox->Picture(), 0);
  const QPoint origin(static_cast<int>(p.ViewOrigin[0]), static_cast<int>(p.ViewOrigin[1]));
  const QRect frame =
      QRect(origin - QPoint(drawn.width() / 4, drawn.height() / 4), drawn.size() / 2)
          .intersected(QRect(QPoint(p.DrawRect[0], p.DrawRect[2]), QPoint(p.DrawRect[1], p.DrawRect[3])));
  MoveMouse(w.aDrawBox, frame.topLeft());
  QTest::mouseClick(w.aDrawBox, Qt::LeftButton, {}, frame.topLeft());
  const QImage before = w.aDrawBox->Picture().Image().copy();
  MoveMouse(w.aDrawBox, frame.bottomRight());
  EXPECT_EQ(std::vector<int>(p.ZoomFrame, p.ZoomFrame + 4),
            (std::vector<int>{frame.left(), frame.top(), frame.right(), frame.bottom()}));
  // The rows round the frame's top edge that the frame turned black: only the edge's own.
  const QImage& after = w.aDrawBox->Picture().Image();
  std::set<int> rows;
  for (int y = frame.top() - 3; y <= frame.top() + 3; ++y)
    for (int x = frame.left() + 10; x < frame.right() - 10; ++x)
      if (after.pixel(x, y) != before.pixel(x, y) && (after.pixel(x, y) & 0xFFFFFFu) == 0) rows.insert(y);
  EXPECT_EQ(rows, std::set<int>{frame.top()});

  w.CheckBox1->click();  // vector numbers, taken by the Refresh
  QTest::mouseClick(w.aDrawBox, Qt::LeftButton, {}, frame.bottomRight());
  ProcessPendingEvents();
  EXPECT_EQ(w.WindowState().MouseTool, 0);
  EXPECT_EQ(p.MouseMode, 1);
  EXPECT_EQ(p.NumberVectors, 1);
  EXPECT_GT(p.Scale, 1.5 * scale);  // zoomed into the frame
  EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{9});
  EXPECT_EQ(Doc().Model.CurrentPosition, 9);
}

// Leaving any of the view centre and angle edits takes the scale segment as the bar's length
// and draws nothing; the next Refresh draws at that scale. The segment is not taken when
// its own edit is left, and a segment of 0 is refused with a message.
TEST_F(PlanWindowTest, LoadsPlanViewEditsRecordTheScaleSegment) {
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  w.RadioButton9->click();
  ASSERT_TRUE(w.Edit2->isEnabled());
  const double scale = p.Scale, bar = w.WindowState().MetresPerBar;
  ASSERT_GT(std::fabs(bar - 0.2), 0.01);
  const QImage shown = w.aDrawBox->Picture().Image().copy();

  TypeAndLeave(w.Edit2, w.Edit1, "0.2");
  EXPECT_EQ(w.WindowState().MetresPerBar, bar);
  for (Edit* view : {w.Edit1, w.Edit4, w.Edit3, w.Edit5, w.Edit6}) {
    const std::string name = view->objectName().toStdString();
    w.WindowState().MetresPerBar = bar;
    Focus(view);
    Focus(w.Edit2);
    EXPECT_NEAR(w.WindowState().MetresPerBar, 0.2, 1e-12) << name;
    EXPECT_EQ(p.Scale, scale) << name;
    EXPECT_TRUE(w.aDrawBox->Picture().Image() == shown) << name;
  }
  w.Button_ReView->click();
  EXPECT_NEAR(p.Scale, 500, 1e-6);
  EXPECT_EQ(w.Edit2->Text(), "0.200");

  DialogScript::Push(DialogAnswer::Ok());
  TypeAndLeave(w.Edit2, w.Edit1, "0");
  Focus(w.Edit2);
  EXPECT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_NEAR(w.WindowState().MetresPerBar, 0.2, 1e-12);
}

// The typed vector list becomes the program's list of vectors in use; its text stays as
// typed.
TEST_F(PlanWindowTest, LoadsPlanVectorListKeepsItsText) {
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  w.RadioButton4->click();
  TypeAndLeave(w.List_vec, w.Edit1, "3, 2; 900");
  EXPECT_EQ(w.List_vec->Text(), "3, 2; 900");
  ASSERT_EQ(Doc().Model.ActiveVectorCount, 3);
  EXPECT_EQ(std::vector<int>(Doc().ActiveVectors, Doc().ActiveVectors + 3), (std::vector<int>{3, 2, 500}));
}

// Refresh with the hodograph display on draws the positions over one another: photo, with
// its radio button checked whatever was chosen. With it off, the overlay chosen on the panel
// holds.
TEST_F(PlanWindowTest, LoadsPlanRefreshWithTheHodographIsPhoto) {
  struct Case {
    int hodograph;
    bool movieChosen;
    int overlay;  // the overlay drawn, and the radio button checked after the Refresh
  };
  const Case cases[] = {{1, true, 0}, {1, false, 0}, {0, true, 1}, {0, false, 0}};
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  for (const Case& c : cases) {
    const std::string name = "hodograph " + std::to_string(c.hodograph) + (c.movieChosen ? ", movie" : ", photo");
    Doc().Config.CfgShowHodograph = c.hodograph;
    (c.movieChosen ? w.RadioButton6 : w.RadioButton5)->click();
    w.Button_ReView->click();
    EXPECT_EQ(p.OverlayMode, c.overlay) << name;
    EXPECT_EQ(w.RadioButton5->Checked(), c.overlay == 0) << name;
    EXPECT_EQ(w.RadioButton6->Checked(), c.overlay == 1) << name;
  }
  // Switched off again, the panel shows photo, and photo it stays until movie is chosen.
  Doc().Config.CfgShowHodograph = 1;
  w.RadioButton6->click();
  w.Button_ReView->click();
  Doc().Config.CfgShowHodograph = 0;
  w.Button_ReView->click();
  EXPECT_EQ(p.OverlayMode, 0);
  EXPECT_TRUE(w.RadioButton5->Checked());
}

// The user turns the hodograph on and off in the dynamics display dialog of the window and
// refreshes: with the hodograph off, or on and in motion, the mechanism shows with its
// reactions; on and not in motion, the reactions alone.
TEST_F(PlanWindowTest, LoadsPlanHodographSettingsShowOrHideTheMechanism) {
  struct Case {
    bool hodograph, inMotion, mechanism;
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}, {false, true, true}};
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("hodograph ") + (c.hodograph ? "on" : "off") + (c.inMotion ? ", in motion" : ""));
    QTest::mouseClick(w.ForceToolsButton_, Qt::LeftButton);
    ProcessPendingEvents();
    TForce_Tools* dialog = ForceToolsForm(State());
    ASSERT_NE(dialog, nullptr);
    if (dialog->CheckBox6->Checked() != c.hodograph) dialog->CheckBox6->click();
    if (dialog->CheckBox7->Checked() != c.inMotion) dialog->CheckBox7->click();
    QTest::mouseClick(dialog->CFG_VELT, Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_EQ(ForceToolsForm(State()), nullptr);
    w.Button_ReView->click();
    ProcessPendingEvents();
    EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), c.mechanism ? std::set<int>{0} : std::set<int>{});
    EXPECT_GT(RedPixels(w.aDrawBox->Picture()), 50);
  }
}

// With the labels on, every label of the loads (the weight, the reactions with their values)
// lies whole within the plan's rectangle, however far right its arrow ends: no red ink past
// the rectangle's right edge, where a label cut by the picture's edge ("R4-1=4") left its
// first letters. The picture is kept as loads_plan/labels.png for a look.
TEST_F(PlanWindowTest, LoadsPlanLabelsStayWholeWithinThePicture) {
  OpenWeightedFourBar();
  ModelDocument& doc = Doc();
  doc.Model.PlanOptions.NumberVectors = 1;
  // Heavy links: long values in the labels.
  for (int v = 1; v <= 3; ++v) {
    Mass mass = doc.VectorTable()[v].MassProps;
    mass.CentreCount = 1;
    mass.Masses[0] = 2500.0 * v;
    mass.Radius[0] = 0.05 * v;
    doc.VectorTable()[v].MassProps = mass;
  }
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const ImageCanvas& picture = w.aDrawBox->Picture();
  const std::filesystem::path shots = std::filesystem::path(VELT_TEST_OUTPUT_DIR) / "loads_plan";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(picture.Image().save(QString::fromStdString((shots / "labels.png").string())));
  const int* rect = doc.Model.PlanOptions.DrawRect;
  int red = 0, outside = 0;
  for (int y = 0; y < rect[3]; ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != 0x0000FFu) continue;
      ++red;
      if (x >= rect[1] || x < rect[0]) ++outside;
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(outside, 0);
}

// ---- reactions that are not computed ------------------------------------------------------------

namespace {

// The reactions in magenta, a colour no other drawing of these tests uses (text edges blend
// it with the white ground).
constexpr Color kReactionMagenta = 0x00C800C8;
bool Magentaish(Color c) {
  const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c >> 16);
  return r > 120 && b > 120 && g < std::min(r, b) - 60;
}

// Where the reactions' colour shows: the drawing above the scale bar's strip, and the strip.
struct MagentaPlaces {
  int drawing = 0, strip = 0;
  QRect stripBounds;
};
MagentaPlaces Magenta(const ImageCanvas& picture) {
  MagentaPlaces g;
  const int H = picture.Height();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      if (!Magentaish(picture.Pixel(x, y))) continue;
      if (y < H - 60) {
        ++g.drawing;
      } else {
        ++g.strip;
        g.stripBounds |= QRect(x, y, 1, 1);
      }
    }
  return g;
}

// Saves the picture for a look, under the suite's output folder.
void KeepPicture(const ImageCanvas& picture, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VELT_TEST_OUTPUT_DIR) / "reactions_not_computed";
  std::filesystem::create_directories(dir);
  picture.Image().save(QString::fromStdString((dir / name).string()));
}

}  // namespace

// The four-bar's reactions are drawn and nothing is said; with a second contour that is no
// structural group, the four-bar keeps its arrows and the strip below the drawing names the
// other contour, left of the scale bar; a playback frame keeps the note.
TEST_F(PlanWindowTest, LoadsPlanNamesTheContoursWhoseReactionsAreNotComputed) {
  OpenWeightedFourBar();
  Doc().Config.CfgColorReactions = kReactionMagenta;
  TMod_Plan_Reak& w = OpenLoadsPlan();
  const MagentaPlaces planar = Magenta(w.aDrawBox->Picture());
  EXPECT_GT(planar.drawing, 50);
  EXPECT_EQ(planar.strip, 0);

  velt_test::AddContourWithoutGroup(Doc());
  w.Button_ReView->click();
  ProcessPendingEvents();
  const ImageCanvas& picture = w.aDrawBox->Picture();
  const MagentaPlaces mixed = Magenta(picture);
  EXPECT_GT(mixed.drawing, 50);
  EXPECT_GT(mixed.strip, 100);
  EXPECT_GE(mixed.stripBounds.left(), 5);
  EXPECT_LT(mixed.stripBounds.right(), picture.Width() - 150);
  KeepPicture(picture, "loads_plan_four_bar_and_contour_without_group.png");
  PlayFrame(w, 9);
  EXPECT_EQ(Magenta(w.aDrawBox->Picture()).strip, mixed.strip);
}

// The four-bar's contour started at the end of its own crank: nothing places it, so the plan
// draws nothing of it (no weight, no common centre of no mass, no user point at the origin),
// and the strip says why its reactions are not computed, whatever the pass left in the
// contour's failure record.
TEST_F(PlanWindowTest, LoadsPlanOfAContourWithoutAPlacedStartDrawsNothingAndSaysWhy) {
  OpenWeightedFourBar();
  Doc().Config.CfgColorReactions = kReactionMagenta;
  CONTUR& c = Doc().Model.Contours[1];
  c.StartMode = 1;
  c.StartVector = 1;
  // The run's problem box, at the opening and at the refresh.
  DialogScript::Reset();
  for (int i = 0; i < 4; ++i) DialogScript::Push(DialogAnswer::Ok());
  TMod_Plan_Reak& w = OpenLoadsPlan();
  w.Button_ReView->click();
  ProcessPendingEvents();
  const ImageCanvas& picture = w.aDrawBox->Picture();
  KeepPicture(picture, "loads_plan_start_not_placed.png");
  int drawn = 0;
  for (int y = 0; y < picture.Height() - 80; ++y)  // above the strip and the scale bar's text
    for (int x = 0; x < picture.Width(); ++x) drawn += picture.Pixel(x, y) != 0xFFFFFFu;
  EXPECT_EQ(drawn, 0);
  const MagentaPlaces g = Magenta(picture);
  EXPECT_GT(g.strip, 100);
  EXPECT_LT(g.stripBounds.right(), picture.Width() - 150);
}

// A spatial RSSR with masses: no reaction arrow is drawn (none was computed), the weights
// are, and the strip says the spatial contour's reactions are not computed, in either
// language.
TEST_F(PlanWindowTest, LoadsPlanOfASpatialModelDrawsNoReactionsAndSaysSo) {
  OpenWeightedFourBar();
  velt_test::MakeSpatialRssr(Doc());
  Doc().Config.CfgColorReactions = kReactionMagenta;
  for (int language : {0, 1}) {
    State().LangEnglish = language;
    Doc().Host().SetLanguage(language);
    TMod_Plan_Reak& w = OpenLoadsPlan();
    const ImageCanvas& picture = w.aDrawBox->Picture();
    EXPECT_EQ(PositionsShown(picture), std::set<int>{0});
    EXPECT_GT(RedPixels(picture), 50);  // the weights
    const MagentaPlaces g = Magenta(picture);
    EXPECT_EQ(g.drawing, 0);
    EXPECT_GT(g.strip, 100);
    EXPECT_LT(g.stripBounds.right(), picture.Width() - 150);
    KeepPicture(picture, language ? "loads_plan_rssr_en.png" : "loads_plan_rssr_ru.png");
    w.Close();
    ProcessPendingEvents();
  }
  State().LangEnglish = 0;
}

// "Selective" positions with one position in the list, typed into the panel: Refresh draws
// that position with its loads, in photo and in movie alike, whatever position the model
// stands at. (In movie the positions take the contours' colours: the loads' red shows it.)
TEST_F(PlanWindowTest, LoadsPlanRefreshDrawsTheOnePositionSelected) {
  OpenWeightedFourBar();
  TMod_Plan_Reak& w = OpenLoadsPlan();
  w.RadioButton2->click();
  TypeAndLeave(w.List_pol, w.Edit1, "15");
  for (RadioButton* overlay : {w.RadioButton5, w.RadioButton6}) {
    const std::string name = overlay->objectName().toStdString();
    overlay->click();
    w.Button_ReView->click();
    ProcessPendingEvents();
    const ImageCanvas& picture = w.aDrawBox->Picture();
    if (overlay == w.RadioButton5) {
      EXPECT_EQ(PositionsShown(picture), std::set<int>{15}) << name;
    }
    EXPECT_GT(RedPixels(picture), 50) << name;
    EXPECT_EQ(Doc().Model.CurrentPosition, 0) << name;
  }
}

// In movie, each frame of the run shows its own drawing alone: after the frames of positions
// 1 to 10, with the contours' unknowns circled and the labels on, the picture is the one that
// position 10 gives drawn alone; nothing of an earlier frame stays, beside the drawing
// rectangle neither.
TEST_F(PlanWindowTest, LoadsPlanMovieFramesLeaveNothingOfTheFramesBefore) {
  OpenWeightedFourBar();
  Doc().Config.CfgShowContourFunctions = 1;
  Doc().Model.PlanOptions.NumberVectors = 1;
  TMod_Plan_Reak& w = OpenLoadsPlan();
  w.RadioButton6->click();
  w.Button_ReView->click();
  for (int k = 1; k <= 10; ++k) PlayFrame(w, k);
  const QImage played = w.aDrawBox->Picture().Image().copy();
  w.Button_ReView->click();  // position 10 alone, on a fresh picture
  EXPECT_TRUE(w.aDrawBox->Picture().Image() == played);
}

// The view and the scale are the model's, shared by the plan windows: the view angles or a
// fixed scale accepted in the plans stay through the loads plan's Refresh, which takes from
// its own edits only what its user typed there, and its edits then show them.
TEST_F(PlanWindowTest, LoadsPlanRefreshKeepsTheViewAndScaleChosenInThePlans) {
  struct Case {
    const char* what;
    std::function<void(TMod_PLan_Pol&)> choose;  // in the plans
    std::function<double(const PLAN_POL&)> value;
    double chosen;
    Edit* TPlanWindow::*edit;  // the loads plan's edit that shows it
    const char* shown;
  };
  const Case cases[] = {
      {"the view angles",
       [this](TMod_PLan_Pol& plans) {
         TypeAndLeave(plans.Edit5, plans.Edit6, "30");
         TypeAndLeave(plans.Edit6, plans.Edit5, "60");
         plans.Button1->click();
       },
       [](const PLAN_POL& p) { return p.ViewAlpha * 180 / kPi; }, 30, &TPlanWindow::Edit5, "30.00"},
      {"a fixed scale",
       [this](TMod_PLan_Pol& plans) {
         plans.RadioButton9->click();
         TypeAndLeave(plans.Edit2, plans.Edit1, "0.05");
         plans.Button7->click();
       },
       [](const PLAN_POL& p) { return p.Scale; }, 100 / 0.05, &TPlanWindow::Edit2, "0.050"},
  };
  OpenWeightedFourBar();
  TMod_Plan_Reak& loads = OpenLoadsPlan();
  TMod_PLan_Pol& plans = OpenPlans();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.choose(plans);
    ASSERT_NEAR(c.value(Doc().Model.PlanOptions), c.chosen, 1e-9);
    loads.Button_ReView->click();
    EXPECT_NEAR(c.value(Doc().Model.PlanOptions), c.chosen, 1e-9);
    EXPECT_EQ((loads.*c.edit)->Text(), c.shown);
  }
}
