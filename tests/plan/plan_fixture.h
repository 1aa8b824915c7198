#pragma once
// A planar four-bar for the plan tests: crank AB 0.1 m at 90 degrees, coupler BC 0.5, rocker
// CD 0.4, ground DA 0.4, with A(0, 0), B(0, 0.1), C(0.4, 0.4), D(0.4, 0) as contour 1 of
// vectors 1-4. The vector ends of each position are written to real track files, as the
// track computation leaves them, in a temporary model folder of the fixture's series store.
// The view puts the origin at
// (50, 450) with 1000 px per metre, so A, B, C, D are drawn at (50, 450), (50, 350),
// (450, 50), (450, 450).
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/color_table.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/tracks.h"
#include "plan/calc/draw_plan.h"
#include "tests/support/temp_folder.h"

namespace plan_test {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// One position of a vector track: its end and, for a contour that does not close, the end it
// would need and the length change.
struct TrackAt {
  Point3 end;
  Point3 needed{};
  double change = 0;
};

// Writes position k of the track of vector v ("v.vc", created with `positions` blank records
// on first use) through `store`, as the track computation leaves it; the record in memory then
// no longer holds the position, so a drawing must read the file.
inline void WriteTrackPoint(SeriesStore& store, Point_K& t, int v, int k, int positions, const TrackAt& at) {
  if (t.FileName[0] == 0) {
    const std::string name = std::to_string(v) + ".vc";
    std::snprintf(t.FileName, sizeof t.FileName, "%s", name.c_str());
    PointRecOpen(store, t, SeriesCreate);
    PointRecWrite(store, t, SeriesOpBlank, 0, positions);
  }
  const double end[3] = {at.end.x, at.end.y, at.end.z};
  const double needed[3] = {at.needed.x, at.needed.y, at.needed.z};
  for (int i = 0; i < kTrackChannelCount; ++i) {
    t.Channels[i].CurY = i < 3 ? end[i] : 0.0;
    t.Channels[i].CurX = i < 3 ? needed[i] : (i == 3 ? at.change : 0.0);
  }
  PointRecWrite(store, t, SeriesOpPut, k, positions);
  for (Graf& g : t.Channels) g.CurX = g.CurY = -99;
}

class FourBar {
 public:
  explicit FourBar(int positions = 1) : positions_(positions) {
    MODEL& m = *model;
    m.Tip_Mod = 0;
    m.PositionCount = positions;
    m.CurrentPosition = 0;
    m.ArgCount = 0;
    m.ContourCount = 1;
    m.ContourOrder[0] = 1;
    m.ActiveVectorCount = 0;
    m.Loads.ForceCount = 0;
    m.Loads.MomentCount = 0;
    CONTUR& c = m.Contours[1];
    c.VectorCount = 4;
    for (int k = 0; k < 4; ++k) c.Vectors[k] = k + 1;
    c.TypeCode = 4;
    c.UnknownVector[0] = 2, c.UnknownKind[0] = 1;
    c.UnknownVector[1] = 3, c.UnknownKind[1] = 1;
    PLAN_POL& p = m.PlanOptions;
    const int rect[4] = {0, 600, 0, 500};
    for (int i = 0; i < 4; ++i) p.DrawRect[i] = rect[i];
    p.ViewOrigin[0] = 50;
    p.ViewOrigin[1] = 450;
    p.Scale = 1000;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) p.ViewRotation[i][j] = i == j ? 1.0 : 0.0;
    p.GridAxes = 2;
    p.NumberVectors = 1;
    SetVector(1, 0.1, kHalfPi);
    SetVector(2, 0.5, std::atan2(0.3, 0.4));
    SetVector(3, 0.4, -kHalfPi);
    SetVector(4, 0.4, kPi);
    for (int k = 0; k < positions; ++k) {
      SetTrack(1, k, {{0, 0.1, 0}});
      SetTrack(2, k, {{0.4, 0.4, 0}});
      SetTrack(3, k, {{0.4, 0, 0}});
      SetTrack(4, k, {{0, 0, 0}});
    }
    colorRows = DefaultColorTable(kColorTableCapacity, colors);
    sources.series = &store;
    sources.vectors = vectors.data();
    sources.vectorTracks = tracks.data();
    sources.colors = &colors;
    sources.colorRows = &colorRows;
    sources.activeVectors = active.data();
    sources.trackVectors = trackList.data();
    sources.status = [this](int panel, const std::string& text) {
      status.push_back(std::to_string(panel) + ":" + text);
    };
    sources.report = [this](const std::string& text) { reports.push_back(text); };
  }
  ~FourBar() { SeriesCloseAllIn(store, tracks.data(), tracks.size() * sizeof(Point_K)); }
  FourBar(const FourBar&) = delete;
  FourBar& operator=(const FourBar&) = delete;

  void SetVector(int v, double r, double alpha) {
    vectors[v].Value[0] = r;
    vectors[v].Value[1] = alpha;
  }

  // Writes position k of vector v's track file.
  void SetTrack(int v, int k, const TrackAt& at) { WriteTrackPoint(store, tracks[v], v, k, positions_, at); }

  void Draw(int layer, Canvas& canvas, Canvas& second, int planMode = kPlanKinematic, int highlight = 0) {
    DrawPlan(*model, {planMode, highlight, layer}, canvas, second, settings, sources, state);
  }

  velt_test::TempFolder folder{"velt_plan"};
  SeriesStore store{folder.path()};
  std::unique_ptr<MODEL> model = std::make_unique<MODEL>();
  std::vector<Vector> vectors = std::vector<Vector>(kVectorTableSize);
  std::vector<Point_K> tracks = std::vector<Point_K>(kVectorTableSize);
  std::array<int, kActiveVectorsSize> active{};
  std::array<int32_t, 20> trackList{};
  ColorTableData colors{};
  int32_t colorRows = 0;
  PlanSettings settings;
  PlanSources sources;
  PlanDrawState state;
  std::vector<std::string> status;
  std::vector<std::string> reports;

 private:
  int positions_;
};

// A second contour hung on the crank of the example four-bar, and every moving link weighted:
// vector 5 turns with the crank, 2.2 rad ahead of it (0.12 m); coupler 6 (0.4 m) and rocker 7
// (0.32 m) run to a pivot 0.3 m left of and 0.25 m above the crank's, and frame 8 back to the
// crank's pivot. The angles of 6 and 7 are the second contour's unknowns.
inline void HangDyadOnTheCrank(ModelDocument& doc) {
  MODEL& m = doc.Model;
  Vector* t = doc.VectorTable();
  auto set = [&](int v, double r, double alpha, double mass) {
    t[v].Value[0] = r;
    t[v].Value[1] = alpha;
    Mass props = t[v].MassProps;
    props.CentreCount = mass > 0 ? 1 : 0;
    props.Masses[0] = mass;
    props.Radius[0] = r / 2;
    t[v].MassProps = props;
  };
  set(1, t[1].Value[0], t[1].Value[1], 0.5);
  set(3, t[3].Value[0], t[3].Value[1], 1.5);
  set(5, 0.12, t[1].Value[1] + 2.2, 0.8);
  set(6, 0.4, 0.3, 1.5);
  set(7, 0.32, -1.2, 1.2);
  set(8, std::hypot(0.3, 0.25), std::atan2(-0.25, 0.3), 0);
  t[5].LinkSource[1] = 1;
  t[5].LinkSourceParam[1] = 1;
  t[5].LinkType[1] = 0;  // the crank's angle plus the coefficient
  t[5].LinkCoef[1] = 2.2;
  CONTUR& second = m.Contours[2];
  second = m.Contours[1];
  second.VectorCount = 4;
  for (int j = 0; j < 4; ++j) second.Vectors[j] = 5 + j;
  second.UnknownVector[0] = 6;
  second.UnknownVector[1] = 7;
  second.UnknownKind[0] = second.UnknownKind[1] = 1;
  second.StartMode = 0;
  second.Start[0] = second.Start[1] = second.Start[2] = 0;
  m.ContourCount = 2;
  m.ContourOrder[1] = 2;
}

}  // namespace plan_test
