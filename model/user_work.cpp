#include "model/user_work.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/clamp_count.h"
#include "model/graph_records.h"
#include "model/loads.h"
#include "model/settings_blocks.h"

namespace {

// A curve's points, the ranges they span, and where and at what scale they were plotted:
// every reading of its series, and every drawing of its graph, sets them anew. What the curve
// shows (its vectors, quantities and components) and whether it is hidden count.
void ClearCurvePoints(Graf& g) {
  g.PrevDefined = g.CurDefined = 0;
  g.OriginX = g.OriginY = g.OffsetX = g.OffsetY = 0;
  g.PrevX = g.CurX = g.PrevY = g.CurY = 0;
  g.YMin = g.YMax = g.XMin = g.XMax = 0;
  g.ScaleX = g.ScaleY = 0;
}

// A series record (argument, time, force, moment): the run-time file handle, how its chart
// was last drawn (the rectangle, the window's size then; the grid, which every value table sets
// when it shows the series; the style of the point it highlighted) and the points last read.
// The vector and the kind it drives, the other chart settings and the file name count.
void ClearSeries(Arg& a) {
  a.FileHandle = 0;
  for (int32_t& side : a.ChartRect) side = 0;
  a.GridAxes = 0;
  a.PointStyle = 0;
  ClearCurvePoints(a.Curve);
}

// A graph set: the plot rectangle (the window's size at its last drawing) and its curves'
// points; and, in every set but the sums, the curves' operation, which only the sums window
// offers and every other drawing sets to 1. The positions drawn, the view, the scale mode, the
// grid and the curves' choices count.
enum class Operations { Chosen, Drawn };
void ClearGraphSet(ZAV& set, Operations operations) {
  for (int32_t& side : set.PlotRect) side = 0;
  for (Graf& g : set.Curves) {
    ClearCurvePoints(g);
    if (operations == Operations::Drawn) g.Operation = 0;
  }
}

// The plan view that every plan window, the loads plan and the kinematic editor fit to their
// own picture when they draw: the drawing rectangle, the fit centre, the screen origin, the
// vertical fit scale, the rotation (made from the view angles), the view centre and the
// model's centre and extent over the cycle. Opening any plan window fits them anew, so a save
// keeps none of them for the user (a view centre typed in the plans lasts until that fit).
// What the user chose counts: what is drawn, how, the grid, the colours, the scale mode and
// the view angles; the scale itself when the user fixed it ("по выбранному значению") and no
// fragment is framed (with a fragment the fit works the scale out from the frame); the frame
// of a fragment while one is framed (otherwise it is the scratch of the mouse tools, the
// kinematic editor's drawing band among them).
void ClearFittedView(PLAN_POL& plan) {
  const bool framed = plan.MouseMode == 1;
  for (int32_t& side : plan.DrawRect) side = 0;
  if (!framed)
    for (int32_t& corner : plan.ZoomFrame) corner = 0;
  plan.FitCentreX = plan.FitCentreY = 0;
  for (int i = 0; i < 3; ++i) plan.ViewOrigin[i] = 0;
  if (plan.ScaleMode != 1 || framed) plan.Scale = 0;
  plan.ScaleY = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) plan.ViewRotation[i][j] = 0;
  for (int i = 0; i < 3; ++i) plan.ViewCentre[i] = plan.ModelCentre[i] = 0;
  for (int i = 0; i < 6; ++i) plan.Extent[i] = 0;
}

// Whether the link of parameter k of a vector sets its value when it is evaluated (as the
// engine's link evaluation does): a link to a parameter of a model vector, of a type that
// computes the value; " d=" computes nothing, a sum or difference only its own parameter or
// a length, a gear ratio only an angle.
bool LinkSetsValue(const Vector& v, int k) {
  const int q = v.LinkSourceParam[k];
  if (!IsVectorParam(q) || !IsModelVector(v.LinkSource[k])) return false;
  switch (v.LinkType[k]) {
    case 0:  // " + "
    case 1:  // " - "
      return k == q || k == 0;
    case 2:  // " * "
    case 3:  // " / "
    case 4:  // " ^ "
    case 6:  // "add"
    case 7:  // "rem"
    case 8:  // "sim"
      return true;
    case 5:  // "(i="
      return k != 0;
    default:
      return false;
  }
}

// The unknown parameters of a contour record: what its solve sets.
void ClearUnknowns(Vector* table, const CONTUR& c) {
  for (int s = 0; s < kUnknownSlotCount; ++s) {
    const int k = c.UnknownKind[s];
    if (IsVectorParam(k) && InVectorTable(c.UnknownVector[s])) table[c.UnknownVector[s]].Value[k] = 0;
  }
}

// What the arguments in use set at every position: the value of the parameter they drive
// (kinds 0-2) or its link coefficient (kinds 9-11). Rates and accelerations (kinds 3-8) are
// cleared for every parameter anyway.
void ClearDriven(Vector* table, const MODEL& model) {
  const int count = ClampCount(model.ArgCount, kModelArgCount);
  for (int i = 0; i < count; ++i) {
    const Arg& a = model.Args[i];
    if (!IsModelVector(a.VectorNo)) continue;
    Vector& v = table[a.VectorNo];
    if (a.ParamKind >= 0 && a.ParamKind <= 2) v.Value[a.ParamKind] = 0;
    if (a.ParamKind >= 9 && a.ParamKind <= 11) v.LinkCoef[a.ParamKind - 9] = 0;
  }
}

}  // namespace

void ClearWorkedOutFields(MODEL& model) {
  // Rebuilt from the contours wherever the list of vectors in use is needed (and written one
  // save late).
  model.ActiveVectorCount = 0;
  // The position the windows look at: the run window moves it as it steps through the cycle
  // (and puts it back to 0 when it stops), every window draws it, every pass over the cycle
  // moves it and puts it back. A save writes it as it stands, but it is where the user looks,
  // not what the user entered, and the values solved there are cleared below.
  model.CurrentPosition = 0;
  ClearSeries(model.TimeArg);
  for (Arg& a : model.Args) ClearSeries(a);
  // The branch a contour took at the position solved last, and whether and by how much it
  // failed to close there: results of the last solve. Its variant, switch positions, unknowns
  // and start point count.
  for (CONTUR& c : model.Contours) {
    c.VariantNow = 0;
    c.Failure = Close_Contur();
  }
  model.VectorTable = 0;  // run-time reference
  Dinam& loads = model.Loads;
  // The total mass and centre of mass, and the sums of the reduced loads: the dynamics of the
  // position solved last.
  loads.TotalMass = 0;
  for (int i = 0; i < 3; ++i) loads.MassCentre[i] = 0;
  loads.ReducedSum1 = loads.ReducedSum2 = loads.ReducedSum3 = 0;
  for (Force_1& f : loads.Forces) ClearSeries(f);
  for (Moment& m : loads.Moments) ClearSeries(m);
  ClearGraphSet(loads.ReducedLoads, Operations::Drawn);
  loads.ReducedLoads.Sum1 = loads.ReducedLoads.Sum2 = loads.ReducedLoads.Sum3 = 0;
  ClearGraphSet(loads.DynParams, Operations::Drawn);
  // The dynamic indicators (reduced load and inertia, work, mean speed, unevenness, flywheel):
  // all computed over the cycle by the energy graphs.
  std::memset(static_cast<void*>(&loads.DynParams.Indicators), 0, sizeof loads.DynParams.Indicators);
  ClearFittedView(model.PlanOptions);
  ClearGraphSet(model.KinDiagramSet, Operations::Drawn);
  // The parameter's value at the start position, taken by every drawing of the diagram; and
  // what its curves plot (the parameter, its rate and its acceleration against the position),
  // which every drawing sets from the set's own vector and component.
  model.KinDiagramSet.R0 = 0;
  for (Graf& g : model.KinDiagramSet.Curves) g.XCode = g.YCode = g.YVector = g.YComponent = 0;
  ClearGraphSet(model.DependencySet, Operations::Drawn);
  ClearGraphSet(model.SumSet, Operations::Chosen);
  ClearGraphSet(model.AngleSet, Operations::Drawn);
  // An angle difference is always between the angles alpha of its two vectors: every drawing
  // sets the codes and components so; the two vectors count.
  for (Graf& g : model.AngleSet.Curves) g.XCode = g.YCode = g.XComponent = g.YComponent = 0;
}

void ClearWorkedOutFields(Vector* table, const MODEL& model, const MODEL* intermediate) {
  ClearWorkedOutFields(table, kVectorTableSize, model, intermediate);
}

void ClearWorkedOutFields(Vector* table, int count, const MODEL& model, const MODEL* intermediate) {
  // The solvers' scratch vector: never the user's.
  std::memset(static_cast<void*>(&table[0]), 0, sizeof(Vector));
  ClearDriven(table, model);
  if (intermediate) ClearDriven(table, *intermediate);
  const int contours = ClampCount(model.ContourCount, kModelContourCount);
  for (int i = 0; i < contours; ++i) {
    const int c = model.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    ClearUnknowns(table, model.Contours[c]);
    // The angle sweep closes the next contour's unknowns with its own.
    if (model.Contours[c].TypeCode == 5 && c + 1 <= kMaxContourNumber) ClearUnknowns(table, model.Contours[c + 1]);
  }
  for (int n = 1; n < std::min(count, kVectorTableSize); ++n) {
    Vector& v = table[n];
    for (int k = 0; k < 3; ++k) {
      if (LinkSetsValue(v, k)) v.Value[k] = 0;
      // Rates and accelerations: worked out by every solve (no window takes them from the
      // user); the source angle a gear link last followed.
      v.Rate[k] = v.Accel[k] = 0;
      v.LinkPrevSource[k] = 0;
    }
    // The reactions at both ends, computed by the loads plan and the reaction graphs.
    for (int e = 0; e < 2; ++e) v.LoadMag[e] = v.LoadAlpha[e] = v.LoadBeta[e] = 0;
  }
}

std::string SeriesKeyRecords(std::string_view bytes, std::size_t recordSize) {
  std::string part(bytes);
  if (recordSize <= sizeof(int32_t)) return part;
  for (std::size_t at = 0; at + recordSize <= part.size(); at += recordSize) {
    int32_t key = 0;
    std::memcpy(&key, part.data() + at, sizeof key);
    if (key == 0) std::memset(part.data() + at + sizeof key, 0, recordSize - sizeof key);
  }
  return part;
}
