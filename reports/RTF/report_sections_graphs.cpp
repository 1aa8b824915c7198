// Report data of the graph sets: the reduced loads, the dependencies, the kinematic diagram,
// the sums and the angles between vectors, each recomputed position by position as the graph
// windows compute them, and the energy characteristics of the reduced-loads curves.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/reactions.h"
#include "engine/reduced_loads.h"
#include "engine/solve_position.h"
#include "graphs/calc/curve_points.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/round_off.h"
#include "model/series.h"
#include "model/units.h"
#include "modules/calc/chamber_force.h"
#include "reports/RTF/report_sections_detail.h"
#include "reports/text/text_report.h"
#include "texts/lang_text.h"

using report_detail::ComputeReducedLoadsAt;
using report_detail::CycleTime;
using report_detail::PairTime;
using report_detail::ReducedLoadUnit;
using report_detail::ReportRun;
using report_detail::SumsOperationLetter;
using report_detail::SumsRowValues;
using rtf_sections::Graphs;
using rtf_sections::Line;
using rtf_sections::LineF;
using rtf_sections::Symbol;
using rtf_sections::Tables;

namespace {

// The letter of a quantity of the dependency and sums sets by its list code, as an item
// value: a blank and the letter, the Greek letters (written as the Latin a, b, w, e) in the
// template's Symbol font.
std::string QuantityLetterItem(int listCode) {
  static const std::string letters = Utf8ToCp1251("№TL a V w W e     L a b V wawbW eaeb   ");
  std::string letter = " ";
  if (listCode >= 0 && listCode < static_cast<int>(letters.size()))
    letter = Cp1251ToUtf8(letters.substr(static_cast<std::size_t>(listCode), 1));
  const bool greek = letter == "a" || letter == "b" || letter == "w" || letter == "e";
  return greek ? Symbol(" " + letter) : " " + letter;
}

// The items of one side of a curve in a header line: its letter and vector, or for the
// position number (and any quantity without a letter) "№" and "пол".
std::string CurveSideItems(int block, int curve, int side, int listCode, int vector, const char* vectorFormat) {
  if (listCode <= 0) return CFormat("|%d:TN%1d%d:№|%d:N%1d%d:пол", block, curve, side, block, curve, side);
  return CFormat("|%d:TN%1d%d:%s", block, curve, side, QuantityLetterItem(listCode)) +
         CFormat(std::string("|%d:N%1d%d:") + vectorFormat, block, curve, side, vector);
}

// The header line of a set's curves: for each curve i (from 1) its X side's items, what
// middle(i, curve) gives, and its Y side's items.
template <class Middle>
std::string CurveHeadItems(const ZAV& set, int modelType, int block, const char* vectorFormat, Middle middle) {
  std::string head;
  for (int i = 1; i <= ClampCount(set.CurveCount, kGraphSetCurveMax); ++i) {
    const Graf& g = set.Curves[i - 1];
    head += CurveSideItems(block, i, 1, PlotParamCode(modelType, g.XCode, g.XComponent), g.XVector, vectorFormat) +
            middle(i, g) +
            CurveSideItems(block, i, 2, PlotParamCode(modelType, g.YCode, g.YComponent), g.YVector, vectorFormat);
  }
  return head;
}

// The format of a reduced-loads value by its curve's Y code and component.
int ReducedLoadFormat(const Graf& g) {
  const bool linear = g.YComponent == 0;
  if (g.YCode == 1 || g.YCode == 2) return linear ? 4 : 5;
  return linear ? 6 : 7;
}

// The format of a dependency axis value by its quantity code and component: the position
// and time as whole numbers, a parameter, its end coordinates and distance as a length (r)
// or an angle, the velocity and acceleration as velocity and acceleration, the reactions as
// forces and their angles as angles.
int DependencyFormat(int code, int component) {
  switch (code) {
    case CurveCodeTime:
    case CurveCodePosition:
      return -1;
    case CurveCodeParameter:
    case CurveCodeEndCoordinate:
      return component == 0 ? 0 : 1;
    case CurveCodeVelocity:
      return 1;
    case CurveCodeAcceleration:
      return 2;
    case CurveCodeEndDistance:
      return 0;
    case CurveCodeReaction:
    case CurveCodeReactionComponent:
    case CurveCodeReactionMagnitude:
      return component == 1 ? 1 : 6;
    default:
      return 0;
  }
}

// A value of a row that may not be finite (a quotient by zero): "-" in its place.
std::string FiniteOrDash(const ED_IZM& u, int type, double v) {
  return std::isfinite(v) ? FormatByQuantity(u, type, v, '.') : std::string("-");
}

// The current Y of every reduced-loads curve at position `index`, from the position solved.
void ComputeReducedRow(ReportRun& r, int p, int index, int& computed) {
  MODEL& m = r.m;
  ComputeReducedLoadsAt(r, p);
  const ReducedInertiaStep step = ReducedInertiaStepAt(r.ctx, m, r.vt, m.Loads.ReducedLoads);
  (void)ComputeReducedLoadCurves(m.Loads.ReducedLoads, index, true, m.Units, r.vt, step, computed,
                                 r.ctx.Settings.LoadOrientation);
}

// The row position item: the position, or with intermediate positions the pair.
std::string RowItem(const ReportRun& r, int block, int p, int s) {
  return r.inter ? CFormat("|%d:p0:%2d-%2d", block, p, s) : CFormat("|%d:p0:%-3d", block, p);
}

// The template's blocks of the reduced-loads table of n curves (1-6), its heading and its
// rows: a table of as many columns as curves, the position's and one a curve.
int ReducedLoadHeadBlock(int n) { return n == kGraphSetCurveMax ? 46 : 103 + n; }
int ReducedLoadRowBlock(int n) { return n == kGraphSetCurveMax ? 47 : 108 + n; }

// The contours that leave the document's reduced loads uncomputed (ReducedLoadsUncomputedBy):
// every value of them and of what is derived from them then says so, and a note names them.
std::vector<int> ReducedLoadsUncomputedOf(ReportDataRun& run) {
  return ReducedLoadsUncomputedIn(run.doc.Model, run.doc.VectorTable());
}

// The note that names those contours, in a paragraph of its own after the table; none for none.
void ReducedLoadsNoteAfter(ReportDataRun& run, const std::vector<int>& uncomputed) {
  if (!uncomputed.empty()) Line(run, "|92:Comment: " + ReducedLoadsCoverNote(run.ctx.Settings.Language, uncomputed));
}

}  // namespace

void WriteReducedLoadData(ReportDataRun& run) {
  const std::vector<int> uncomputed = ReducedLoadsUncomputedOf(run);
  // The picture's heading says why it has no curves.
  if (Graphs(run)) Line(run, "|45:p0: " + ReducedLoadsCoverNote(run.ctx.Settings.Language, uncomputed));
  if (!Tables(run)) return;
  ReportRun r(run.doc, run.ctx, "|");
  Pr_n_i& set = r.m.Loads.ReducedLoads;
  const ED_IZM& u = r.m.Units;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  if (n == 0) return;  // no curve, no table
  const int headBlock = ReducedLoadHeadBlock(n), rowBlock = ReducedLoadRowBlock(n);
  std::string head;
  for (int i = 1; i <= n; ++i) {
    const Graf& g = set.Curves[i - 1];
    head += CFormat("|%d:TipN%1d:%s|%d:Numb%1d:%-3d|%d:EdIzm%1d:", headBlock, i,
                    ReducedLoadLetters(g.YCode, g.YComponent), headBlock, i, g.YVector, headBlock, i) +
            ReducedLoadUnit(u, g, false, r.ctx.Settings.Language);
  }
  Line(run, head);
  // With intermediate positions every pair of the walk has its row, numbered by the pair.
  int computed = 0;
  const std::string notComputed = LangText(r.ctx.Settings.Language, 3809);
  r.Walk([&](int p, int s) {
    if (uncomputed.empty()) ComputeReducedRow(r, p, r.inter ? s : p, computed);
    std::string line = RowItem(r, rowBlock, p, s);
    for (int i = 1; i <= n; ++i) {
      const Graf& g = set.Curves[i - 1];
      line += CFormat("|%d:p%1d:%s", rowBlock, i,
                      uncomputed.empty() ? FiniteOrDash(u, ReducedLoadFormat(g), g.CurY) : notComputed);
    }
    Line(run, line);
  });
  ReducedLoadsNoteAfter(run, uncomputed);
}

void WriteDependencyData(ReportDataRun& run) {
  if (Graphs(run)) Line(run, "|48:p0: ");
  if (!Tables(run)) return;
  ReportRun r(run.doc, run.ctx, "|");
  ZAV& set = r.m.DependencySet;
  const ED_IZM& u = r.m.Units;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  Line(run, CurveHeadItems(set, r.m.Tip_Mod, 49, "%-3d", [](int, const Graf&) { return std::string(); }));
  // The curves are computed on a copy: the set keeps the points the graph window left.
  ZAV work = set;
  const CurveSources sources = DocumentCurveSources(r.doc, r.ctx);
  // The pair's time is read before its solve.
  double time = 0;
  r.Walk([&](int p, int s) { time = PairTime(r, p, s); },
         [&](int p, int s) {
           std::string line = RowItem(r, 50, p, s);
           for (int i = 0; i < n; ++i) {
             Graf& g = work.Curves[i];
             ComputeCurvePoint(g, r.inter ? s : p, time, u, sources);
             line += CFormat("|50:p%d:%s|50:p%d:%s", 2 * i + 1,
                             FiniteOrDash(u, DependencyFormat(g.XCode, g.XComponent), g.CurX), 2 * i + 2,
                             FiniteOrDash(u, DependencyFormat(g.YCode, g.YComponent), g.CurY));
           }
           Line(run, line);
         });
}

void WriteKinDiagramData(ReportDataRun& run) {
  // With graphs, the line that places the increments graph (the window's picture).
  if (Graphs(run)) Line(run, "|102:p0: ");
  if (!Tables(run)) return;
  ReportRun r(run.doc, run.ctx, "|");
  const MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const Z_v& set = m.KinDiagramSet;
  const int v = set.ParamVector, k = set.ParamComponent, n0 = set.StartPosition;
  const double M = set.TableScale;
  const bool valid = InVectorTable(v) && k >= 0 && k <= 2;
  const bool linear = k == 0;
  if (n0 >= 0 && n0 < r.N) r.SolveAt(n0, 0);
  const double r0 = valid ? r.vt[v].Value[k] : 0.0;
  const double pf = linear ? LengthUnitFactor(u) : AngleUnitFactor(u);
  const double vf = linear ? VelocityUnitFactor(u) : AngularVelocityUnitFactor(u);
  const double wf = linear ? AccelerationUnitFactor(u) : AngularAccelerationUnitFactor(u);
  const std::string& pu = linear ? LengthUnitText(u) : AngleUnitText(u);
  const std::string& vu = linear ? VelocityUnitText(u) : AngularVelocityUnitText(u);
  const std::string& wu = linear ? AccelerationUnitText(u) : AngularAccelerationUnitText(u);
  const int pt = linear ? 0 : 1;
  std::string head;
  if (k >= 0 && k <= 2) {
    head += k == 0 ? "|64:TN1:L" : k == 1 ? "|64:TN1:" + Symbol("a") : "|64:TN1:" + Symbol("b");
    head += CFormat("|64:P_N0:%12s|64:ed_izm_l:%s", FormatByQuantity(u, pt, r0 * pf, '.'), pu);
  }
  head += CFormat("|64:Nv:%d|64:N0:%d", v, n0);
  if (M < 1e-6) head += "|64:p2: Масштаб пересчёта таблицы равен нулю ";
  Line(run, head);
  const std::string columns =
      CFormat("|66:Nv:%d|66:N0:%d", v, n0) +
      (linear ? CFormat("|66:TN1:L|66:ed_izm_l:%s|66:TN2:V|66:ed_izm_v:%s|66:TN3:W|66:ed_izm_w:%s", pu, vu, wu)
              : "|66:TN1:" + Symbol("a") + CFormat("|66:ed_izm_l:%s", pu) + "|66:TN2:" + Symbol("w") +
                    CFormat("|66:ed_izm_v:%s", vu) + "|66:TN3:" + Symbol("e") + CFormat("|66:ed_izm_w:%s", wu));
  Line(run, columns);
  // The rows of the walk, each value divided by its scale (1 for the table itself). With
  // intermediate positions the walk is solved but writes no rows.
  auto rows = [&](double sp, double sv, double sw) {
    r.Walk([&](int p, int) {
      if (r.inter) return;
      const Vector& vec = r.vt[valid ? v : 0];
      const int c = valid ? k : 0;
      const double value = vec.Value[c], rate = vec.Rate[c], accel = vec.Accel[c];
      LineF(run, "|67:p0:%-3d|67:p1:%s|67:p2:%s|67:p3:%s", p, FiniteOrDash(u, pt, (value - r0) * pf / sp),
            FiniteOrDash(u, 2, rate * vf / sv), FiniteOrDash(u, 3, accel * wf / sw));
    });
  };
  rows(1, 1, 1);
  if (M <= 1e-6) return;
  if (m.TimeArg.Curve.CurY < 1e-7) {
    Line(run, "|64:p2: Время работы равно нулю ");
    return;
  }
  if (r.N == 0) {
    Line(run, "|64:p2: Число положений равно нулю ");
    return;
  }
  Line(run, "");
  const double T = CycleTime(r);
  const double dt = T / r.N;
  if (!(std::fabs(dt) > 1e-12)) {
    Line(run, "|64:p2: Время работы равно нулю ");
    return;
  }
  const double Mv = M / dt, Mw = Mv / dt;
  const double mv = Mv / pf * vf, mw = Mw / vf * wf;
  std::string scales =
      CFormat("|65:p3:%g |65:ed_izm_l:%s|65:p4:%g|65:ed_izm_v:%s|65:p5:%g|65:ed_izm_w:%s", M, pu, mv, vu, mw, wu);
  scales += linear ? CFormat("|65:p9:L%d|65:p10:V%d|65:p11:W%d", v, v, v)
                   : CFormat("|65:p9:%s%d|65:p10:%s%d|65:p11:%s%d", Symbol("a"), v, Symbol("w"), v, Symbol("e"), v);
  Line(run, scales);
  Line(run, columns);
  rows(M, mv, mw);
}

void WriteDynParamGraphData(ReportDataRun& run) {
  if (Graphs(run))
    Line(run, "|103:p0: " + ReducedLoadsCoverNote(run.ctx.Settings.Language, ReducedLoadsUncomputedOf(run)));
}

void WriteSumData(ReportDataRun& run) {
  if (Graphs(run)) Line(run, "|68:p0: ");
  if (!Tables(run)) return;
  ReportRun r(run.doc, run.ctx, "|");
  Sum_Par& set = r.m.SumSet;
  const ED_IZM& u = r.m.Units;
  Line(run, CurveHeadItems(set, r.m.Tip_Mod, 69, "%d", [&](int i, const Graf& g) {
         return CFormat("|69:znak%1d: %s", i, SumsOperationLetter(set, g.Operation));
       }));
  r.Walk([&](int p, int s) {
    if (r.inter) {
      if (s == 0) LineF(run, "|70:p0:Npol=%2d", p);
      return;
    }
    std::string line = CFormat("|70:p0:%-3d", p);
    const std::vector<double> values = SumsRowValues(r, p);
    for (std::size_t i = 0; i < values.size(); ++i)
      line += CFormat("|70:p%1d:%s", static_cast<int>(i + 1), FiniteOrDash(u, 0, values[i]));
    Line(run, line);
  });
}

void WriteAngleDiffData(ReportDataRun& run) {
  if (Graphs(run)) Line(run, "|71:p1: ");
  if (!Tables(run)) return;
  ReportRun r(run.doc, run.ctx, "|");
  const Angle& set = r.m.AngleSet;
  const ED_IZM& u = r.m.Units;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  std::string head;
  for (int i = 1; i <= n; ++i)
    head += CFormat("|72:N%1d1:%d|72:N%1d2:%d", i, set.Curves[i - 1].XVector, i, set.Curves[i - 1].YVector);
  Line(run, head + CFormat("|72:ed_izm:%s", AngleUnitText(u)));
  r.Walk([&](int p, int s) {
    if (r.inter) {
      if (s == 0) LineF(run, "|73:p0:Npol=%2d", p);
      return;
    }
    std::string line = CFormat("|73:p0:%-3d", p);
    for (int i = 1; i <= n; ++i)
      line += CFormat("|73:p%1d:%s", i,
                      FormatByQuantity(u, 1, CurvePairAngle(set.Curves[i - 1], r.vt) * AngleUnitFactor(u), '.'));
    Line(run, line);
  });
}

namespace {

// The sums of one reduced-loads curve over the cycle.
struct EnergySums {
  double work = 0, plus = 0, minus = 0, path = 0, travel = 0;
  double yPrev = 0, qPrev = 0, min = 0, max = 0;
};

// A ratio as a cell: "undefined" where its denominator is 0 (or the round-off made 0).
std::string RatioCell(double numerator, double denominator, int language) {
  return denominator != 0.0 ? CFormat("%-g", numerator / denominator) : LangText(language, 3713);
}

// The block 85 lines of the energy characteristics of every reduced-loads curve over the
// cycle, with the two leading values d and a; with `uncomputed` contours each figure of the
// reduced loads says it is not computed.
void WriteEnergyData(ReportDataRun& run, ReportRun& r, double d, double a, const std::vector<int>& uncomputed) {
  MODEL& m = r.m;
  Pr_n_i& set = m.Loads.ReducedLoads;
  const ED_IZM& u = m.Units;
  const ED_IZM_E& pu = r.doc.PowerUnits;
  const int language = r.ctx.Settings.Language;
  const double orientation = r.ctx.Settings.LoadOrientation < 0 ? -1.0 : 1.0;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  std::vector<EnergySums> sums(static_cast<std::size_t>(n));
  int computed = 0;
  const UninterruptedWalk walk;
  for (int p = 0; p < r.N && uncomputed.empty(); ++p) {
    m.CurrentPosition = p;
    (void)SolvePosition(r.ctx, m, r.vt);
    ComputeReducedRow(r, p, p, computed);
    for (int i = 0; i < n; ++i) {
      const Graf& g = set.Curves[i];
      EnergySums& e = sums[static_cast<std::size_t>(i)];
      const double y = g.CurY;
      const double q =
          InVectorTable(g.YVector) && g.YComponent >= 0 && g.YComponent <= 2 ? r.vt[g.YVector].Value[g.YComponent] : 0;
      if (p >= 1) {
        const double dA = (e.yPrev + y) * (q - e.qPrev) * 0.5;
        e.work += dA;
        (dA > 0 ? e.plus : e.minus) += dA;
        e.path += std::fabs(q - e.qPrev);
        e.travel += q - e.qPrev;
      }
      if (p == 0) e.min = e.max = y;
      e.min = std::min(e.min, y);
      e.max = std::max(e.max, y);
      e.qPrev = q;
      e.yPrev = y;
    }
  }
  for (int i = 0; i < n; ++i) {
    const Graf& g = set.Curves[i];
    const EnergySums& e = sums[static_cast<std::size_t>(i)];
    std::string unit = ReducedLoadUnit(u, g, false, language);
    if (unit.empty()) unit = std::string(19, ' ');
    // The mean is the constant value that does the curve's work over the coordinate's travel
    // (its net travel; for a coordinate that comes back to where it started, the length of
    // its path), as in the dynamic parameters. A coordinate that never moves has none: 0. A
    // work that is the round-off of the curve's areas (a curve that swings about zero over a
    // closed cycle) is 0.
    const double work = ZeroIfRoundOff(e.plus + e.minus, e.plus - e.minus);
    const double travel = std::fabs(e.travel) > 1e-9 ? e.travel : e.path;
    const double F = std::fabs(e.path) > 1e-9 ? work / travel : 0.0;
    std::string line = CFormat("|85:p0:%g|85:p1:%g", d, a);
    line +=
        CFormat("|85:TipN1:%s|85:Numb1:%-3d|85:EdIzm1:%s", ReducedLoadLetters(g.YCode, g.YComponent), g.YVector, unit);
    if (!uncomputed.empty()) {
      const std::string no = LangText(language, 3809);
      const bool load = g.YCode != 1 && g.YCode != 2;
      line += CFormat("|85:p2:%s|85:p3:%s|85:p4:%s|85:p5:%s|85:p6:%s|85:p7:%s", no, no, no, no, no,
                      load ? LangText(language, 3714) : "-");
      Line(run, line);
      continue;
    }
    line += CFormat("|85:p2:%-g|85:p3:%-g|85:p4:%-g", F, e.max, e.min);
    if (g.YCode != 1 && g.YCode != 2) {
      // The power of the mean load at the coordinate's speed: for the balancing load (Fy, My)
      // what the drive gives the machine, for the loads of the forces and moments (Fn, Mn)
      // what they give it. The mean in base units: the curve shows it in the model's unit and
      // with the orientation of the reduced loads.
      const double rate =
          InVectorTable(g.YVector) && g.YComponent >= 0 && g.YComponent <= 2 ? r.vt[g.YVector].Rate[g.YComponent] : 0;
      const double factor = g.YComponent == 0 ? ForceUnitFactor(u) : MomentUnitFactor(u);
      const double N = PowerUnitFactor(pu) * orientation * F / factor * rate;
      const double mass = MechanismMass(m.ContourCount, m.ContourOrder, m.Contours, r.vt);
      std::string specific;
      if (GetSpecificPowerUnit(pu) == 1)
        specific = RatioCell(mass, N, language);
      else
        specific = RatioCell(N, mass > 1e-9 ? mass : 0.0, language);
      // The program computes no friction: there is no efficiency to give.
      line += CFormat("|85:p5:%-g |85:p6:%s |85:p7:%s", N, specific, LangText(language, 3714));
    } else {
      line += "|85:p5:-|85:p6:-|85:p7:-";
    }
    Line(run, line);
  }
}

// The chamber gas forces the energy section computes are written into a copy of the model
// folder (ModelFolderCopy), never into the model's files. The model's loads are given back as
// they were when the copy goes.
class ChamberCopy {
 public:
  explicit ChamberCopy(ModelDocument& doc) : doc_(doc), loads_(doc.Model.Loads), copy_(doc) {
    if (copy_.Held()) ctx_.emplace(doc, copy_.Store());
  }
  ~ChamberCopy() {
    ctx_.reset();
    copy_.Store().CloseAll();
    doc_.Model.Loads = loads_;
  }
  ChamberCopy(const ChamberCopy&) = delete;
  ChamberCopy& operator=(const ChamberCopy&) = delete;

  // The run over the copy; null when the model has no folder.
  SolveContext* Context() { return ctx_ ? &*ctx_ : nullptr; }

 private:
  ModelDocument& doc_;
  Dinam loads_;
  ModelFolderCopy copy_;
  std::optional<SolveContext> ctx_;
};

// The value of the parameter an argument of the intermediate model drives.
double DrivenValue(const MODEL& intermediateModel, int arg, const Vector* vt) {
  if (arg >= ClampCount(intermediateModel.ArgCount, kModelArgCount)) return 0;
  const Arg& a = intermediateModel.Args[arg];
  return InVectorTable(a.VectorNo) && a.ParamKind >= 0 && a.ParamKind <= 2 ? vt[a.VectorNo].Value[a.ParamKind] : 0;
}

}  // namespace

void WriteEnergySection(ReportDataRun& run) {
  ModelDocument& doc = run.doc;
  Line(run, "|83:p0: ");
  LineF(run, "|84:EdIzm5:%s|84:EdIzm6:%s|84:EdIzm7:%s", PowerUnitText(doc.PowerUnits),
        SpecificPowerUnitText(doc.PowerUnits), EfficiencyUnitText(doc.PowerUnits));
  const ModelConfig& cfg = doc.Config;
  const std::vector<int> uncomputed = ReducedLoadsUncomputedOf(run);
  if (!(cfg.CfgUseIntermediateArgs && cfg.CfgIntermediateOverMain && cfg.CfgEngineForIntermediate)) {
    ReportRun r(doc, run.ctx, "|");
    WriteEnergyData(run, r, 0, 0, uncomputed);
    ReducedLoadsNoteAfter(run, uncomputed);
    return;
  }
  // The chambers' gas forces change with the intermediate argument: they are computed on a
  // copy of the model's forces and series for every intermediate position.
  ChamberCopy copy(doc);
  SolveContext* ctx = copy.Context();
  if (!ctx) return;
  ReportRun r(doc, *ctx, "|");
  MODEL& intermediateModel = doc.Model_dop;
  const double af = AngleUnitFactor(doc.Model.Units);
  const int steps = ClampCount(intermediateModel.PositionCount, kMaxIntermediatePositionCount);
  const int chambers = ClampCount(doc.ChamberCount, kChamberCapacity);
  for (int s = 0; s < steps; ++s) {
    intermediateModel.CurrentPosition = s;
    if (intermediateModel.ArgCount >= 3) (void)ApplyDopArgument(*ctx, intermediateModel, 2, r.vt, 0.0);
    const double d = std::fabs(DrivenValue(intermediateModel, 0, r.vt) - DrivenValue(intermediateModel, 1, r.vt)) * af;
    const double a = intermediateModel.ArgCount >= 3 ? af * intermediateModel.Args[2].Curve.CurY : 0.0;
    for (int c = 0; c < chambers; ++c) (void)ChamberGasForce(doc, *ctx, doc.Chambers[c]);
    WriteEnergyData(run, r, d, a, uncomputed);
  }
  ReducedLoadsNoteAfter(run, uncomputed);
}
