// The plan of one position on a recording canvas: the four-bar's segments, barbs and labels,
// a contour that does not close (its notes once per photo), colours, vector selection,
// trajectories over passes, the load mode, numbers outside their tables, and the plan
// unit's helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plan/calc/draw_plan.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_fixture.h"
#include "tests/support/model_state.h"
#include "tests/support/recording_calls.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

using plan_test::FourBar;
using plan_test::TrackAt;
using velt_test::Calls;
using velt_test::Strokes;

using velt_test::StartsWith;
Calls Texts(const RecordingCanvas& c) { return velt_test::CallsStarting(c, "TextOut"); }

int Count(const Calls& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Each vector: its line with two barbs of 16, then the small arrow over its "r" label; the
// coupler's label stands a quarter of its width to the right of its own place, clear of the
// coupler's line, which it would touch there.
const Calls kFourBarStrokes = {
    "MoveTo(50,450)",  "LineTo(50,350)",  "MoveTo(50,350)",  "LineTo(46,365)",
    "MoveTo(50,350)",  "LineTo(53,365)",  "MoveTo(56,390)",  "LineTo(66,390)",  // A -> B
    "MoveTo(50,350)",  "LineTo(450,50)",  "MoveTo(450,50)",  "LineTo(435,56)",
    "MoveTo(450,50)",  "LineTo(439,62)",  "MoveTo(260,202)", "LineTo(270,202)",  // B -> C
    "MoveTo(450,50)",  "LineTo(450,450)", "MoveTo(450,450)", "LineTo(453,434)",
    "MoveTo(450,450)", "LineTo(446,434)", "MoveTo(422,237)", "LineTo(432,237)",  // C -> D
    "MoveTo(450,450)", "LineTo(50,450)",  "MoveTo(50,450)",  "LineTo(65,453)",
    "MoveTo(50,450)",  "LineTo(65,446)",  "MoveTo(240,420)", "LineTo(250,420)",  // D -> A
};

const Calls kFourBarLabels = {
    "TextOut(54,387,\"r\")",  "TextOut(64,402,\"1\")",  "TextOut(258,199,\"r\")", "TextOut(268,214,\"2\")",
    "TextOut(420,234,\"r\")", "TextOut(430,249,\"3\")", "TextOut(238,417,\"r\")", "TextOut(248,432,\"4\")",
};

TEST(DrawPlan, FourBarFigureLayerDrawsItsSegmentsBarbsAndLabels) {
  FourBar bar;
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);
  EXPECT_EQ(Strokes(canvas), kFourBarStrokes);
  EXPECT_EQ(Texts(canvas), kFourBarLabels);
  // The figure scheme: the drawing rectangle cleared white on both canvases, lines in black.
  EXPECT_EQ(Count(canvas.Calls(), "Rectangle(0,0,600,500)"), 1);
  EXPECT_EQ(Count(second.Calls(), "Rectangle(0,0,600,500)"), 1);
  for (const std::string& s : canvas.Calls()) {
    if (StartsWith(s, "Pen.Color=")) {
      EXPECT_TRUE(s == "Pen.Color=000000" || s == "Pen.Color=FFFFFF") << s;
    }
  }
  EXPECT_EQ(canvas.PenColor(), kColorBlack);
  EXPECT_TRUE(Strokes(second).empty());
  EXPECT_EQ(bar.state.PlanText, "4");
}

TEST(DrawPlan, MaskLayerDrawsTheSameLinesWhiteOnBlack) {
  FourBar bar;
  RecordingCanvas canvas, second;
  bar.Draw(0, canvas, second);
  EXPECT_EQ(Strokes(canvas), kFourBarStrokes);
  const Calls calls = canvas.Calls();
  const auto rect = std::find(calls.begin(), calls.end(), "Rectangle(0,0,600,500)");
  ASSERT_NE(rect, calls.end());
  // Cleared black, then every pen white.
  EXPECT_EQ(Count(Calls(calls.begin(), rect), "Brush.Color=000000"), 1);
  for (auto it = rect; it != calls.end(); ++it) {
    if (StartsWith(*it, "Pen.Color=")) {
      EXPECT_EQ(*it, "Pen.Color=FFFFFF");
    }
  }
}

TEST(DrawPlan, ContourThatDoesNotCloseShowsItsBreakOnThePlanAndInTheStatusBar) {
  FourBar bar;
  bar.model->Units.LengthUnit = 0;  // mm
  // The coupler falls 20 mm short: it would have to end at (0.42, 0.4) to close the contour.
  bar.SetTrack(2, 0, {{0.4, 0.4, 0}, {0.42, 0.4, 0}, 0.02});
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);

  EXPECT_EQ(bar.status,
            (std::vector<std::string>{"1:Размыкание 1-ого контура! ", "2:Увеличить длину 2-ого вектора на 20 мм"}));
  const Calls texts = Texts(canvas);
  EXPECT_EQ(Count(texts, "TextOut(10,2,\"Размыкание 1-ого контура! \")"), 1);
  EXPECT_EQ(Count(texts, "TextOut(20,26,\"Увеличить длину 2-ого вектора на 20 мм\")"), 1);
  EXPECT_DOUBLE_EQ(bar.state.LastBreakIncrease, 0.02);

  // A dashed line from the point the coupler needs back to its drawn end, and the rocker
  // drawn on from that point.
  const Calls s = Strokes(canvas);
  const auto brk = std::find(s.begin(), s.end(), "MoveTo(470,50)");
  ASSERT_NE(brk, s.end());
  EXPECT_EQ(*(brk + 1), "LineTo(450,50)");
  EXPECT_EQ(*(brk + 2), "MoveTo(470,50)");
  EXPECT_EQ(*(brk + 3), "LineTo(450,450)");
  const Calls all = canvas.Calls();
  const auto dash = std::find(all.begin(), all.end(), "Pen.Style=Dash");
  ASSERT_NE(dash, all.end());
  EXPECT_LT(dash - all.begin(), std::find(all.begin(), all.end(), "MoveTo(470,50)") - all.begin());

  // A shortening reads "Reduce length" with the length change as a positive number.
  FourBar shorter;
  shorter.settings.Language = 1;
  shorter.model->Units.LengthUnit = 0;
  shorter.SetTrack(3, 0, {{0.4, 0, 0}, {0.4, 0.05, 0}, -0.05});
  RecordingCanvas c2, s2;
  shorter.Draw(1, c2, s2);
  ASSERT_EQ(shorter.status.size(), 2u);
  EXPECT_EQ(shorter.status[0], "1:Breaking 1st contour! ");
  EXPECT_EQ(shorter.status[1].rfind("2:Reduce length 3st vector on 50 ", 0), 0u) << shorter.status[1];
  EXPECT_DOUBLE_EQ(shorter.state.LastBreakDecrease, -0.05);
}

// A photo lays the positions of a pass over one another on the same layer: the break notes
// are written once, by the first position drawn on it whose contour broke (stepping back
// from position 0, the last position comes first), while the status bar follows every
// position. A movie starts each position on a cleared layer and writes its notes every time.
// Two contours that break at one position get their notes one under the other.
TEST(DrawPlan, BreakNotesAreWrittenOncePerPhotoAndStackedForSeveralContours) {
  struct Case {
    int overlay;
    int contours;
    int selectedFrom;  // positions drawn: all (0) or from this one on
    std::vector<int> order;
    std::vector<std::string> notes;
  };
  const std::string brk1 = "TextOut(10,2,\"Размыкание 1-ого контура! \")";
  const std::string brk2 = "TextOut(10,50,\"Размыкание 2-ого контура! \")";
  auto longer = [](int y, const char* mm) {
    return "TextOut(20," + std::to_string(y) + ",\"Увеличить длину 2-ого вектора на " + mm + " мм\")";
  };
  const Case cases[] = {
      // Photo: position 1's notes only (the coupler 20 mm short there, 30 mm at position 2).
      {0, 1, 0, {0, 1, 2}, {brk1, longer(26, "20")}},
      // Stepping back: position 2 is drawn first.
      {0, 1, 0, {0, 2, 1}, {brk1, longer(26, "30")}},
      // Movie: every broken position writes its own.
      {1, 1, 0, {0, 1, 2}, {brk1, longer(26, "20"), brk1, longer(26, "30")}},
      // Photo of positions 2 on: position 1 is not on the picture, so position 2 writes.
      {0, 1, 2, {0, 1, 2}, {brk1, longer(26, "30")}},
      // Two contours through the coupler: two notes at the position, one under the other.
      {0, 2, 0, {0, 1, 2}, {brk1, longer(26, "20"), brk2, longer(74, "20")}},
      // A new photo on the layer (position 0 again) writes its notes again.
      {0, 1, 0, {0, 1, 2, 0, 1}, {brk1, longer(26, "20"), brk1, longer(26, "20")}},
  };
  for (const Case& c : cases) {
    FourBar bar(3);
    MODEL& m = *bar.model;
    m.Units.LengthUnit = 0;  // mm
    m.PlanOptions.OverlayMode = c.overlay;
    if (c.contours == 2) {
      m.ContourCount = 2;
      m.ContourOrder[1] = 2;
      m.Contours[2] = m.Contours[1];
    }
    if (c.selectedFrom > 0) {
      m.PlanOptions.PositionsMode = 1;
      for (int p = 0; p < 3; ++p) m.PlanOptions.PositionSelected[p] = p >= c.selectedFrom ? 1 : 0;
    }
    bar.SetTrack(2, 1, {{0.4, 0.4, 0}, {0.42, 0.4, 0}, 0.02});
    bar.SetTrack(2, 2, {{0.4, 0.4, 0}, {0.43, 0.4, 0}, 0.03});
    // One canvas for the whole pass, as a layer of the plan windows.
    RecordingCanvas canvas, second;
    for (const int p : c.order) {
      m.CurrentPosition = p;
      DrawPlanIfSelected(m, {kPlanKinematic, 0, 1}, canvas, second, bar.settings, bar.sources, bar.state);
    }
    Calls notes;
    for (const std::string& t : Texts(canvas))
      if (t.find("контура") != std::string::npos || t.find("длину") != std::string::npos) notes.push_back(t);
    EXPECT_EQ(notes, c.notes) << "overlay " << c.overlay << ", contours " << c.contours << ", from " << c.selectedFrom;
    // The status bar has the break of the last position drawn.
    ASSERT_FALSE(bar.status.empty());
    const std::string last = c.order.back() == 1 ? "20" : "30";
    EXPECT_EQ(bar.status.back(), "2:Увеличить длину 2-ого вектора на " + last + " мм");
  }
}

TEST(DrawPlan, ColorModesTakePensFromThePaletteByPositionOrByContour) {
  struct Case {
    int overlay;
    int position;
    const char* pen;
  };
  // Photo: each position in its own colour (column 1, row = position); movie: each contour
  // in its own colour (column 0, row = its place in the solving order).
  const Case cases[] = {
      {0, 0, "Pen.Color=000000"}, {0, 1, "Pen.Color=008000"}, {0, 2, "Pen.Color=FF0000"}, {1, 2, "Pen.Color=000000"}};
  for (const Case& c : cases) {
    FourBar bar(3);
    bar.model->PlanOptions.ColourByPosition = 1;
    bar.model->PlanOptions.OverlayMode = c.overlay;
    Calls last;
    for (int p = 0; p <= c.position; ++p) {
      bar.model->CurrentPosition = p;
      RecordingCanvas canvas, second;
      bar.Draw(1, canvas, second);
      last = canvas.Calls();
    }
    const auto line = std::find(last.begin(), last.end(), "LineTo(50,350)");
    ASSERT_NE(line, last.end());
    const auto pen = std::find_if(std::make_reverse_iterator(line), last.rend(),
                                  [](const std::string& s) { return StartsWith(s, "Pen.Color="); });
    ASSERT_NE(pen, last.rend());
    EXPECT_EQ(*pen, c.pen) << c.overlay << " " << c.position;
    EXPECT_EQ(bar.state.PlanColourMode, c.overlay == 1 ? 2 : 1);
    // Colour modes draw the vectors 2 px wide.
    EXPECT_EQ(Count(last, "Pen.Width=2"), 4);
  }
}

TEST(DrawPlan, VectorSelectionDrawsOnlyTheListedVectorFromItsTrueStart) {
  FourBar bar;
  bar.model->PlanOptions.VectorsMode = 1;
  bar.model->PlanOptions.GridAxes = 3;
  bar.model->ActiveVectorCount = 1;
  bar.active[0] = 2;
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);
  const Calls zeroLeg = {"MoveTo(49,450)", "LineTo(51,450)", "MoveTo(50,449)",
                         "LineTo(50,451)", "MoveTo(50,450)", "LineTo(50,450)"};
  Calls expected = zeroLeg;                                         // the contour's start A at the origin:
  expected.insert(expected.end(), zeroLeg.begin(), zeroLeg.end());  // two legs of no length
  for (const char* s : {"MoveTo(50,450)", "LineTo(450,450)", "MoveTo(450,450)", "LineTo(450,50)",  // C's legs
                        "MoveTo(50,350)", "LineTo(450,50)", "MoveTo(450,50)", "LineTo(435,56)", "MoveTo(450,50)",
                        "LineTo(439,62)", "MoveTo(260,202)", "LineTo(270,202)"})  // the coupler from B
    expected.push_back(s);
  EXPECT_EQ(Strokes(canvas), expected);
  EXPECT_EQ(Texts(canvas), (Calls{"TextOut(258,199,\"r\")", "TextOut(268,214,\"2\")"}));
}

TEST(DrawPlan, HighlightedContourIsWiderWithLargerHeadsAndClippedVectorsGetNoNumber) {
  FourBar bar;
  bar.model->PlanOptions.DrawRect[1] = 300;  // the rectangle cuts the coupler and the rocker
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second, kPlanKinematic, 1);
  EXPECT_EQ(Count(canvas.Calls(), "Pen.Width=3"), 4);
  const Calls s = Strokes(canvas);
  EXPECT_EQ(Count(s, "LineTo(45,369)"), 1);  // a barb of 20 on the crank
  // Only the crank keeps its number: the coupler is cut at x 300, the rocker lies outside.
  EXPECT_EQ(Texts(canvas), (Calls{"TextOut(54,387,\"r\")", "TextOut(64,402,\"1\")"}));
}

TEST(DrawPlan, StructuralSchemeOfAnUnclassifiedContourDrawsPlainLinesWithoutNumbers) {
  FourBar bar;
  bar.settings.StructuralScheme = 1;
  bar.model->Contours[1].TypeCode = 0;
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);
  EXPECT_EQ(Strokes(canvas), (Calls{"MoveTo(50,450)", "LineTo(50,350)", "MoveTo(50,350)", "LineTo(450,50)",
                                    "MoveTo(450,50)", "LineTo(450,450)", "MoveTo(450,450)", "LineTo(50,450)"}));
  EXPECT_TRUE(Texts(canvas).empty());
}

TEST(DrawPlan, LoadModeWithoutTheMechanismOffersTheLoadsOfDrawnVectorsOnly) {
  FourBar bar;
  bar.model->Loads.ForceCount = 2;
  bar.settings.ShowForces = 1;
  bar.settings.ShowArguments = 1;
  std::vector<std::pair<int, int>> offered;
  RecordingCanvas canvas, second;
  // Those offered on the picture (a drawing that finds the lines for the labels offers them too).
  bar.sources.drawers.drawForce = [&](PlanElementContext& ctx, int f) {
    if (&ctx.canvas == &canvas) offered.emplace_back(ctx.vector, f);
  };
  bar.Draw(1, canvas, second, kPlanLoadsOnly);
  EXPECT_TRUE(Strokes(canvas).empty());
  EXPECT_TRUE(Texts(canvas).empty());
  EXPECT_EQ(offered,
            (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}}));
  EXPECT_DOUBLE_EQ(bar.state.ForceScaleRef, 110.0);  // a tenth of width plus height
  bar.settings.ForceScaleOn = 1;
  bar.settings.ForceScale = 42;
  bar.Draw(1, canvas, second, kPlanWithLoads);
  EXPECT_DOUBLE_EQ(bar.state.ForceScaleRef, 42.0);
}

// Each pass of the windows draws the positions in order; a pass that skips position 0 must
// not join its first trajectory point to the last point of the pass before.
TEST(DrawPlan, EveryPassStartsItsTrajectoriesAfresh) {
  FourBar bar(3);
  // The crank's end B moves to (0, 0.1), (0.1, 0), (0.05, 0.05).
  const plan_test::Point3 ends[3] = {{0, 0.1, 0}, {0.1, 0, 0}, {0.05, 0.05, 0}};
  for (int k = 0; k < 3; ++k) bar.SetTrack(1, k, {ends[k]});
  bar.trackList[0] = 1;
  bar.sources.trackVectorCount = 1;
  auto pass = [&]() {
    RecordingCanvas canvas, second;
    for (int p = 0; p < 3; ++p) {
      bar.model->CurrentPosition = p;
      DrawPlanIfSelected(*bar.model, {kPlanKinematic, 0, 1}, canvas, second, bar.settings, bar.sources, bar.state);
    }
    return Strokes(second);
  };
  EXPECT_EQ(pass(), (Calls{"MoveTo(50,350)", "LineTo(150,450)", "MoveTo(150,450)", "LineTo(100,400)"}));
  // Only positions 1 and 2 selected: one segment, from position 1 to position 2.
  bar.model->PlanOptions.PositionsMode = 1;
  bar.model->PlanOptions.PositionSelected[0] = 0;
  EXPECT_EQ(pass(), (Calls{"MoveTo(150,450)", "LineTo(100,400)"}));
  // A caller that starts a pass elsewhere says so.
  bar.state.StartPass();
  RecordingCanvas canvas, second;
  bar.model->CurrentPosition = 2;
  bar.Draw(1, canvas, second);
  EXPECT_TRUE(Strokes(second).empty());
}

TEST(DrawPlanIfSelected, DrawsOnlySelectedPositionsAndNothingAtMinusOne) {
  FourBar bar(5);
  bar.model->PlanOptions.PositionsMode = 1;
  for (int p = 0; p < kPlanPositionFlagCount; ++p) bar.model->PlanOptions.PositionSelected[p] = p == 3;
  for (int p : {-1, 0, 1, 2, 3, 4}) {
    bar.model->CurrentPosition = p;
    RecordingCanvas canvas, second;
    DrawPlanIfSelected(*bar.model, {kPlanKinematic, 0, 1}, canvas, second, bar.settings, bar.sources, bar.state);
    EXPECT_EQ(Strokes(canvas).empty(), p != 3) << p;
    // In photo mode a layer is cleared only at position 0, which is not drawn here.
    EXPECT_EQ(Count(canvas.Calls(), "Rectangle(0,0,600,500)"), 0) << p;
  }
}

TEST(DrawPlan, NumbersOutsideTheirTablesDrawNothingAndAreReportedOnce) {
  FourBar bar;
  MODEL& m = *bar.model;
  m.Contours[1].Vectors[2] = 612;  // the rocker's place holds a vector that cannot exist
  m.ContourCount = 3;
  m.ContourOrder[1] = 60;  // no such contour
  m.ContourOrder[2] = 2;
  m.Contours[2].VectorCount = 1;
  m.Contours[2].Vectors[0] = 1;
  m.Contours[2].StartMode = 1;
  m.Contours[2].StartVector = -7;  // starts at the end of a vector that cannot exist
  m.Contours[1].VectorCount = 4;
  for (int round = 0; round < 2; ++round) {
    RecordingCanvas canvas, second;
    bar.Draw(1, canvas, second);
    // Crank, coupler, ground: the ground starts where the coupler ended.
    const Calls s = Strokes(canvas);
    EXPECT_EQ(Count(s, "LineTo(50,350)"), 1);
    EXPECT_EQ(Count(s, "LineTo(450,50)"), 1);
    EXPECT_EQ(Count(s, "LineTo(450,450)"), 0);
    EXPECT_EQ(Count(s, "LineTo(50,450)"), 1);
  }
  ASSERT_EQ(bar.reports.size(), 3u);
  EXPECT_NE(bar.reports[0].find("612"), std::string::npos);
  EXPECT_NE(bar.reports[1].find("60"), std::string::npos);
  EXPECT_NE(bar.reports[2].find("-7"), std::string::npos);
}

// A contour the solve did not compute, because nothing before it places its start, has no
// place on the plan (its track holds the step before): it is not drawn, and the plan says why
// once. The four-bar it follows is drawn as without it.
TEST(DrawPlan, AContourNotComputedForItsStartIsNotDrawnAndIsNamedOnce) {
  FourBar bar, alone;
  MODEL& m = *bar.model;
  m.ContourCount = 2;
  m.ContourOrder[1] = 2;
  CONTUR& c = m.Contours[2];
  c.VectorCount = 1;
  c.Vectors[0] = 5;
  c.StartMode = 1;
  c.StartVector = 5;  // its own vector
  c.Failure.Broken = kContourStartNotPlaced;
  bar.SetVector(5, 0.2, 0.0);
  bar.SetTrack(5, 0, {{0.3, 0.2, 0}});
  for (int round = 0; round < 2; ++round) {
    RecordingCanvas canvas, second, without, secondWithout;
    bar.Draw(1, canvas, second);
    alone.Draw(1, without, secondWithout);
    EXPECT_EQ(Strokes(canvas), Strokes(without));
  }
  ASSERT_EQ(bar.reports.size(), 1u);
  EXPECT_EQ(bar.reports[0], LangText(0, ProgramMessage::ContourStartNotPlaced, {"2", "5"}));
}

// The tracks are kept in memory between drawings only while no track file of the store
// changes: a rewritten record, or the store's files closed and its folder moved to another
// model, is drawn anew.
TEST(DrawPlan, TracksChangedThroughTheStoreAreDrawnAnew) {
  FourBar bar;
  FourBar other;
  other.SetTrack(2, 0, {{0.2, 0.4, 0}});
  auto coupler = [&] {
    RecordingCanvas canvas, second;
    bar.Draw(1, canvas, second);
    return Strokes(canvas)[9];  // the coupler's line: B -> C
  };
  EXPECT_EQ(coupler(), "LineTo(450,50)");
  bar.SetTrack(2, 0, {{0.3, 0.4, 0}});
  EXPECT_EQ(coupler(), "LineTo(350,50)");
  bar.store.CloseAll();
  bar.store.SetFolder(other.folder.path());
  EXPECT_EQ(coupler(), "LineTo(250,50)");
}

// What a plan window does: the sources and settings come from its document, the tracks are
// read through the document's series, and messages go to the document's host.
TEST(DrawPlan, DrawsOnePositionFromADocument) {
  velt_test::TempFolder folder("velt_plan_doc");
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  doc->SetFolder(folder.path());
  const FourBar bar;
  doc->Model = *bar.model;
  doc->SetVectorTable(bar.vectors);
  const plan_test::Point3 ends[5] = {{}, {0, 0.1, 0}, {0.4, 0.4, 0}, {0.4, 0, 0}, {0, 0, 0}};
  for (int v = 1; v <= 4; ++v) plan_test::WriteTrackPoint(doc->Series(), doc->VectorTracks[v], v, 0, 1, {ends[v]});

  doc->Config.CfgShowArguments = doc->Config.CfgShowContourFunctions = 0;
  doc->Config.CfgShowVectorLinks = doc->Config.CfgShowGears = 0;
  PlanDrawState state;
  auto draw = [&](RecordingCanvas& canvas) {
    RecordingCanvas second;
    DrawPlan(doc->Model, {kPlanKinematic, 0, 1}, canvas, second, PlanSettingsFrom(doc->Config, ui.Language()),
             PlanSourcesFrom(*doc), state);
  };
  RecordingCanvas plain;
  draw(plain);
  EXPECT_EQ(Strokes(plain), kFourBarStrokes);
  EXPECT_EQ(velt_test::CallsStarting(plain, "Ellipse(").size(), 0u);

  // The document's config.ini settings are read at each drawing: the contour's unknowns are
  // circled once they are to be shown.
  doc->Config.CfgShowContourFunctions = 1;
  RecordingCanvas functions;
  draw(functions);
  EXPECT_EQ(velt_test::CallsStarting(functions, "Ellipse(").size(), 2u);

  ui.SetLanguage(1);
  doc->Model.ContourCount = 2;
  doc->Model.ContourOrder[1] = 60;
  RecordingCanvas bad;
  draw(bad);
  EXPECT_TRUE(ui.Showed(0, "The solving order lists contour 60, outside 1-49: it is not drawn."));
}

TEST(DrawPlan, ArgumentsContourFunctionsAndMomentsAreDrawnAtTheirVectors) {
  FourBar bar;
  MODEL& m = *bar.model;
  m.ArgCount = 1;
  m.Args[0].VectorNo = 1;
  m.Args[0].ParamKind = 1;  // the crank's angle: a curved arrow with alpha
  bar.settings.ShowArguments = 1;
  bar.settings.ShowContourFunctions = 1;
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);
  // The crank's argument: a curved arrow (two band edges, two head sides) with alpha; the
  // coupler's and the rocker's angles are the contour's unknowns: circled alphas.
  int alphas = 0, arcs = 0, circles = 0;
  for (const std::string& s : canvas.Calls()) {
    alphas += StartsWith(s, "TextOut") && s.find("\"α\"") != std::string::npos;
    arcs += StartsWith(s, "Arc(");
    circles += StartsWith(s, "Ellipse(");
  }
  EXPECT_EQ(alphas, 3);
  EXPECT_EQ(arcs, 4);
  EXPECT_EQ(circles, 2);

  // Moments in a load mode, at the vector they act on only.
  FourBar loads;
  loads.model->Loads.MomentCount = 2;
  loads.model->Loads.Moments[0].ApplVector = 3;
  loads.model->Loads.Moments[1].ApplVector = 3;
  loads.settings.ShowMoments = 1;
  loads.settings.ColorMoments = kColorRed;
  RecordingCanvas lc, ls;
  loads.Draw(1, lc, ls, kPlanWithLoads);
  const Calls lt = Texts(lc);
  EXPECT_EQ(Count(lt, "TextOut(420,234,\"r\")"), 1);
  int labels = 0;
  for (const std::string& s : lt) labels += s.find("\"M\"") != std::string::npos;
  EXPECT_EQ(labels, 2);
  EXPECT_GE(Count(lc.Calls(), "Pen.Color=0000FF"), 2);
}

// A linked vector's formula follows its number label on the kinematic plan: it starts where
// the label's text ends and covers none of it (a short vector's label and formula otherwise
// lie on one spot). Both label styles.
TEST(DrawPlan, LinkFormulaFollowsTheVectorsLabel) {
  for (const int simple : {0, 1}) {
    SCOPED_TRACE(simple ? "plain numbers" : "r with the number");
    FourBar bar;
    Vector& rocker = bar.vectors[3];
    rocker.LinkSource[1] = 2;
    rocker.LinkSourceParam[1] = 1;
    rocker.LinkType[1] = 0;
    bar.settings.ShowVectorLinks = 1;
    bar.settings.SimpleVectorLabels = simple;
    RecordingCanvas canvas, second;
    bar.Draw(1, canvas, second);
    const std::vector<velt_test::TextBox> boxes = velt_test::TextBoxes(canvas);
    // The rocker's label, then its formula "α3 = α2 +0.00" (the last texts written).
    std::size_t label = boxes.size();
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].text == "3" && (simple || (i > 0 && boxes[i - 1].text == "r"))) label = i;
    ASSERT_LT(label, boxes.size());
    const std::size_t first = simple ? label : label - 1;
    std::size_t formula = label + 1;
    while (formula < boxes.size() && boxes[formula].text != "α") ++formula;
    ASSERT_LT(formula, boxes.size()) << "no formula after the rocker's label";
    for (std::size_t f = formula; f < boxes.size(); ++f)
      for (std::size_t l = first; l <= label; ++l) {
        const CanvasRect& a = boxes[f].box;
        const CanvasRect& b = boxes[l].box;
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << "\"" << boxes[f].text << "\" over \"" << boxes[l].text << "\"";
      }
    EXPECT_GE(boxes[formula].box.left, boxes[label].box.right - 1);
  }
}

// A vector linked in length and in angle has its two formulas one under the other, whole within
// the drawing rectangle and clear of every other label: on the kinematic plan (the positions
// plan, the kinematic editor's picture) and on the loads plan, also where the rocker's label
// leaves the formulas no room before the rectangle's right edge.
TEST(DrawPlan, LinkFormulasLieApartWithinThePicture) {
  struct Case {
    const char* name;
    int planMode;
    int right;  // the drawing rectangle's right edge
  };
  const Case cases[] = {{"kinematic plan", kPlanKinematic, 600},
                        {"kinematic plan, the formulas at the right edge", kPlanKinematic, 490},
                        {"loads plan", kPlanWithLoads, 600},
                        {"loads plan, the formulas at the right edge", kPlanWithLoads, 490}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FourBar bar;
    Vector& rocker = bar.vectors[3];
    rocker.LinkSource[0] = 2, rocker.LinkSourceParam[0] = 0, rocker.LinkType[0] = 2, rocker.LinkCoef[0] = 0.8;
    rocker.LinkSource[1] = 2, rocker.LinkSourceParam[1] = 1, rocker.LinkType[1] = 0, rocker.LinkCoef[1] = 0.1;
    bar.settings.ShowVectorLinks = 1;
    const int* rect = bar.model->PlanOptions.DrawRect;
    bar.model->PlanOptions.DrawRect[1] = c.right;
    RecordingCanvas canvas(640, 500), second(640, 500);
    bar.Draw(1, canvas, second, c.planMode);
    const std::vector<velt_test::TextBox> boxes = velt_test::TextBoxes(canvas);
    int formulas = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const CanvasRect& a = boxes[i].box;
      formulas += boxes[i].text == "=";
      EXPECT_TRUE(a.left >= rect[0] && a.right <= rect[1] && a.top >= rect[2] && a.bottom <= rect[3])
          << "\"" << boxes[i].text << "\" at " << a.left << ", " << a.top;
      for (std::size_t j = 0; j < i; ++j) {
        const CanvasRect& b = boxes[j].box;
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << "\"" << boxes[i].text << "\" at " << a.left << ", " << a.top << " over \"" << boxes[j].text << "\"";
      }
    }
    EXPECT_EQ(formulas, 2);  // one for the length, one for the angle
  }
}

TEST(PaletteColour, WrapsClampsAndRepairsAnEmptyTable) {
  ColorTableData table{};
  int32_t rows = DefaultColorTable(kColorTableCapacity, table);
  ASSERT_EQ(rows, 17);
  EXPECT_EQ(PaletteColour(table, rows, 0, 20), static_cast<Color>(table[3][0]));
  EXPECT_EQ(PaletteColour(table, rows, 1, -4), static_cast<Color>(table[0][1]));
  EXPECT_EQ(PaletteColour(table, rows, 1, 18), static_cast<Color>(table[1][1]));
  int32_t empty = 0;
  EXPECT_EQ(PaletteColour(table, empty, 0, 5), kColorBlack);
  EXPECT_EQ(empty, 1);
  int32_t huge = 900;
  table[500][0] = 0x123456;
  EXPECT_EQ(PaletteColour(table, huge, 0, 500), 0x123456u);
  EXPECT_EQ(huge, kColorTableCapacity);
}

TEST(LinkTableHeight, WalksTheListedContoursAndCountsTheLastGroup) {
  auto model = std::make_unique<MODEL>();
  std::vector<Vector> vectors(kVectorTableSize);
  // Seven contours listed out of record order, one vector each with its length linked: a
  // row of five boxes of 2 h each and a last row of two.
  model->ContourCount = 7;
  const int order[7] = {12, 3, 40, 7, 21, 9, 30};
  for (int j = 0; j < 7; ++j) {
    model->ContourOrder[j] = order[j];
    CONTUR& c = model->Contours[order[j]];
    c.VectorCount = 1;
    c.Vectors[0] = 100 + j;
    vectors[100 + j].LinkSourceParam[0] = 0;
  }
  int height = -1;
  EXPECT_EQ(LinkTableHeight(*model, vectors.data(), 10, height), 7);
  EXPECT_EQ(height, 5 * 20 + 2 * 20);
  // The spatial table counts the third parameter too.
  vectors[103].LinkSourceParam[2] = 1;
  model->Tip_Mod = 1;
  LinkTableHeight(*model, vectors.data(), 10, height);
  EXPECT_EQ(height, 6 * 20 + 2 * 20);
}

TEST(DrawVectorLinks, FormulaOfEachLinkedParameter) {
  auto model = std::make_unique<MODEL>();
  std::vector<Vector> vectors(kVectorTableSize);
  RecordingCanvas none;
  LinkLines hidden{.show = 0, .x = 10, .y = 10, .mainSize = 12, .subSize = 7, .lineStep = 12};
  DrawVectorLinks(*model, vectors.data(), 5, hidden, none, 0);
  EXPECT_EQ(hidden.height, 38);
  EXPECT_TRUE(none.Calls().empty());

  struct Case {
    int param, type;
    double coef;
    Calls tail;  // what follows the source letter and its subscript
  };
  const Case cases[] = {
      {1, 0, 0.5, {"TextOut(51,6,\"+0.5\")"}},
      {1, 3, 2.0, {"TextOut(51,6,\"/2.0\")"}},
      {1, 5, 3.0, {"TextOut(51,6,\"(i=3.0)\")"}},
      {1, 4, 2.0, {"TextOut(53,4,\"2.0\")"}},   // the power as a superscript
      {1, 9, 2.0, {"TextOut(51,6,\"α2.0\")"}},  // no operator: the source letter again
      // A negative term reads with the opposite sign, a difference with the minus sign.
      {1, 0, -0.5, {"TextOut(51,6,\"−0.5\")"}},
      {1, 1, 0.5, {"TextOut(51,6,\"−0.5\")"}},
      {1, 1, -0.5, {"TextOut(51,6,\"+0.5\")"}},
      {1, 0, -0.01, {"TextOut(51,6,\"+0.0\")"}},  // shown as zero
  };
  for (const Case& c : cases) {
    Vector& v = vectors[5];
    v = Vector();
    v.LinkSourceParam[c.param] = 1;
    v.LinkSource[c.param] = 3;
    v.LinkType[c.param] = c.type;
    v.LinkCoef[c.param] = c.coef;
    model->Units.AngleUnit = 2;  // radians: the coefficient as it is
    model->Units.AnglePrecision = 6;
    model->Units.AngleDigits = 1;
    RecordingCanvas canvas;
    LinkLines lines{.show = 1, .x = 0, .y = 0, .mainSize = 12, .subSize = 7, .lineStep = 12};
    DrawVectorLinks(*model, vectors.data(), 5, lines, canvas, 1);
    const Calls t = Texts(canvas);
    ASSERT_GE(t.size(), 5u) << c.type;
    EXPECT_EQ(t[0], "TextOut(5,6,\"α\")");
    EXPECT_EQ(t[1], "TextOut(15,16,\"5\")");
    EXPECT_EQ(t[2], "TextOut(23,6,\"=\")");
    EXPECT_EQ(t[3], "TextOut(33,6,\"α\")");
    EXPECT_EQ(t[4], "TextOut(43,16,\"3\")");
    EXPECT_EQ(Calls(t.begin() + 5, t.end()), c.tail) << c.type;
    EXPECT_EQ(lines.lineCounter, 1);
  }
}

}  // namespace
