/*
 * Overwrites groups of settings inside a model record, in memory and in place. ResetModelSettings
 * hands each group to its own helper, and since no helper reads what another group holds, their
 * order is free. The dependency and sum sets share one curve reset, and the dependency and diagram
 * sets share the position flags. A helper touches just the fields it names, so a curve field it
 * leaves out keeps its former value.
 */
#include "shell/calc/model_reset.h"

#include <cstring>
#include <string>

#include "model/model_record.h"
#include "model/pi.h"

namespace {

// Copies text and its terminating zero into a field of a record; the bytes after it stay.
template <std::size_t N>
void PutText(char (&field)[N], const char* text) {
  // One byte is held back for the zero: a field of 4 bytes given "abcdef" takes "abc" and the zero
  // at index 3. Longer text is cut silently.
  const std::size_t n = std::min(std::strlen(text), N - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

void ResetPlanOptions(PLAN_POL& p) {
  p.PositionsMode = p.VectorsMode = p.OverlayMode = p.NumberVectors = 0;
  p.GridAxes = p.ColourByPosition = p.ScaleMode = 0;
  for (auto& f : p.PositionSelected) f = 1;
  for (auto& f : p.VectorSelected) f = 1;
  p.MouseMode = 0;
  p.FitCentreX = p.FitCentreY = 0.0;
  for (int i = 0; i < 3; ++i) p.ViewOrigin[i] = 0.0;
  p.Reserved1112[0] = p.Reserved1112[1] = 0.0;
  p.Scale = p.ScaleY = p.ViewAlpha = 0.0;
  // The one view angle that does not go to zero; it starts at a quarter turn.
  p.ViewBeta = kHalfPi;
  for (auto& row : p.ViewRotation)
    for (auto& v : row) v = 0.0;
  for (int i = 0; i < 3; ++i) p.ViewCentre[i] = p.ModelCentre[i] = 0.0;
  p.Reserved1280 = 0.0;
  for (auto& v : p.Extent) v = 0.0;
}

void ResetPrintOptions(Prn_op& p) {
  // The name's 9 characters and 32 blanks make 41, so the whole text needs a field of 42 bytes;
  // PutText cuts it to fit a smaller one.
  PutText(p.Title, (std::string("kinem.rep") + std::string(32, ' ')).c_str());
  p.Reserved44 = 0;
  p.ToScreen = 1;
  p.OutputMode = 0;
  p.Reserved56 = 1;
  // Every word from the positions mode through the last section flag.
  int32_t zero = 0;
  // Walks the record by byte offset, 4 bytes at a time, up to and including the word at SecDxf.
  // This relies on the layout of Prn_op: a field inserted between the two members is zeroed as
  // well, one placed after SecDxf is not, and a field that straddled the end would be cleared in
  // part.
  for (std::size_t off = offsetof(Prn_op, PositionsMode); off <= offsetof(Prn_op, SecDxf); off += 4)
    std::memcpy(reinterpret_cast<char*>(&p) + off, &zero, 4);
}

void SetAllPositionFlags(ZAV& z) {
  // Selects every position and clears the plot rectangle; the dependency and diagram sets both
  // need this, so it works on the ZAV part they have in common.
  for (auto& f : z.PositionSelected) f = 1;
  for (auto& v : z.PlotRect) v = 0;
}

// A curve of the dependencies set: operation op, vectors 1, every code and flag 0, every
// real 0.
void ResetDependencyCurve(Graf& g, int32_t op) {
  g.Operation = op;
  g.XVector = 1;
  g.YVector = 1;
  g.XCode = g.YCode = g.XComponent = g.YComponent = 0;
  g.PrevDefined = g.CurDefined = g.Hidden = 0;
  g.OriginX = g.OriginY = g.OffsetX = g.OffsetY = 0.0;
  g.PrevX = g.CurX = g.PrevY = g.CurY = 0.0;
  g.YMin = g.YMax = g.XMin = g.XMax = 0.0;
  g.ScaleX = g.ScaleY = 0.0;
}

constexpr const char* kAllLetters = "1111111111111111111111111111111111111 ";  // 37 ones and a blank

void ResetDependencySet(ZAV& z) {
  PutText(z.Letters, kAllLetters);
  z.PositionsMode = 0;
  z.ViewMode = 0;
  z.CurveCount = 1;
  z.InitFlag = 1;
  z.GridAxes = 5;
  z.ScaleMode = 0;
  z.EqualScale = 0;
  SetAllPositionFlags(z);
  // The whole array is reset, not just the CurveCount curves in use, so a curve added later also
  // starts from the defaults.
  for (Graf& g : z.Curves) ResetDependencyCurve(g, 4);
}

void ResetKinDiagramSet(Z_v& z) {
  PutText(z.Letters, kAllLetters);
  z.PositionsMode = 0;
  z.ViewMode = 0;
  z.CurveCount = 3;
  z.InitFlag = 1;
  z.GridAxes = 0;
  z.ScaleMode = 1;
  z.EqualScale = 0;
  SetAllPositionFlags(z);
  // Has to be set before the loop below, which copies it into the YVector of each curve; with this
  // order they all get 1.
  z.ParamVector = 1;
  z.ParamComponent = 0;
  z.StartPosition = 0;
  z.R0 = 0.0;
  z.TableScale = 1.0;
  for (Graf& g : z.Curves) {
    g.Operation = 0;
    g.XVector = -1;
    g.YVector = z.ParamVector;
    g.XCode = -1;
    g.YCode = 0;
    g.YComponent = 0;
    g.Hidden = 0;
  }
}

void ResetSumSet(Sum_Par& s) {
  PutText(s.OpLetters, "+-*/      ");  // four signs and six blanks
  for (Graf& g : s.Curves) ResetDependencyCurve(g, 0);
}

void ResetAngleSet(Angle& a) {
  // Five fields of each curve are set here; the vectors, the drawing state and the scales keep
  // what they held.
  for (Graf& g : a.Curves) {
    g.Operation = 1;
    g.XCode = 3;
    g.YCode = 3;
    g.XComponent = 0;
    g.YComponent = 0;
  }
}

// The series part of a load record: closed without closing a file, both points defined,
// both values 0.
void ResetLoadSeries(Arg& a) {
  a.FileHandle = 0;
  a.Curve.PrevDefined = 1;
  a.Curve.CurDefined = 1;
  a.Curve.PrevY = 0.0;
  a.Curve.CurY = 0.0;
}

void ResetLoads(Dinam& d) {
  d.Spare = 1;
  d.ForceCount = 2;
  d.MomentCount = 1;
  d.TotalMass = 0.0;
  for (int i = 0; i < 3; ++i) d.MassCentre[i] = 0.0;
  d.ReducedSum1 = d.ReducedSum2 = d.ReducedSum3 = 0.0;
  // All force records are reset, whatever ForceCount says, and the moments below likewise, so
  // raising a count later brings up no old values.
  for (Force_1& f : d.Forces) {
    ResetLoadSeries(f);
    f.ApplVector = 0;
    f.DirVector = 0;
    f.AngleA = f.AngleB = f.PointR = f.PointA = f.PointB = 0.0;
  }
  for (Moment& m : d.Moments) {
    ResetLoadSeries(m);
    m.ApplVector = 0;
    m.Plane = 0;
    PutText(m.PlaneLetters, "XYZYXZ");
  }
  PutText(d.ReducedLoads.Letters, "N FnMnm j dmdjFyMy ");
  // Operation and the drawing state of these curves are left alone, unlike in
  // ResetDependencyCurve.
  for (Graf& g : d.ReducedLoads.Curves) {
    g.XVector = 1;
    g.YVector = 1;
    g.XCode = -1;
    g.YCode = 0;
    g.XComponent = 0;
    g.YComponent = 0;
  }
  d.DynParams.CurveCount = 1;
  d.DynParams.Sum1 = 0.0;
  d.DynParams.Sum2 = 0.0;
  Graf_Dinam_2& ind = d.DynParams.Indicators;
  ind.VectorNo = 1;
  ind.Component = 0;
  ind.PrevLoad = ind.Load = ind.PrevInertia = ind.Inertia = ind.ResistLoad = 0.0;
  ind.DriveSpeed = ind.CycleTime = ind.PrevCoordinate = ind.AreaAbove = ind.AreaBelow = 0.0;
  ind.FlywheelInertia = ind.MeanSpeed = ind.Unevenness = ind.SteadySpeed = 0.0;
}

}  // namespace

void ResetModelSettings(MODEL& model) {
  ResetPlanOptions(model.PlanOptions);
  ResetPrintOptions(model.PrintOptions);
  ResetDependencySet(model.DependencySet);
  ResetKinDiagramSet(model.KinDiagramSet);
  ResetSumSet(model.SumSet);
  ResetAngleSet(model.AngleSet);
  ResetLoads(model.Loads);
}
