// The boxes and mouse tools that the position plans and the loads plan share, driven as a user
// drives them on the example crank-slider: the scale accepted by tabbing onto its button, a
// refused scale text given back, the fragment tool after the origin was moved, and the view
// point tool on a planar model.
#include <ostream>
#include <string>

#include "plan/windows/str_vm.h"
#include "tests/plan/windows/plan_window_fixture.h"
#include "tests/support/typed_text.h"

namespace {

std::string KindName(PlanWindowKind kind) {
  return kind == PlanWindowKind::Positions ? "positions" : kind == PlanWindowKind::Loads ? "loads" : "structure";
}

}  // namespace

// The window of `kind` from its tool button on the open model.
class PlanKindTest : public PlanWindowTest {
 protected:
  TPlanWindow& OpenKind(PlanWindowKind kind) {
    if (kind == PlanWindowKind::Positions) return OpenPlans();
    if (kind == PlanWindowKind::Loads) return OpenLoadsPlan();
    QTest::mouseClick(Main().Button("StrVM1"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* w = dynamic_cast<TStrVM*>(OpenWindow(ChildWindowId::StrVM));
    EXPECT_NE(w, nullptr);
    return *w;
  }

  // The mouse moved to `at` and clicked there, as a user ends a tool.
  static void ClickAt(TPlanWindow& w, QPoint at) {
    MoveMouse(w.aDrawBox, at);
    QTest::mouseClick(w.aDrawBox, Qt::LeftButton, {}, at);
    ProcessPendingEvents();
  }
};

class PlanToolsTest : public PlanKindTest, public ::testing::WithParamInterface<PlanWindowKind> {
 protected:
  // The window of `kind` from its tool button on the example crank-slider.
  TPlanWindow& OpenOnCrankSlider(PlanWindowKind kind) {
    OpenExample("crank_slider");
    return OpenKind(kind);
  }

  // The user's choice of "Фотография" (photo) or "Кино" (movie), taken by Refresh.
  static void ChooseOverlay(TPlanWindow& w, bool movie) {
    (movie ? w.RadioButton6 : w.RadioButton5)->click();
    w.Button_ReView->click();
  }
};

// The scale button in the three plan windows.
class ScaleButtonTest : public PlanToolsTest {};

// Tabbing from the scale segment onto its "-> принять" accepts the segment, as a click does, in
// the position plans and the loads plan; the structure window's button waits for a click.
TEST_P(ScaleButtonTest, TabbingOntoItAcceptsTheScale) {
  const PlanWindowKind kind = GetParam();
  TPlanWindow& w = OpenOnCrankSlider(kind);
  const PLAN_POL& p = Doc().Model.PlanOptions;
  w.RadioButton9->click();
  ASSERT_TRUE(w.Edit2->isEnabled());
  const double scale = p.Scale;
  ASSERT_GT(std::fabs(scale - 500), 50);

  Focus(w.Edit2);
  velt_test::TypeOver(w.Edit2, "0.2");
  QTest::keyClick(w.Edit2, Qt::Key_Tab);
  ProcessPendingEvents();
  ASSERT_EQ(QApplication::focusWidget(), w.Button7);
  if (kind == PlanWindowKind::Structure) {
    EXPECT_EQ(p.Scale, scale);
    EXPECT_EQ(w.Edit2->Text(), "0.2");
    return;
  }
  EXPECT_NEAR(p.Scale, 500, 1e-6) << KindName(kind);  // 100 px for 0.2 m
  EXPECT_EQ(w.Edit2->Text(), "0.200") << KindName(kind);
}

// Letters in the scale box are refused once and give way to the segment last accepted, as a
// length of 0 or less does: leaving the boxes again says nothing more. The loads plan takes
// the segment when a view-centre box is left, the position plans when "-> принять" is clicked.
TEST_P(PlanToolsTest, ARefusedScaleTextGivesWayToTheLastAccepted) {
  const PlanWindowKind kind = GetParam();
  TPlanWindow& w = OpenOnCrankSlider(kind);
  const PLAN_POL& p = Doc().Model.PlanOptions;
  w.RadioButton9->click();
  // Commits the scale box as this window does.
  auto commit = [&] {
    if (kind == PlanWindowKind::Loads) {
      TypeAndLeave(w.Edit1, w.Edit4, w.Edit1->Text());
      Focus(w.Edit3);
    } else {
      QTest::mouseClick(w.Button7, Qt::LeftButton);
      ProcessPendingEvents();
    }
  };
  velt_test::TypeOver(w.Edit2, "0.25");
  commit();
  ASSERT_NEAR(w.WindowState().MetresPerBar, 0.25, 1e-12);
  const double scale = p.Scale;

  for (const char* refused : {"abc", "-1"}) {
    velt_test::AnswerSpareBoxes();
    velt_test::TypeOver(w.Edit2, refused);
    commit();
    ASSERT_EQ(velt_test::BoxTexts().size(), 1u) << refused;
    EXPECT_EQ(w.Edit2->Text(), "0.250") << refused;
    EXPECT_NEAR(w.WindowState().MetresPerBar, 0.25, 1e-12) << refused;
    // The boxes left again, the scale accepted again: no word of the refused text.
    commit();
    commit();
    EXPECT_EQ(velt_test::BoxTexts().size(), 1u) << refused;
    EXPECT_EQ(p.Scale, scale) << refused;
  }
  DialogScript::Reset();
}

// The origin moved with the coordinates tool ("Координаты"), a frame drawn with the fragment
// tool round the crank's pivot (the model's origin) on the picture shown: the zoomed view
// shows the part of the model that was framed, its middle at the middle of the drawing, in
// photo and in movie mode.
TEST_P(PlanToolsTest, TheFragmentZoomsIntoWhatWasFramedAfterTheOriginMoved) {
  const PlanWindowKind kind = GetParam();
  TPlanWindow& w = OpenOnCrankSlider(kind);
  const PLAN_POL& p = Doc().Model.PlanOptions;
  for (const bool movie : {true, false}) {
    const std::string name = KindName(kind) + (movie ? ", movie" : ", photo");
    if (p.MouseMode != 0) w.RadioButton7->click();  // the whole model again
    ChooseOverlay(w, movie);
    ASSERT_EQ(p.MouseMode, 0) << name;
    w.Button2->click();
    MoveMouse(w.aDrawBox, {200, 250});
    ClickAt(w, {260, 230});
    const double scale = p.Scale, originX = p.ViewOrigin[0], originY = p.ViewOrigin[1];
    ASSERT_NEAR(originX, 260, 1.0) << name;

    // A frame of 80 x 60 px round the pivot, in the model's metres.
    const QRect frame(QPoint(220, 200), QSize(80, 60));
    auto model = [&](QPoint at) { return QPointF((at.x() - originX) / scale, (originY - at.y()) / scale); };
    const QPointF low = model(frame.bottomLeft()), high = model(frame.topRight());
    w.Del_arg->click();
    ClickAt(w, frame.topLeft());
    ClickAt(w, frame.bottomRight());
    ASSERT_EQ(w.WindowState().MouseTool, 0) << name;

    // The framed part on the screen now: its middle at the fit centre, the whole of it inside
    // the drawing rectangle and filling a good part of it.
    auto screen = [&](QPointF m) {
      return QPointF(p.ViewOrigin[0] + p.Scale * m.x(), p.ViewOrigin[1] - p.Scale * m.y());
    };
    const QRectF shown(screen(QPointF(low.x(), high.y())), screen(QPointF(high.x(), low.y())));
    EXPECT_GT(p.Scale, 3 * scale) << name;
    EXPECT_NEAR(shown.center().x(), p.FitCentreX, 4) << name;
    EXPECT_NEAR(shown.center().y(), p.FitCentreY, 4) << name;
    const QRectF room(QPointF(p.DrawRect[0], p.DrawRect[2]), QPointF(p.DrawRect[1], p.DrawRect[3]));
    EXPECT_TRUE(room.contains(shown)) << name;
    EXPECT_GT(shown.width(), room.width() / 2) << name;
    // The crank's pivot is drawn where the view puts it.
    const QPointF pivot = screen({0, 0});
    EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), static_cast<int>(pivot.x()), static_cast<int>(pivot.y()), kColorWhite))
        << name;
  }
}

// On a planar model the view point tool ("Точка обзора") turns nothing, and its ending click
// leaves no frame of the tool behind: the picture is the one a fresh drawing of the same view
// in movie mode gives (the tool draws in movie mode), whichever overlay was chosen.
TEST_P(PlanToolsTest, TheViewPointToolLeavesNothingBehindOnAPlanarModel) {
  const PlanWindowKind kind = GetParam();
  TPlanWindow& w = OpenOnCrankSlider(kind);
  ASSERT_EQ(Doc().Model.Tip_Mod, 0);
  for (const bool movie : {true, false}) {
    const std::string name = KindName(kind) + (movie ? ", movie" : ", photo");
    ChooseOverlay(w, movie);
    w.Button3->click();
    MoveMouse(w.aDrawBox, {300, 200});
    ClickAt(w, {340, 230});
    ASSERT_EQ(w.WindowState().MouseTool, 0) << name;
    const QImage ended = w.aDrawBox->Picture().Image().copy();
    ChooseOverlay(w, true);
    EXPECT_TRUE(w.aDrawBox->Picture().Image() == ended) << name;
  }
}

namespace {

// A window and a scale mode: the whole model ("вся модель") or a fixed scale ("по выбранному
// значению").
struct RefitCase {
  PlanWindowKind kind;
  bool fixedScale;
};

std::string RefitName(const RefitCase& c) { return KindName(c.kind) + (c.fixedScale ? "_fixed" : "_whole"); }
void PrintTo(const RefitCase& c, std::ostream* out) { *out << RefitName(c); }

}  // namespace

class RefitTest : public PlanKindTest, public ::testing::WithParamInterface<RefitCase> {};

// A fragment framed on the example four-bar, at the fitted scale or at a fixed scale of 0.1 m
// typed and accepted (Tab onto "-> принять", a click on it in the structure window): the refit
// that zooms into the frame, and every Refresh after it, gives the same picture and the same
// scale bar. The fixed scale's edit keeps the scale chosen. Choosing the fixed scale afterwards
// without typing one keeps the scale the view was fitted at: Refresh gives the same picture.
TEST_P(RefitTest, ARefitNeverZoomsTwice) {
  const auto [kind, fixed] = GetParam();
  OpenExampleFourBar();
  TPlanWindow& w = OpenKind(kind);
  const PLAN_POL& p = Doc().Model.PlanOptions;
  if (fixed) {
    w.RadioButton9->click();
    ASSERT_TRUE(w.Edit2->isEnabled());
    Focus(w.Edit2);
    velt_test::TypeOver(w.Edit2, "0.1");
    if (kind == PlanWindowKind::Structure) {
      QTest::mouseClick(w.Button7, Qt::LeftButton);
    } else {
      QTest::keyClick(w.Edit2, Qt::Key_Tab);
    }
    ProcessPendingEvents();
    ASSERT_NEAR(p.Scale, 1000, 1e-6);  // 0.1 m on 100 px
  }
  const double whole = p.Scale;

  // A frame of a third of the drawing round its middle.
  const QRect room(QPoint(p.DrawRect[0], p.DrawRect[2]), QPoint(p.DrawRect[1], p.DrawRect[3]));
  const QRect frame(room.center() - QPoint(room.width() / 6, room.height() / 6), room.size() / 3);
  w.Del_arg->click();
  ClickAt(w, frame.topLeft());
  ClickAt(w, frame.bottomRight());
  ASSERT_EQ(w.WindowState().MouseTool, 0);
  ASSERT_EQ(p.MouseMode, 1);
  // The structure window zooms at the refit that follows, the others at once.
  w.Button_ReView->click();
  ProcessPendingEvents();
  const double zoomed = p.Scale;
  EXPECT_GT(zoomed, 1.9 * whole);
  const std::string bar = w.WindowState().ScaleBarText;
  const QImage shown = w.aDrawBox->Picture().Image().copy();
  for (int k = 1; k <= 3; ++k) {
    w.Button_ReView->click();
    ProcessPendingEvents();
    EXPECT_EQ(p.Scale, zoomed) << "Refresh " << k;
    EXPECT_EQ(w.WindowState().ScaleBarText, bar) << "Refresh " << k;
    EXPECT_TRUE(w.aDrawBox->Picture().Image() == shown) << "Refresh " << k;
    if (fixed) {
      EXPECT_EQ(w.Edit2->Text(), "0.100") << "Refresh " << k;
    }
  }
  if (fixed) return;
  w.RadioButton9->click();
  EXPECT_NEAR(100 / QString::fromStdString(w.Edit2->Text()).toDouble(), whole,
              0.01 * whole);  // the fitted scale's segment
  w.Button_ReView->click();
  ProcessPendingEvents();
  EXPECT_EQ(p.Scale, zoomed) << "fixed scale chosen";
  EXPECT_EQ(w.WindowState().ScaleBarText, bar) << "fixed scale chosen";
  EXPECT_TRUE(w.aDrawBox->Picture().Image() == shown) << "fixed scale chosen";
}

INSTANTIATE_TEST_SUITE_P(
    PlanWindows, RefitTest,
    ::testing::Values(RefitCase{PlanWindowKind::Positions, false}, RefitCase{PlanWindowKind::Positions, true},
                      RefitCase{PlanWindowKind::Loads, false}, RefitCase{PlanWindowKind::Loads, true},
                      RefitCase{PlanWindowKind::Structure, false}, RefitCase{PlanWindowKind::Structure, true}),
    [](const auto& info) { return RefitName(info.param); });
INSTANTIATE_TEST_SUITE_P(PlanWindows, PlanToolsTest,
                         ::testing::Values(PlanWindowKind::Positions, PlanWindowKind::Loads),
                         [](const auto& info) { return KindName(info.param); });
INSTANTIATE_TEST_SUITE_P(PlanWindows, ScaleButtonTest,
                         ::testing::Values(PlanWindowKind::Positions, PlanWindowKind::Loads, PlanWindowKind::Structure),
                         [](const auto& info) { return KindName(info.param); });
