// Report data of the kinematic tables: the parameters, velocities and accelerations of the
// vectors, the coordinates and projections of their ends and the reactions in the pairs,
// contour by contour at every position; the common centre of mass; the tracks of the points.
#include <algorithm>

#include "engine/dynamics.h"
#include "engine/mass_centre.h"
#include "engine/reactions.h"
#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/labels.h"
#include "model/model_document.h"
#include "model/solved_table.h"
#include "model/tracks.h"
#include "model/units.h"
#include "reports/RTF/report_sections_detail.h"
#include "texts/lang_text.h"

using report_detail::ComputeLoadsAndReactions;
using report_detail::ContourAt;
using report_detail::ContourPlace;
using report_detail::ForEachContourPlace;
using report_detail::ReactionTexts;
using report_detail::ReactionTextsOf;
using report_detail::ReportRun;
using rtf_sections::Graphs;
using rtf_sections::Line;
using rtf_sections::LineF;
using rtf_sections::Put;
using rtf_sections::PutF;
using rtf_sections::Tables;

namespace {

// The blocks of one table: units line, rows, separator after a contour, after the last one.
struct TableBlocks {
  int units, rows, separator, last;
};

// The position item of a row: the position, or with intermediate positions the pair.
std::string PositionItem(const ReportRun& r, int block, int p, int s) {
  return r.inter ? CFormat("|%2d:p0:%2d-%2d", block, p, s) : CFormat("|%2d:p0:%3d", block, p);
}

// The separator line after contour i of the solving order.
void ContourSeparator(ReportDataRun& run, const ReportRun& r, int i, const TableBlocks& b) {
  LineF(run, "|%2d:p0: ", i + 1 < ClampCount(r.m.ContourCount, kModelContourCount) ? b.separator : b.last);
}

// The items that open a contour's first row: an empty position item after the first
// contour, then the contour's number.
std::string ContourItems(const ReportRun& r, int block, int i) {
  return (i > 0 ? CFormat("|%2d:p0:  ", block) : std::string()) + CFormat("|%2d:p1:%3d", block, r.m.ContourOrder[i]);
}

}  // namespace

void WriteVectorParamData(ReportDataRun& run, int mode) {
  ReportRun r(run.doc, run.ctx, "|");
  const MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const bool spatial = m.Tip_Mod != 0;
  const bool exact = m.DerivMethod == 1;
  const int t = spatial ? 40 : 37;
  const TableBlocks b{mode == 0   ? (spatial ? 34 : 33)
                      : mode == 1 ? (spatial ? 42 : 41)
                                  : (spatial ? 44 : 43),
                      t, spatial ? 39 : 36, spatial ? 38 : 35};
  if (mode == 0)
    Line(run, "|32:p0:Параметры векторов");
  else if (mode == 1)
    Line(run, exact ? "|32:p0:Скорости параметров векторов(дифференцирование по точным формулам)"
                    : "|32:p0:Скорости параметров векторов(численное дифференцирование)");
  else
    Line(run, exact ? "|32:p0:Ускорения параметров векторов(дифференцирование по точным формулам)"
                    : "|32:p0:Ускорения параметров векторов(численное дифференцирование)");
  const std::string& lin = mode == 0 ? LengthUnitText(u) : mode == 1 ? VelocityUnitText(u) : AccelerationUnitText(u);
  const std::string& ang = mode == 0   ? AngleUnitText(u)
                           : mode == 1 ? AngularVelocityUnitText(u)
                                       : AngularAccelerationUnitText(u);
  PutF(run, "|%2d:LEdIzm:%s|%2d:AEdIzm:%s", b.units, lin, b.units, ang);
  if (spatial) PutF(run, "|%2d:AEdIzm:%s", b.units, ang);
  Line(run, "");
  // Values of a vector by the mode: the length (its rate, its second derivative) and the angles.
  const double lf = mode == 0 ? LengthUnitFactor(u) : mode == 1 ? VelocityUnitFactor(u) : AccelerationUnitFactor(u);
  const double af = mode == 0   ? AngleUnitFactor(u)
                    : mode == 1 ? AngularVelocityUnitFactor(u)
                                : AngularAccelerationUnitFactor(u);
  const int lt = mode == 0 ? 0 : mode == 1 ? 2 : 3;
  const int at = mode == 0 ? 1 : lt;
  r.Walk([&](int p, int s) {
    // With numerical differences a velocity belongs to the middle of the step before, an
    // acceleration to the position before; the first positions have none.
    const bool values = exact || mode == 0 || p >= mode;
    if (exact || mode == 0)
      Put(run, PositionItem(r, t, p, s));
    else if (mode == 1 && p >= 1)
      Put(run, r.inter ? CFormat("|%2d:p0:%2d.5-%2d", t, p - 1, s) : CFormat("|%2d:p0:%3d.5", t, p - 1));
    else if (mode == 2 && p >= 2)
      Put(run, PositionItem(r, t, p - 1, s));
    for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
      const CONTUR* c = ContourAt(m, i);
      if (!c) continue;
      for (int j = 0; j < ClampCount(c->VectorCount, kContourVectorMax); ++j) {
        const int v = c->Vectors[j];
        if (!InVectorTable(v)) continue;
        if (values) {
          if (j == 0) Put(run, ContourItems(r, t, i));
          const Vector& vec = r.vt[v];
          double q[3];
          for (int k = 0; k < 3; ++k) q[k] = mode == 0 ? vec.Value[k] : mode == 1 ? vec.Rate[k] : vec.Accel[k];
          PutF(run, "|%2d:p2:%3d|%2d:p3:%10s|%2d:p4:%10s", t, v, t, FormatByQuantity(u, lt, q[0] * lf, '.'), t,
               FormatByQuantity(u, at, q[1] * af, '.'));
          if (spatial) PutF(run, "|%2d:p5:%10s", t, FormatByQuantity(u, at, q[2] * af, '.'));
        }
        Line(run, "");
      }
      ContourSeparator(run, r, i, b);
    }
  });
}

void WriteVectorEndData(ReportDataRun& run, int mode) {
  ReportRun r(run.doc, run.ctx, "|");
  const MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const bool spatial = m.Tip_Mod != 0;
  const int d = spatial ? 59 : 56;
  const TableBlocks b{mode == 0   ? (spatial ? 53 : 52)
                      : mode == 1 ? (spatial ? 61 : 60)
                                  : (spatial ? 63 : 62),
                      d, spatial ? 58 : 55, spatial ? 57 : 54};
  Line(run, mode == 0 ? "|51:p0:Координаты " : mode == 1 ? "|51:p0:Проекции скоростей" : "|51:p0:Проекции ускорений");
  const std::string& unit = mode == 0 ? LengthUnitText(u) : mode == 1 ? VelocityUnitText(u) : AccelerationUnitText(u);
  const double factor = mode == 0 ? LengthUnitFactor(u) : mode == 1 ? VelocityUnitFactor(u) : AccelerationUnitFactor(u);
  const int type = mode == 0 ? 0 : mode == 1 ? 2 : 3;
  PutF(run, "|%2d:EdIzm:%s|%2d:EdIzm:%s", b.units, unit, b.units, unit);
  if (spatial) PutF(run, "|%2d:EdIzm:%s", b.units, unit);
  Line(run, "");
  const char* cell = mode == 0 ? "|%2d:p%d:%s" : "|%2d:p%d:%10s";
  // Each step follows the one before, so that it goes on from what that one solved.
  const UninterruptedWalk walk;
  for (int p = 0; p < r.N; ++p) {
    for (int s = 0; s < r.S; ++s) {
      r.SolveAt(p, s);
      Put(run, PositionItem(r, d, p, s));
    }
    (void)ComputeVectorTracks(r.doc, r.ctx, 0);
    for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
      const CONTUR* c = ContourAt(m, i);
      if (!c) continue;
      Put(run, ContourItems(r, d, i));
      for (int j = 0; j < ClampCount(c->VectorCount, kContourVectorMax); ++j) {
        const int v = c->Vectors[j];
        if (v < 0 || v >= kVectorTrackCount) continue;
        const Graf* ch = r.doc.VectorTracks[v].Channels + 3 * mode;
        PutF(run, "|%2d:p2:%3d", d, v);
        for (int k = 0; k < (spatial ? 3 : 2); ++k)
          PutF(run, cell, d, 3 + k, FormatByQuantity(u, type, ch[k].CurY * factor, '.'));
        Line(run, "");
      }
      ContourSeparator(run, r, i, b);
    }
  }
}

void WriteReactionData(ReportDataRun& run) {
  ReportRun r(run.doc, run.ctx, "|");
  // The plan of the reactions says which contours have none computed.
  std::string notes;
  for (const std::string& note : report_detail::ReactionNotes(r, r.ctx.Settings.Language))
    notes += (notes.empty() ? "" : "; ") + note;
  if (Graphs(run)) Line(run, "|74:p0: " + notes);
  if (!Tables(run)) return;
  MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const bool spatial = m.Tip_Mod != 0;
  const int t = spatial ? 82 : 79;
  const TableBlocks b{spatial ? 76 : 75, t, spatial ? 81 : 78, spatial ? 80 : 77};
  PutF(run, "|%2d:REdIzm:%s|%2d:AEdIzm:%s", b.units, ForceUnitLabel(u, run.ctx.Settings.Language), b.units,
       AngleUnitText(u));
  if (spatial) PutF(run, "|%2d:AEdIzm:%s", b.units, AngleUnitText(u));
  Line(run, "");
  const int only = r.doc.Config.CfgHodographVector;
  const int hinge = r.doc.Config.CfgHodographHinge;
  const int firstHinge = hinge == 1 ? 1 : 0, lastHinge = hinge == 1 || hinge == 2 ? 1 : 0;
  // A contour whose reactions are not computed has one row, its note in the force's cell.
  auto noteRow = [&](const std::string& note) {
    PutF(run, "|%2d:p2: |%2d:p3:%s|%2d:p4: ", t, t, note, t);
    if (spatial) PutF(run, "|%2d:p5: ", t);
    Line(run, "");
  };
  // No contour has its reactions computed: a row of each contour's note, no table of zeros.
  if (!report_detail::AnyReactions(r)) {
    for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
      const CONTUR* c = ContourAt(m, i);
      if (!c) continue;
      PutF(run, "|%2d:p0: |%2d:p1:%3d", t, t, m.ContourOrder[i]);
      noteRow(report_detail::ContourReactionNote(r, m.ContourOrder[i], r.ctx.Settings.Language));
    }
    LineF(run, "|%2d:p0: ", b.last);
    return;
  }
  // A row of a reaction: its name, size and angles.
  auto reactionRow = [&](const std::string& name, const ReactionTexts& texts) {
    PutF(run, "|%2d:p2:%s|%2d:p3:%12s|%2d:p4:%12s", t, name, t, texts.size, t, texts.alpha);
    if (spatial) PutF(run, "|%2d:p5:%12s", t, texts.beta);
    Line(run, "");
  };
  const int language = r.ctx.Settings.Language;
  // A reaction that the computation of the position did not fill says so in its size cell.
  const ReactionTexts notComputed{LangText(language, 3809), "", ""};
  r.Walk([&](int p, int s) {
    ComputeLoadsAndReactions(r, p);
    Put(run, PositionItem(r, t, p, s));
    const std::vector<SharedPin> pins = report_detail::PinsShown(r, only, firstHinge, lastHinge);
    const report_detail::ReactionPlaces places(r);
    int noted = -1;  // the contour whose note was written last
    ForEachContourPlace(
        m,
        [&](const ContourPlace& at) {
          const int v = at.vector;
          const std::string note = places.Note(r.m.ContourOrder[at.index], language);
          if (!note.empty()) {
            if (noted == at.index || (only != 0 && only != v)) return;
            noted = at.index;
            Put(run, ContourItems(r, t, at.index));
            noteRow(note);
            return;
          }
          if (only != 0 && only != v) return;
          if (at.place == 0) Put(run, ContourItems(r, t, at.index));
          // A vector whose rows stand under an earlier contour has one row that names it.
          if (const std::string elsewhere = places.Elsewhere(at, language); !elsewhere.empty()) {
            noteRow(elsewhere);
            return;
          }
          const Vector& vec = r.vt[v];
          for (int h = firstHinge; h <= lastHinge; ++h) {
            const int gap = report_detail::ReactionGap(r, false, v, h);
            reactionRow(ReactionName(v, at.Neighbour(h)),
                        gap == 0 ? ReactionTextsOf(u, vec, h) : ReactionTexts{LangText(language, gap), "", ""});
          }
          // The rod of a cylinder: the couple its slide passes to the guide.
          if (const auto couple = report_detail::SlideCoupleOf(r, false, v, language);
              couple && firstHinge == 0 && lastHinge == 1)
            reactionRow(couple->name, couple->texts);
        },
        [&](int i, const CONTUR&) {
          // The pins that vectors of one body share follow the last contour, set apart from it.
          if (i + 1 >= ClampCount(m.ContourCount, kModelContourCount) && !pins.empty()) {
            LineF(run, "|%2d:p0: ", b.separator);
            for (const SharedPin& pin : pins) {
              const PinForce f = PinForceOf(pin, r.vt);
              reactionRow(PinName(pin), report_detail::PinComputed(r, false, pin)
                                            ? ReactionTextsOf(u, f.mag, f.alpha, 0.0)
                                            : notComputed);
            }
          }
          ContourSeparator(run, r, i, b);
        });
  });
}

void WriteMassCentreData(ReportDataRun& run) {
  ReportRun r(run.doc, run.ctx, "|");
  MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const bool spatial = m.Tip_Mod != 0;
  const double lf = LengthUnitFactor(u);
  const UninterruptedWalk walk;
  for (int p = 0; p < r.N; ++p) {
    r.SolveAt(p, 0);
    ComputeMassCentreKinematics(r.ctx, m.Loads, 1, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, r.activeCount,
                                r.active, m.Contours, m.Units, r.vt);
    if (p == 0) {
      Line(run, "|86:p0:Координаты центров масс векторов ");
      LineF(run, "|87:p1:%12.7g|87:EdIzm_m:%3s", m.Loads.TotalMass * MassUnitFactor(u), MassUnitText(u));
      const std::string& lu = LengthUnitText(u);
      if (spatial)
        LineF(run, "|89:EdIzm:%s|89:EdIzm:%s|89:EdIzm:%s", lu, lu, lu);
      else
        LineF(run, "|88:EdIzm:%s|88:EdIzm:%s", lu, lu);
    }
    auto coord = [&](int k) { return FormatByQuantity(u, 0, m.Loads.MassCentre[k] * lf, '.'); };
    if (spatial)
      LineF(run, "|91:p0:%-3d|91:p1:%s|91:p2:%s|91:p3:%s", p, coord(0), coord(1), coord(2));
    else
      LineF(run, "|90:p0:%-3d|90:p1:%s|90:p2:%s", p, coord(0), coord(1));
  }
}

void WritePointData(ReportDataRun& run) {
  ModelDocument& doc = run.doc;
  const MODEL& m = doc.Model;
  const ED_IZM& u = m.Units;
  const int n = ClampCount(m.PositionCount, kMaxPositionCount);
  const double lf = LengthUnitFactor(u), vf = VelocityUnitFactor(u), wf = AccelerationUnitFactor(u);
  const std::string& lu = LengthUnitText(u);
  const std::string& vu = VelocityUnitText(u);
  const std::string& wu = AccelerationUnitText(u);
  for (int k = 1; k <= ClampCount(doc.Config.CfgPointCount, kUserPointCount); ++k) {
    Point_K& point = doc.Points[k - 1];
    LineF(run, "|95:p0:%d-й", k);
    // The channels of record p of the point's track, each times its factor; false when the
    // record cannot be read (its row is left out).
    auto read = [&](int p) { return PointRecRead(doc.Series(), point, p); };
    auto value = [&](int channel, double factor) {
      return FormatByQuantity(u, 0, point.Channels[channel].CurY * factor, '.');
    };
    if (m.Tip_Mod == 0) {
      LineF(run, "|96:EdIzm:%s|96:EdIzm:%s|96:EdIzmV:%s|96:EdIzmV:%s|96:EdIzmW:%s|96:EdIzmW:%s", lu, lu, vu, vu, wu,
            wu);
      for (int p = 0; p < n; ++p)
        if (read(p))
          LineF(run, "|97:p0:%-3d|97:p1:%s|97:p2:%s|97:p3:%s|97:p4:%s|97:p5:%s|97:p6:%s", p, value(0, lf), value(1, lf),
                value(3, vf), value(4, vf), value(6, wf), value(7, wf));
      continue;
    }
    const struct {
      int block;
      const char* names[3];
      const std::string& unit;
      double factor;
    } groups[3] = {{98, {"X", "Y", "Z"}, lu, lf}, {100, {"Vx", "Vy", "Vz"}, vu, vf}, {101, {"Wx", "Wy", "Wz"}, wu, wf}};
    for (int g = 0; g < 3; ++g) {
      const auto& G = groups[g];
      LineF(run, "|%d:Nx:%s|%d:EdIzm:%s|%d:Ny:%s|%d:EdIzm:%s|%d:Nz:%s|%d:EdIzm:%s", G.block, G.names[0], G.block,
            G.unit, G.block, G.names[1], G.block, G.unit, G.block, G.names[2], G.block, G.unit);
      for (int p = 0; p < n; ++p)
        if (read(p))
          LineF(run, "|99:p0:%-3d|99:p1:%s|99:p2:%s|99:p3:%s", p, value(3 * g, G.factor), value(3 * g + 1, G.factor),
                value(3 * g + 2, G.factor));
    }
  }
}
