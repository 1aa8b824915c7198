// The position plans window, opened from the main window's tool button on an open model and
// driven through its controls: the fitted view of a small four-bar, the scale bar, photo and
// movie playback, the position and vector lists, the scale segment and the coordinates tool.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <filesystem>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "plan/mod_plan_pol.h"
#include "plan/register_plan_windows.h"
#include "plan/str_vm.h"
#include "plan_fixture.h"
#include "platform/input_controls.h"
#include "platform/image_box.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "tests/shell/shell_test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDrawWidth = 630, kDrawHeight = 480;

// Whether anything other than the background is drawn within 1 px of (x, y).
bool InkNear(const ImageCanvas& picture, int x, int y, Color background) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= picture.Width() || py >= picture.Height()) continue;
      if (picture.Pixel(px, py) != background) return true;
    }
  return false;
}

// The mouse moves over a control with no button pressed.
void MoveMouse(QWidget* control, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), control->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(control, &move);
}

}  // namespace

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
    const fs::path folder = home_ / "bar";
    fs::create_directories(folder);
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

  // A copy of the example four-bar (37 positions, the crank turning by 10 degrees a step).
  void OpenExampleFourBar() {
    const fs::path folder = home_ / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(OpenModelFolder(Doc(), folder.string(), &error)) << error;
  }

  // Opens the plans from their tool button with the drawing at 630 x 480.
  TMod_PLan_Pol& OpenPlans() {
    QTest::mouseClick(Main().Button("Plan_pol0"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* w = dynamic_cast<TMod_PLan_Pol*>(OpenWindow(ChildWindowId::ModPLanPol));
    EXPECT_NE(w, nullptr);
    // At the size it opens with, every text of the window shows whole.
    EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(w)), "");
    const int panel = w->width() - w->aDrawBox->width();
    w->SetClientSize(panel + kDrawWidth, kDrawHeight);
    ProcessPendingEvents();
    return *w;
  }

  void Type(Edit* edit, const std::string& text) {
    edit->setFocus();
    edit->SetText(text);
    if (edit->OnExit) edit->OnExit();
  }

  // Screen point of a model point (x, y) with the window's fitted view.
  QPoint Screen(double x, double y) {
    const PLAN_POL& p = Doc().Model.PlanOptions;
    return {static_cast<int>(std::lround(p.ViewOrigin[0] + p.Scale * x)),
            static_cast<int>(std::lround(p.ViewOrigin[1] - p.Scale * y))};
  }
};

TEST_F(PlanWindowTest, OpensFromItsButtonAndFitsTheFourBar) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  EXPECT_EQ(w.objectName(), "TMod_PLan_Pol");
  EXPECT_TRUE(Main().Button("Plan_pol0")->isChecked());
  ASSERT_EQ(w.aDrawBox->width(), kDrawWidth);
  ASSERT_EQ(w.aDrawBox->height(), kDrawHeight);

  const PLAN_POL& p = Doc().Model.PlanOptions;
  EXPECT_NEAR(p.Scale, 1000, 1e-6);
  EXPECT_NEAR(p.ViewOrigin[0], 105, 1e-6);
  EXPECT_NEAR(p.ViewOrigin[1], 420, 1e-6);
  EXPECT_EQ(p.DrawRect[3], kDrawHeight - 40);

  const ImageCanvas& picture = w.aDrawBox->Picture();
  const QPoint corners[4] = {{105, 420}, {105, 320}, {505, 20}, {505, 420}};
  for (int i = 0; i < 4; ++i) {
    const QPoint a = corners[i], b = corners[(i + 1) % 4];
    EXPECT_TRUE(InkNear(picture, a.x(), a.y(), kColorWhite)) << "corner " << i;
    EXPECT_TRUE(InkNear(picture, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2, kColorWhite)) << "side " << i;
  }
  // Inside the quadrilateral nothing is drawn.
  EXPECT_FALSE(InkNear(picture, 300, 300, kColorWhite));

  // The scale bar: 100 px for 0.1 m, its text in the edit and beside the bar.
  EXPECT_EQ(w.Edit2->Text(), "0.100");
  EXPECT_EQ(w.WindowState().ScaleBarText.rfind("0.100 м", 0), 0u) << w.WindowState().ScaleBarText;
  const int barY = kDrawHeight - 18;
  EXPECT_TRUE(InkNear(picture, kDrawWidth - 140 + 50, barY, kColorWhite));
  int textInk = 0;
  for (int y = kDrawHeight - 40; y < kDrawHeight; ++y)
    for (int x = kDrawWidth - 140; x < kDrawWidth; ++x) textInk += picture.Pixel(x, y) != kColorWhite;
  EXPECT_GT(textInk, 100 + 20);  // the bar and the glyphs of its text
}

TEST_F(PlanWindowTest, ScaleBarNamesItsUnitInTheInterfaceLanguage) {
  struct Case {
    int english;
    int lengthUnit;
    const char* text;
  };
  const Case cases[] = {{0, 2, "0.100 м"}, {1, 2, "0.100 m"}, {1, 0, "100.000 mm"}, {0, 1, "10.000 см"}};
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  for (const Case& c : cases) {
    LangEnglish = c.english;
    SetLengthUnit(Doc().Model.Units, c.lengthUnit);
    w.RunPanelDraw(4);
    EXPECT_EQ(w.WindowState().ScaleBarText, c.text) << "language " << c.english << ", unit " << c.lengthUnit;
  }
  LangEnglish = 0;
}

TEST_F(PlanWindowTest, PhotoPlaybackAccumulatesAndMovieReplaces) {
  OpenExampleFourBar();
  ModelDocument& doc = Doc();
  doc.Model.PlanOptions.OverlayMode = 0;
  TMod_PLan_Pol& w = OpenPlans();
  const Color bg = static_cast<Color>(doc.Config.CfgBackgroundColor);

  // The run window's step: make a position current, solve it, ask for a frame.
  SolveContext ctx(doc);
  auto frame = [&](int position) {
    doc.Model.CurrentPosition = position;
    ASSERT_TRUE(SolvePosition(ctx, doc.Model, doc.VectorTable()));
    w.RunPanelDraw(1);
  };
  // The middle of the coupler (vector 2, from the crank's end A) at the position solved.
  auto couplerMiddle = [&] {
    const Vector* v = doc.VectorTable();
    const double ax = v[1].Value[0] * std::cos(v[1].Value[1]), ay = v[1].Value[0] * std::sin(v[1].Value[1]);
    return Screen(ax + 0.5 * v[2].Value[0] * std::cos(v[2].Value[1]), ay + 0.5 * v[2].Value[0] * std::sin(v[2].Value[1]));
  };
  frame(0);
  const QPoint first = couplerMiddle();
  frame(9);
  const QPoint ninth = couplerMiddle();
  ASSERT_GT(std::abs(first.x() - ninth.x()) + std::abs(first.y() - ninth.y()), 4);
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), first.x(), first.y(), bg));
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), ninth.x(), ninth.y(), bg));

  // Movie: each frame replaces the one before.
  w.RadioButton6->click();
  w.Button_ReView->click();
  frame(0);
  frame(9);
  EXPECT_FALSE(InkNear(w.aDrawBox->Picture(), first.x(), first.y(), bg));
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), ninth.x(), ninth.y(), bg));
  EXPECT_EQ(doc.Model.CurrentPosition, 9);  // the window leaves the position as it found it
}

TEST_F(PlanWindowTest, PositionListSetsOnlyTheFlagsThePlanHas) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  MODEL& m = Doc().Model;
  m.PositionCount = 721;
  for (int32_t& f : m.PlanOptions.VectorSelected) f = 7;
  for (int32_t& f : m.PlanOptions.PositionSelected) f = 1;
  w.RadioButton2->click();
  EXPECT_EQ(m.PlanOptions.PositionsMode, 1);
  Type(w.List_pol, "3 199 199 200 450 720");
  for (int i = 0; i < PlanPositionFlagCount; ++i)
    EXPECT_EQ(m.PlanOptions.PositionSelected[i], i == 3 || i == 199 ? 1 : 0) << i;
  for (int32_t f : m.PlanOptions.VectorSelected) EXPECT_EQ(f, 7);
  EXPECT_EQ(w.WindowState().PositionListCount, 6);

  // An empty list clears every flag.
  Type(w.List_pol, "");
  for (int i = 0; i < PlanPositionFlagCount; ++i) EXPECT_EQ(m.PlanOptions.PositionSelected[i], 0) << i;
}

TEST_F(PlanWindowTest, VectorListIsTheWindowsOwn) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  ModelDocument& doc = Doc();
  const int before = doc.Model.ActiveVectorCount;
  std::vector<int> program(doc.ActiveVectors, doc.ActiveVectors + before);
  EXPECT_EQ(w.List_vec->Text(), "1 2 3 4");
  w.RadioButton4->click();
  Type(w.List_vec, "3, 2; 900");
  EXPECT_EQ(w.List_vec->Text(), "3 2 500");
  ASSERT_EQ(w.SelectedVectorCount(), 3);
  EXPECT_EQ(w.SelectedVectors()[0], 3);
  // The program's list of vectors in use, which the masses window and the reports follow,
  // stays as the contours give it.
  EXPECT_EQ(doc.Model.ActiveVectorCount, before);
  EXPECT_EQ(std::vector<int>(doc.ActiveVectors, doc.ActiveVectors + before), program);

  // Only the selected vectors are drawn: the crank (vector 1) is gone.
  w.Button_ReView->click();
  const ImageCanvas& picture = w.aDrawBox->Picture();
  EXPECT_FALSE(InkNear(picture, 105, 370, kColorWhite));
  EXPECT_TRUE(InkNear(picture, 305, 170, kColorWhite));  // the coupler
}

TEST_F(PlanWindowTest, ScaleSegmentOfZeroOrLessIsRefused) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  MODEL& m = Doc().Model;
  w.RadioButton9->click();
  ASSERT_TRUE(w.Edit2->isEnabled());
  for (const char* bad : {"0", "-50"}) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Ok());
    Type(w.Edit2, bad);
    w.Button7->click();
    EXPECT_EQ(DialogScript::Asked().size(), 1u) << bad;
    EXPECT_NEAR(m.PlanOptions.Scale, 1000, 1e-6) << bad;
    EXPECT_EQ(w.Edit2->Text(), "0.100") << bad;
  }
  // A positive segment is taken: 0.2 m on 100 px, and the fit keeps it.
  Type(w.Edit2, "0.2");
  w.Button7->click();
  EXPECT_NEAR(m.PlanOptions.Scale, 500, 1e-6);
  EXPECT_EQ(w.Edit2->Text(), "0.200");
}

TEST_F(PlanWindowTest, CoordinatesToolKeepsTheMovedOrigin) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  const PLAN_POL& p = Doc().Model.PlanOptions;
  w.Button2->click();
  // The first move puts the origin under the mouse, the next ones move it along.
  MoveMouse(w.aDrawBox, {200, 300});
  MoveMouse(w.aDrawBox, {230, 310});
  // (The origin is carried in whole pixels from where it stood, as the tool takes it.)
  EXPECT_NEAR(p.ViewOrigin[0], 230, 1.0);
  EXPECT_NEAR(p.ViewOrigin[1], 310, 1.0);
  const double x = p.ViewOrigin[0], y = p.ViewOrigin[1];
  QTest::mouseClick(w.aDrawBox, Qt::LeftButton, {}, QPoint(230, 310));
  ProcessPendingEvents();
  EXPECT_EQ(p.ViewOrigin[0], x);
  EXPECT_EQ(p.ViewOrigin[1], y);
  EXPECT_NEAR(p.ViewOrigin[0], 230, 1.0);
  EXPECT_NEAR(p.ViewOrigin[1], 310, 1.0);
  EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), 230, 260, kColorWhite));  // the crank, moved
  // Refresh keeps the view too.
  w.Button_ReView->click();
  EXPECT_EQ(p.ViewOrigin[0], x);
  EXPECT_EQ(p.ViewOrigin[1], y);
}

TEST_F(PlanWindowTest, PictureIsSavedIntoTheModelFolderWithoutAReportsFolder) {
  OpenSmallFourBar();
  TMod_PLan_Pol& w = OpenPlans();
  Main().Program().ReportDir.clear();
  w.Button5->click();
  ImageCanvas saved;
  ASSERT_TRUE(saved.LoadPicture((home_ / "bar" / "PL_VELT.bmp").string()));
  EXPECT_EQ(saved.Width(), kDrawWidth);
  EXPECT_EQ(saved.Height(), kDrawHeight);
}

// The loads and reactions plan from its tool button, in both languages: every text whole and
// no control over a caption.
TEST_F(PlanWindowTest, LoadsPlanTextsFitInBothLanguages) {
  OpenExampleFourBar();
  for (int language : {0, 1}) {
    LangEnglish = language;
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
  LangEnglish = 0;
}

TEST_F(PlanWindowTest, StructureWindowTextsFitInBothLanguages) {
  OpenExampleFourBar();
  for (int language : {0, 1}) {
    LangEnglish = language;
    QTest::mouseClick(Main().Button("StrVM1"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* w = dynamic_cast<TStrVM*>(OpenWindow(ChildWindowId::StrVM));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(w)), "") << "language " << language;
    w->Close();
    ProcessPendingEvents();
  }
  LangEnglish = 0;
}

// What the plans and the structure window draw of the example four-bar over its cycle, the
// circled angle symbols beside the links included, stays within the drawing: nothing
// touches the picture's edges or runs into the strip below (the scale bar, the structure
// table). Checked at the size each window opens with and at a narrower and a wider one.
TEST_F(PlanWindowTest, TheDrawingOfTheExampleFitsThePicture) {
  OpenExampleFourBar();
  const Color bg = static_cast<Color>(Doc().Config.CfgBackgroundColor);
  ASSERT_EQ(Doc().Config.CfgBackgroundMode, 0);
  ASSERT_NE(Doc().Config.CfgShowArguments + Doc().Config.CfgShowContourFunctions, 0);
  struct Case {
    const char* button;
    ChildWindowId id;
  };
  for (const Case& c : {Case{"Plan_pol0", ChildWindowId::ModPLanPol}, Case{"StrVM1", ChildWindowId::StrVM}}) {
    QTest::mouseClick(Main().Button(c.button), Qt::LeftButton);
    ProcessPendingEvents();
    auto* w = dynamic_cast<TPlanWindow*>(OpenWindow(c.id));
    ASSERT_NE(w, nullptr) << c.button;
    const int panel = w->width() - w->aDrawBox->width();
    for (const int drawWidth : {0, 420, 900}) {
      if (drawWidth > 0) {
        w->SetClientSize(panel + drawWidth, w->height());
        ProcessPendingEvents();
      }
      const ImageCanvas& picture = w->aDrawBox->Picture();
      const int strip = w->WindowState().StripHeight;
      const QRect plan(0, 0, picture.Width(), picture.Height() - strip);
      const InkInArea ink = FindInk(picture.Image(), plan, bg);
      const std::string where = std::string(c.button) + " at " + std::to_string(picture.Width()) + " x " +
                                std::to_string(picture.Height());
      ASSERT_FALSE(ink.bounds.isEmpty()) << where;
      EXPECT_GE(ink.bounds.left(), 1) << where;
      EXPECT_GE(ink.bounds.top(), 1) << where;
      EXPECT_LE(ink.bounds.right(), plan.right() - 1) << where;
      // The symbols at the left of the structure table and the number at its first box's
      // corner stand a pixel or two above its strip.
      const InkInArea right = FindInk(picture.Image(), plan.adjusted(100, 0, 0, 0), bg);
      EXPECT_LE(right.bounds.bottom(), plan.bottom() - 1) << where;
    }
    w->Close();
    ProcessPendingEvents();
  }
}
