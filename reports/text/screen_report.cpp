// Screen form of the text report: the same sections as the file, built as UTF-8 lines for
// the text viewer, with the catalogue's unit names and Greek letters.
#include <algorithm>
#include <array>

#include "engine/dynamics.h"
#include "engine/mass_centre.h"
#include "engine/reactions.h"
#include "engine/reduced_loads.h"
#include "engine/tracks.h"
#include "graphs/calc/curve_points.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "model/clamp_count.h"
#include "model/contour_start.h"
#include "model/cp1251.h"
#include "model/labels.h"
#include "model/param_codes.h"
#include "model/units.h"
#include "reports/text/force_report.h"
#include "reports/text/graph_tables.h"
#include "reports/text/model_formula.h"
#include "reports/text/report_format.h"
#include "reports/text/report_walk.h"
#include "reports/text/series_print.h"
#include "reports/text/text_report.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

using report_detail::ContourAt;
using report_detail::ModelFormulaLines;
using report_detail::ReportRun;
using report_detail::SepChar;

namespace {

using Lines = std::vector<std::string>;

// Adds the first `count` lines of a table; a line its writer left empty is not shown.
void AddTable(Lines& out, const Lines& table, std::size_t count) {
  for (std::size_t i = 0; i < count && i < table.size(); ++i)
    if (!table[i].empty()) out.push_back(table[i]);
}

// The walk of a section whose table is built row by row into an array of lines: one table
// of the N positions, or in intermediate mode the line " Npol=p" and a table of the S
// intermediate positions of each position. row(p, index, count, table) solves nothing (the
// walk did) and fills the row `index` of `count`; a table holds count + extra lines.
template <class Row>
void WalkTables(Lines& out, ReportRun& r, int extra, Row row) {
  const int count = r.inter ? r.S : r.N;
  Lines table;
  r.Walk([&](int p, int s) {
    if (r.inter && s == 0) {
      out.push_back(CFormat(" Npol=%2d", p));
      table.clear();
    }
    row(p, r.inter ? s : p, count, table);
    if (r.inter && s + 1 == r.S) AddTable(out, table, count + extra);
  });
  if (!r.inter && count > 0) AddTable(out, table, count + extra);
}

// The arguments and the cycle time of the model, or of the intermediate model under headings
// that name it.
void ArgumentsToPanel(Lines& out, ReportRun& r, MODEL& m, int lang, bool intermediate = false) {
  out.push_back(intermediate ? LangText(lang, ProgramMessage::IntermediateArgumentsHeading) : LangText(lang, 21));
  const int count = ClampCount(m.ArgCount, kModelArgCount);
  const int n = ClampCount(m.PositionCount, intermediate ? kMaxIntermediatePositionCount : kMaxPositionCount);
  int rows = 0, groups = 1;
  ReportColumnLayout(n, rows, groups);
  Lines table;
  for (int i = 0; i < count; ++i) {
    Arg& a = m.Args[i];
    if (count > 1) {
      out.push_back(" ");
      out.push_back(CFormat("      %3d-й аргумент ", i + 1));
    }
    out.push_back(" Тип и вектор: " + VectorParamName(a.ParamKind) + std::to_string(a.VectorNo));
    if (a.ParamKind >= 0 && a.ParamKind <= 8) {
      const report_detail::KindUnit u = report_detail::UnitOfKind(m.Units, a.ParamKind, lang);
      ArgRecFormatLines(r.doc.Series(), a, true, n, u.name, u.factor, table, lang);
      AddTable(out, table, rows + 4);
    }
  }
  out.push_back(" ");
  out.push_back(intermediate ? LangText(lang, ProgramMessage::IntermediateCycleTimeHeading)
                             : std::string(" ВРЕМЯ ЦИКЛА РАБОТЫ МОДЕЛИ "));
  ArgRecFormatLines(r.doc.Series(), m.TimeArg, false, n, TimeUnitName(m.Units, lang), TimeUnitFactor(m.Units), table,
                    lang);
  AddTable(out, table, rows + 4);
}

void MassesToPanel(Lines& out, ReportRun& r) {
  const int language = r.ctx.Settings.Language;
  r.FillActive();
  const ED_IZM& u = r.m.Units;
  const bool tip = r.m.Tip_Mod != 0;
  const std::string col = Repeat(kDash, 14);
  out.push_back("МАССОВЫЕ ХАРАКТЕРИСТИКИ ВЕКТОРОВ");
  for (int k = 0; k < r.activeCount; ++k) {
    const int v = r.active[k];
    if (!InVectorTable(v)) continue;
    const Mass& mass = r.vt[v].MassProps;
    out.push_back(CFormat("  %2d-ый  вектор ", v));
    out.push_back(" Моменты инеpции, " + InertiaUnitName(u, language));
    for (const std::string& line : report_detail::InertiaLines(u, mass)) out.push_back(line);
    out.push_back(Repeat(kDash, 5) + "T" + col + "T" + col + "T" + col + (tip ? "T" + col : "") + "¬");
    out.push_back(CFormat("|ц.м.|     M,%3s    |    dr,%3s    |    dα,%4s   |", MassUnitName(u, language),
                          LengthUnitName(u, language), AngleUnitName(u, language)) +
                  (tip ? CFormat("   dB,%s  |", AngleUnitName(u, language)) : ""));
    out.push_back("+" + Repeat(kDash, 4) + "+" + col + "+" + col + "+" + col + (tip ? "+" + col : "") + "+");
    for (int i = 0; i < std::clamp(mass.CentreCount, 0, 2); ++i)
      out.push_back(report_detail::VectorMassRow(u, mass, i, tip));
    out.push_back("L" + Repeat(kDash, 4) + "+" + col + "+" + col + "+" + col + (tip ? "+" + col : "") + "—");
  }
}

// A section of load records: its heading, the number of each record when there are
// several, and the non-empty lines of each record.
template <class Format>
void LoadSection(Lines& out, const char* heading, const char* numbered, int count, Format format) {
  out.push_back(heading);
  Lines record;
  for (int i = 0; i < count; ++i) {
    if (count > 1) out.push_back(CFormat(numbered, i + 1));
    record.clear();
    format(i, record);
    for (const std::string& line : record)
      if (!line.empty()) out.push_back(line);
  }
}

void ForcesToPanel(Lines& out, ReportRun& r) {
  LoadSection(out, "  Активные силы", " %3d-я сила ", ClampCount(r.m.Loads.ForceCount, kLoadRecordCount),
              [&](int i, Lines& record) {
                FormatForceRec(r.doc.Series(), r.m.Loads.Forces[i], r.m.Tip_Mod, r.N, r.m.Units,
                               r.ctx.Settings.Language, record);
              });
}

void MomentsToPanel(Lines& out, ReportRun& r) {
  LoadSection(out, "  Активные моменты", " %3d-й момент ", ClampCount(r.m.Loads.MomentCount, kLoadRecordCount),
              [&](int i, Lines& record) {
                FormatMomentRec(r.doc.Series(), r.m.Loads.Moments[i], false, r.N, r.m.Units, r.ctx.Settings.Language,
                                record);
              });
}

// Two contour-break lines, or two empty ones when the contour closed; one line with the
// reason for a contour that was not computed.
std::array<std::string, 2> ContourBreakLines(const CONTUR& c, int number, const ED_IZM& u, int language) {
  if (!c.Failure.Broken) return {};
  if (c.Failure.Broken == kContourStartNotPlaced) return {" " + UnplacedStartText(language, number, c.StartVector)};
  return {
      CFormat(" Размыкание %3d-ого контура!!! ", number),
      CFormat(" Необходимо увеличить длину %2d-ого вектора на %s %s ", c.Failure.Vector,
              FormatByQuantity(u, 0, c.Failure.LengthChange * LengthUnitFactor(u), '.'), LengthUnitName(u, language))};
}

// The screen vector table. With numerical differentiation a position's velocities are the
// differences from the step before and belong to the middle of that step, its accelerations
// to the step before: so the vector lines of a step are held until the next step, whose
// velocity lines follow them under the label of the half step ("0.5" holds the difference of
// steps 1 and 0) and whose accelerations end them. The first step has no velocity, the first
// two no acceleration, as the increments window draws them.
class VectorTableToPanel {
 public:
  VectorTableToPanel(Lines& out, ReportRun& r, int lang) : out_(out), r_(r), lang_(lang) {}

  void Run() {
    const Prn_op& po = r_.m.PrintOptions;
    params_ = po.SecVectorParams != 0;
    vel_ = po.SecVelocities != 0;
    acc_ = po.SecAccelerations != 0;
    const int k = params_ + vel_ + acc_;
    if (k == 0) return;
    const ED_IZM& u = r_.m.Units;
    const bool spatial = r_.m.Tip_Mod != 0;
    n_ = spatial ? 3 : 2;
    exact_ = r_.m.DerivMethod == 1;
    const int G = n_ * k;
    std::string head;
    if (params_) head += " Параметры";
    if (vel_) head += params_ ? ", cкорости" : "Cкорости";
    if (acc_) head += (params_ || vel_) ? " и ускорения" : "Ускорения";
    out_.push_back(head + " векторов");
    if (vel_ || acc_) out_.push_back("    (" + LangText(lang_, exact_ ? 202 : 203) + ")");
    out_.push_back("+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+Век+" + Repeat(kDash, 11 * G) + "+");
    std::string title = "|" + PositionHead(lang_, "№ пол") + "|Контур|тор|";
    if (params_)
      title += spatial ? CFormat("    r,%s     α,%s     β,%s   ", LengthUnitName(u, lang_), AngleUnitName(u, lang_),
                                 AngleUnitName(u, lang_))
                       : CFormat("   r,%s       α,%s ", LengthUnitName(u, lang_), AngleUnitName(u, lang_));
    if (vel_)
      title += spatial ? CFormat("    V,%s     ωα,%s   ωβ,%s ", VelocityUnitName(u, lang_),
                                 AngularVelocityUnitName(u, lang_), AngularVelocityUnitName(u, lang_))
                       : CFormat("   V,%s      ω,%s ", VelocityUnitName(u, lang_), AngularVelocityUnitName(u, lang_));
    if (acc_)
      title +=
          spatial ? CFormat("   W,%s    Ɛα,%s    Ɛβ,%s ", AccelerationUnitName(u, lang_),
                            AngularAccelerationUnitName(u, lang_), AngularAccelerationUnitName(u, lang_))
                  : CFormat("   W,%s     Ɛ,%s ", AccelerationUnitName(u, lang_), AngularAccelerationUnitName(u, lang_));
    out_.push_back(title + "|");
    const std::string rule =
        "+" + Repeat(kDash, 5) + "|" + Repeat(kDash, 6) + "+" + Repeat(kDash, 3) + "+" + Repeat(kDash, 11 * G);
    const int cc = ClampCount(r_.m.ContourCount, kModelContourCount);
    heldVec_.assign(cc, {});
    heldBreak_.assign(cc, {});
    r_.Walk([&](int p, int s) {
      if (p > 0) out_.push_back(rule + "+");
      Rows(p, s, r_.inter ? CFormat("|%2d-%2d", p, s) : CFormat("| %3d ", p));
    });
    if (!exact_ && steps_ > 0) {
      out_.push_back(rule + "+");
      for (std::size_t i = 0; i < heldVec_.size(); ++i) EmitHeld(i);
    }
    out_.push_back(rule + "—");
  }

 private:
  bool Selected(int v) const {
    for (int i = 0; i < ClampCount(r_.doc.Model.ActiveVectorCount, kActiveVectorsSize); ++i)
      if (r_.doc.ActiveVectors[i] == v) return true;
    return false;
  }

  std::string Values(const Vector& vec, int which) const {
    const ED_IZM& u = r_.m.Units;
    std::string s;
    double val[3];
    for (int k = 0; k < 3; ++k) val[k] = which == 0 ? vec.Value[k] : which == 1 ? vec.Rate[k] : vec.Accel[k];
    const double first = which == 0   ? LengthUnitFactor(u)
                         : which == 1 ? VelocityUnitFactor(u)
                                      : AccelerationUnitFactor(u);
    const double rest = which == 0   ? AngleUnitFactor(u)
                        : which == 1 ? AngularVelocityUnitFactor(u)
                                     : AngularAccelerationUnitFactor(u);
    const int quantity = which == 0 ? 1 : which == 1 ? 2 : 3;
    for (int k = 0; k < n_; ++k) s += CFormat(" %10s", FormatByQuantity(u, quantity, val[k] * (k ? rest : first), '.'));
    return s;
  }

  // The label of the middle of the step that ends at the step in hand: after the step before.
  std::string HalfStepLabel(bool selected) const {
    if (r_.inter) {
      const std::string at = CFormat("%2d-%2d.5", before_[0], before_[1]);
      return selected ? CFormat("%c", r_.sep) + at + " " : " " + at + " ";
    }
    return selected ? CFormat("%c %3d.5  ", r_.sep, before_[0]) : CFormat(" %3d.5   ", before_[0]);
  }

  // The held vector lines of contour i (those of the step before) and its held break lines.
  void EmitHeld(std::size_t i) {
    for (const std::string& l : heldVec_[i]) out_.push_back(l);
    for (const std::string& l : heldBreak_[i])
      if (!l.empty()) out_.push_back(l);
  }

  void Rows(int p, int s, const std::string& label) {
    const MODEL& m = r_.m;
    const bool selected = m.PrintOptions.VectorsMode == 1;
    const std::string end = CFormat(" %c            ", r_.sep);
    // The velocities of this step exist from the second step on, the accelerations from the third.
    const bool hasVelocity = steps_ >= 1, hasAcceleration = steps_ >= 2;
    for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
      const CONTUR* c = ContourAt(m, i);
      if (!c) continue;
      Lines vecLines, velLines;
      const std::string start = (i == 0 ? label : std::string(6, ' ')) + CFormat("%c %3d  ", r_.sep, m.ContourOrder[i]);
      for (int j = 0; j < ClampCount(c->VectorCount, kContourVectorMax); ++j) {
        const int v = c->Vectors[j];
        if (!InVectorTable(v)) continue;
        const Vector& vec = r_.vt[v];
        std::string line = (j == 0 ? start : std::string(13, ' ')) + CFormat("%c%3d%c", r_.sep, v, r_.sep);
        if (params_) line += Values(vec, 0);
        if (exact_) {
          if (vel_) line += Values(vec, 1);
          if (acc_) line += Values(vec, 2);
          line += end;
          if (selected && Selected(v)) line = label + line;
          vecLines.push_back(line);
          continue;
        }
        std::string velLine, accLine;
        if (vel_) {
          if (params_) line += Repeat(std::string(19, ' '), n_ - 1);
          velLine = "    " + CFormat("%c%3d%c", r_.sep, v, r_.sep) +
                    (params_ ? Repeat(std::string(21, ' '), n_ - 1) : "") + Values(vec, 1);
        }
        if (acc_)
          accLine = " " + Values(vec, 2) + end;
        else if (vel_)
          velLine += end;
        else
          line += end;
        if (selected) {
          if (Selected(v)) {
            line = label + line;
            if (vel_) velLine = HalfStepLabel(true) + velLine;
          }
        } else if (vel_) {
          velLine = (j == 0 ? HalfStepLabel(false) : std::string(9, ' ')) + velLine;
        }
        // The acceleration ends the line of the step before, where it belongs.
        const bool accelerationShown = !selected || Selected(v);
        if (acc_ && hasAcceleration && accelerationShown && j < static_cast<int>(heldVec_[i].size()))
          heldVec_[i][j] += accLine;
        vecLines.push_back(line);
        if (vel_) velLines.push_back(velLine);
      }
      const auto breaks = ContourBreakLines(*c, m.ContourOrder[i], m.Units, lang_);
      if (exact_) {
        for (const std::string& l : vecLines) out_.push_back(l);
        for (const std::string& l : breaks)
          if (!l.empty()) out_.push_back(l);
        continue;
      }
      // The step before, then the velocities of the step between it and this one.
      if (hasVelocity) {
        EmitHeld(static_cast<std::size_t>(i));
        if (vel_)
          for (const std::string& l : velLines) out_.push_back(l);
      }
      heldVec_[i] = vecLines;
      heldBreak_[i] = breaks;
    }
    before_[0] = p, before_[1] = s;
    ++steps_;
  }

  Lines& out_;
  ReportRun& r_;
  int lang_;
  bool params_ = false, vel_ = false, acc_ = false, exact_ = true;
  int n_ = 2;
  std::vector<Lines> heldVec_;
  std::vector<std::array<std::string, 2>> heldBreak_;
  int steps_ = 0;           // steps of the walk done
  int before_[2] = {0, 0};  // the step before (position, intermediate position)
};

void CoordinateTableToPanel(Lines& out, ReportRun& r) {
  const int language = r.ctx.Settings.Language;
  const MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const report_detail::CoordinateGroups groups = report_detail::CoordinateGroupsOf(m.PrintOptions.SecCoordinates);
  const auto [gx, gv, gw] = groups;
  const bool spatial = m.Tip_Mod != 0;
  std::string head;
  if (gx) head += " Значения";
  if (gv) head += std::string(gx ? ", c" : "C") + "корости";
  if (gw) head += std::string(gx || gv ? ", у" : "У") + "скорения";
  out.push_back(head + " координат векторов");
  const std::string group = Repeat(Repeat(kDash, 11) + "+", spatial ? 3 : 2);
  const std::string rules = (gx ? group : "") + (gv ? group : "") + (gw ? group : "");
  out.push_back("+" + Repeat(kDash, 5) + "|" + Repeat(kDash, 6) + "+Век+" + rules);
  std::string title = "|" + PositionHead(language, "№ пол") + "|Контур|тор|";
  if (gx)
    title += CFormat("      X,%s      Y,%s   ", LengthUnitName(u, language), LengthUnitName(u, language)) +
             (spatial ? CFormat("    Z,%s   ", LengthUnitName(u, language)) : "") + "|";
  if (gv)
    title += CFormat("    Vx,%s     Vy,%s  ", VelocityUnitName(u, language), VelocityUnitName(u, language)) +
             (spatial ? CFormat("  Vz,%s  ", VelocityUnitName(u, language)) : "") + "|";
  if (gw)
    title += CFormat("    Wx,%s   Wy,%s  ", AccelerationUnitName(u, language), AccelerationUnitName(u, language)) +
             (spatial ? CFormat(" Wz,%s ", AccelerationUnitName(u, language)) : "") + "|";
  out.push_back(title);
  r.Walk([&](int p, int s) {
    out.push_back("+" + Repeat(kDash, 5) + "|" + Repeat(kDash, 6) + "+" + Repeat(kDash, 3) + "+" + rules);
    const std::string label = r.inter ? CFormat("%c%2d-%2d", r.sep, p, s) : CFormat("%c %3d ", r.sep, p);
    (void)ComputeVectorTracks(r.doc, r.ctx, 0);
    for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
      const CONTUR* c = ContourAt(m, i);
      if (!c) continue;
      out.push_back((i == 0 ? label : std::string(6, ' ')) + CFormat("%c %3d  ", r.sep, m.ContourOrder[i]) +
                    report_detail::StartPointCells(r, *c, groups));
      for (int j = 0; j < ClampCount(c->VectorCount, kContourVectorMax); ++j) {
        const int v = c->Vectors[j];
        if (v < 0 || v >= kVectorTrackCount) continue;
        out.push_back(report_detail::CoordinateRow(r, v, groups, r.sep));
      }
    }
  });
  out.push_back("+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 3) + "+" + rules);
}

void ReactionsToPanel(Lines& out, ReportRun& r) {
  MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const bool spatial = m.Tip_Mod != 0;
  const int F = r.doc.Config.CfgHodographVector;
  const int H = r.doc.Config.CfgHodographHinge;
  out.push_back("      Реакции в кинематических парах ");
  // No contour has its reactions computed: the notes say so, and no table of zeros follows.
  if (!report_detail::AnyReactions(r)) {
    for (const std::string& note : report_detail::ReactionNotes(r, r.ctx.Settings.Language)) out.push_back(" " + note);
    out.push_back("");
    return;
  }
  out.push_back("+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+№ шар+" + Repeat(kDash, 2) + " реакция " +
                Repeat(kDash, 3) + "+" +
                (spatial ? Repeat(kDash, 15) + "+" + Repeat(kDash, 15) + "+" : Repeat(kDash, 15) + "+"));
  out.push_back("|" + PositionHead(r.ctx.Settings.Language, "№ пол") + "|Контур| нира|  в шарнире   |" +
                (spatial ? "угол α реак.шар|угол β реак.шар|" : "угол α реак.шар|"));
  const std::string R =
      "+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 14) +
      (spatial ? "+" + Repeat(kDash, 15) + "+" + Repeat(kDash, 15) + "+" : "+" + Repeat(kDash, 15) + "+");
  const int language = r.ctx.Settings.Language;
  // A hinge's line: its name and its force, or the text that says it is not computed.
  // `gap`: 0 where the value stands, else the text in its place (report_detail::ReactionGap).
  auto hinge = [&](const std::string& name, const report_detail::ReactionTexts& t, int gap) {
    return "|" + name + report_detail::ReactionCells(gap == 0 ? &t : nullptr, spatial, false, language, gap);
  };

  r.Walk([&](int p, int s) {
    report_detail::ComputeLoadsAndReactions(r, p);
    std::string line = r.inter ? CFormat("%c%2d-%2d", r.sep, p, s) : CFormat("%c %3d ", r.sep, p);
    int noted = -1;  // the contour whose note was written last
    const report_detail::ReactionPlaces places(r);
    report_detail::ForEachContourPlace(
        m,
        [&](const report_detail::ContourPlace& at) {
          if (F != 0 && at.vector != F) return;
          // A contour whose reactions are not computed has one line: its note in place of
          // the hinges; so has a vector whose lines stand under an earlier contour, which it
          // names.
          const std::string note = places.Note(r.m.ContourOrder[at.index], language);
          const std::string elsewhere = note.empty() ? places.Elsewhere(at, language) : std::string();
          if (!note.empty() && noted == at.index) return;
          const bool first = at.place == 0 || !note.empty();
          const int number = m.ContourOrder[at.index];
          if (F != 0)
            line += p == 0 && s == 0 ? CFormat("| %3d  ", number) : "|      ";
          else if (first && at.index > 0)
            line = "      " + CFormat("| %3d  ", number);
          else if (!first)
            line = std::string(13, ' ');
          else
            line += CFormat("| %3d  ", number);
          if (!note.empty() || !elsewhere.empty()) {
            if (!note.empty()) noted = at.index;
            out.push_back(line + "| " + (note.empty() ? elsewhere : note));
            line = std::string(13, ' ');
            return;
          }
          const Vector& vec = r.vt[at.vector];
          for (int h = 0; h < 2; ++h) {
            if (H != h && H != 2) continue;
            line += hinge(ReactionName(at.vector, at.Neighbour(h)), report_detail::ReactionTextsOf(u, vec, h),
                          report_detail::ReactionGap(r, false, at.vector, h));
            out.push_back(line);
            line = std::string(13, ' ');
          }
          // A slide: the couple between the slider and its guide.
          if (const auto couple = report_detail::SlideCoupleOf(r, false, at.vector, language); couple && H == 2) {
            out.push_back(line + hinge(couple->name, couple->texts, 0));
            line = std::string(13, ' ');
          }
        },
        [&](int, const CONTUR&) {
          if (F == 0) out.push_back(R);
        });
    // A pin that vectors of one body share has a line of its force, the sum of its shares, after
    // the contours, when one of its shares has a line.
    const std::vector<SharedPin> pins = report_detail::PinsShown(r, F, H == 2 ? 0 : H, H == 2 ? 1 : H);
    for (const SharedPin& pin : pins) {
      const PinForce f = PinForceOf(pin, r.vt);
      out.push_back(line + hinge(PinName(pin), report_detail::ReactionTextsOf(u, f.mag, f.alpha, 0.0),
                                 report_detail::PinComputed(r, false, pin) ? 0 : 3809));
      line = std::string(13, ' ');
    }
    if (!pins.empty() && F == 0) out.push_back(R);
  });
  if (F != 0) out.push_back(R);
  out.push_back("");
}

// A column title of the reduced-loads table: the curve's quantity, vector and unit within the
// column's sixteen characters, five blanks from its bar when they fit, fewer when they do not
// (a blank before the next bar while there is room), so that every bar of the heading stands
// over the bar of the rows.
std::string ReducedLoadTitle(const std::string& quantity, std::string unit) {
  constexpr int kColumn = 16;
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  const std::string text = quantity + unit;
  const int width = Utf8Length(text);
  const int lead = std::clamp(kColumn - 1 - width, 0, 5);
  return std::string(lead, ' ') + text + std::string(std::max(kColumn - lead - width, 0), ' ');
}

// Lines of the reduced-loads table at row `index` of `count`: the heading (lines 0-4) at
// index 0, the row at line 5 + index, the closing rule after the last row and, where contours
// leave the reduced loads uncomputed (each cell then says so), a note that names them.
void FormatReducedLoadsRow(ReportRun& r, int index, int count, int& computed, Lines& lines,
                           const std::vector<int>& uncomputed) {
  Pr_n_i& set = r.m.Loads.ReducedLoads;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  if (lines.size() < static_cast<std::size_t>(count) + 7) lines.resize(count + 7);
  const std::string rule = "+" + Repeat(kDash, 12) + Repeat("+" + Repeat(kDash, 16), n);
  if (index == 0) {
    lines[0] = "   Приведенные нагрузки и ";
    lines[1] = "  инерционные характеристики ";
    lines[2] = rule + "¬";
    std::string title = CFormat("%c", r.sep) + PositionHead(r.ctx.Settings.Language, "   № pol    ");
    for (int b = 0; b < n; ++b) {
      const Graf& g = set.Curves[b];
      title += CFormat("%c", r.sep) +
               ReducedLoadTitle(report_detail::CurveLetters(g) + CFormat("%-d,", g.YVector),
                                report_detail::ReducedLoadUnit(r.m.Units, g, true, r.ctx.Settings.Language));
    }
    lines[3] = title + CFormat("%c", r.sep);
    lines[4] = rule + "+";
  }
  const ReducedInertiaStep step = ReducedInertiaStepAt(r.ctx, r.m, r.vt, set);
  (void)ComputeReducedLoadCurves(set, index, true, r.m.Units, r.vt, step, computed, r.ctx.Settings.LoadOrientation);
  std::string row = CFormat("%c     %-3d    ", r.sep, index);
  for (int b = 0; b < n; ++b)
    row += uncomputed.empty() ? CFormat("%c  %12.6g  ", r.sep, double{set.Curves[b].CurY})
                              : CFormat("%c %14s ", r.sep, LangText(r.ctx.Settings.Language, 3809));
  lines[5 + index] = row + r.sep;
  if (index + 1 != count) return;
  lines[5 + count] = rule + "+";
  // A note under the table that names the contours which leave it uncomputed.
  lines[6 + count] = " " + ReducedLoadsCoverNote(r.ctx.Settings.Language, uncomputed);
}

void ReducedLoadsToPanel(Lines& out, ReportRun& r) {
  int computed = 0;
  const std::vector<int> uncomputed = report_detail::ReducedLoadsUncomputed(r);
  WalkTables(out, r, 7, [&](int p, int index, int count, Lines& table) {
    report_detail::ComputeReducedLoadsAt(r, p);
    FormatReducedLoadsRow(r, index, count, computed, table, uncomputed);
  });
}

void MassCentresToPanel(Lines& out, ReportRun& r) {
  const int language = r.ctx.Settings.Language;
  MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const bool tip = m.Tip_Mod != 0;
  const std::string more = tip ? Repeat(kDash, 14) : "";
  out.push_back("  Kоординаты, скорости и ускорения центров масс векторов ");
  const int count = r.inter ? r.S : r.N;
  r.Walk([&](int p, int s) {
    const int index = r.inter ? s : p;
    if (r.inter && s == 0) out.push_back(CFormat(" Npol=%2d", p));
    ComputeMassCentreKinematics(r.ctx, m.Loads, 1, m.Tip_Mod, index, m.ContourCount, m.ContourOrder, r.activeCount,
                                r.active, m.Contours, m.Units, r.vt);
    if (index == 0) {
      out.push_back(CFormat(" Суммарная масса механизма: %12.7g %s", m.Loads.TotalMass * MassUnitFactor(u),
                            MassUnitName(u, language)));
      out.push_back(Repeat(kDash, 7) + "+" + kDash + " Kоорд. общего центра масс " + kDash + more + "+");
      out.push_back(
          "|" + PositionHead(language, " Nпол ") +
          CFormat("|      X,%3s        Y,%3s     ", LengthUnitName(u, language), LengthUnitName(u, language)) +
          (tip ? CFormat("    Z,%3s     ", LengthUnitName(u, language)) : "") + "|");
      out.push_back("+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 29) + more + "+");
    }
    out.push_back(report_detail::CommonCentreRow(r, m.Loads, index));
    if (index + 1 == count) out.push_back("+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 29) + more + "+");
  });
}

// Lines of the sums table at row `index` of `count`: the heading (lines 0-2) at index 0, the
// row at line 3 + index, the closing rule after the last row.
void FormatSumsRow(ReportRun& r, int index, int count, Lines& lines) {
  Sum_Par& set = r.m.SumSet;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  if (lines.size() < static_cast<std::size_t>(count) + 4) lines.resize(count + 4);
  const std::string rule = "+" + Repeat(kDash, 4) + Repeat("+" + Repeat(kDash, 15), n) + "+";
  if (index == 0) {
    lines[0] = rule;
    std::string title = CFormat("%c", r.sep) + PositionHead(r.ctx.Settings.Language, "Nпол");
    for (int b = 0; b < n; ++b) {
      const Graf& g = set.Curves[b];
      title += CFormat("%c   %s%-2d %s %s%-2d   ", r.sep, PlotParamTitle(r.m.Tip_Mod, g.XCode, g.XComponent), g.XVector,
                       report_detail::SumsOperationLetter(set, g.Operation),
                       PlotParamTitle(r.m.Tip_Mod, g.YCode, g.YComponent), g.YVector);
    }
    lines[1] = title + r.sep;
    lines[2] = rule;
  }
  std::string row = CFormat("%c %2d ", r.sep, index);
  for (double v : report_detail::SumsRowValues(r, index)) row += CFormat("%c %13.8g ", r.sep, v);
  lines[3 + index] = row + r.sep;
  if (index + 1 == count) lines[4 + index] = rule;
}

void SumsToPanel(Lines& out, ReportRun& r) {
  out.push_back(" СЛОЖЕНИЕ ПАРАМЕТРОВ ВЕКТОРОВ");
  WalkTables(out, r, 4, [&](int, int index, int count, Lines& table) { FormatSumsRow(r, index, count, table); });
}

void KinDiagramsToPanel(Lines& out, ReportRun& r) {
  const double cycle = report_detail::CycleTime(r);
  const Z_v set = report_detail::KinDiagramWithStart(r);
  out.push_back(std::string(set.ParamComponent == 0 ? "  Изменение длины " : "  Изменение угла ") +
                CFormat("%3d-о вектора относительно начального положения ", set.ParamVector));
  out.push_back(" и 1-я,2-я производные ");
  WalkTables(out, r, 7, [&](int, int index, int count, Lines& table) {
    WriteKinDiagramTableToPanel(set, {index, count, cycle}, r.m.Units, r.ctx.Settings.Language, r.vt, SepChar(r),
                                table);
  });
}

void DynIndicatorsToPanel(Lines& out, ReportRun& r) {
  MODEL& m = r.m;
  // Indicators of reduced loads that miss a contour's loads, or of a coordinate that did not
  // move, are no result: the report says why.
  const std::vector<int> uncomputed = report_detail::ReducedLoadsUncomputed(r);
  if (uncomputed.empty()) report_detail::ComputeDynIndicators(r);
  const std::string still = !uncomputed.empty()
                                ? ReducedLoadsCoverNote(r.ctx.Settings.Language, uncomputed)
                                : DynIndicatorsNotComputed(r.ctx, m.Loads.DynParams, r.ctx.Settings.Language);
  if (!still.empty()) {
    out.push_back(DynIndicatorLines(m.Loads.DynParams, m.Units, {}).front());
    out.push_back(" " + still);
    return;
  }
  // A mechanism that stalls has no steady speed, powers or flywheel: where it stalls instead.
  const std::string stall = DynIndicatorsStall(r.ctx, r.ctx.Settings.Language);
  const std::string power = stall.empty() ? report_detail::EnginePowerLine(r) : std::string();
  if (!power.empty()) out.push_back(" " + power);
  Lines table;
  WriteDynIndicatorsToPanel(m.Loads.DynParams, m.Units, stall, table);
  AddTable(out, table, table.size());
}

void DependenciesToPanel(Lines& out, ReportRun& r) {
  out.push_back(" ЗАВИСИМОСТИ ПАРАМЕТРОВ ВЕКТОРОВ");
  const CurveSources sources = DocumentCurveSources(r.doc, r.ctx);
  WalkTables(out, r, 4, [&](int p, int index, int count, Lines& table) {
    WriteDependencyTableToPanel(r.m.DependencySet, r.m.Tip_Mod,
                                {index, count, report_detail::PairTime(r, p, r.inter ? index : 0)}, r.m.Units, sources,
                                SepChar(r), table, r.ctx.Settings.Language);
  });
}

void AngleDiffsToPanel(Lines& out, ReportRun& r) {
  out.push_back(" РАЗНОСТЬ УГЛОВ ВЕКТОРОВ");
  WalkTables(out, r, 4, [&](int, int index, int count, Lines& table) {
    WriteAngleDiffTableToPanel(r.m.AngleSet, index, count, r.m.Units, r.ctx.Settings.Language, r.vt, SepChar(r), table);
  });
}

}  // namespace

void ReportToPanel(ModelDocument& doc, SolveContext& ctx, const std::string& separator, int language,
                   std::vector<std::string>& lines, bool append) {
  ReportRun r(doc, ctx, separator);
  MODEL& m = r.m;
  const Prn_op& po = m.PrintOptions;
  (void)FillModelSeries(doc.Series(), m);
  if (!append) lines.clear();
  lines.push_back("   ");
  lines.push_back(CFormat("   %-s ", GetFixedText(po.Title)));
  if (po.SecModel) {
    lines.push_back(CFormat("  Файл : %-s ", GetFixedText(m.ModelName)));
    lines.push_back(CFormat("  Автор: %-s Тема: %-s ", doc.Config.CfgModelAuthor, doc.Config.CfgModelTitle));
    lines.push_back("  Число компонентов  векторной модели:");
    lines.push_back(CFormat("  контуров            - %-3d  аргументов    - %-3d", m.ContourCount, m.ArgCount));
    lines.push_back(
        CFormat("  векторов            - %-3d  активных сил: - %-3d", m.ActiveVectorCount, m.Loads.ForceCount));
    lines.push_back(
        CFormat("  расчетных положений - %-3d  моментов:     - %-3d", m.PositionCount, m.Loads.MomentCount));
  }
  if (po.SecArguments) {
    ArgumentsToPanel(lines, r, m, language);
    // The intermediate model's, when the run steps through it and it has positions: otherwise
    // it computes nothing and has no values to show.
    if (r.inter && doc.Model_dop.PrintOptions.SecArguments && doc.Model_dop.PositionCount > 0)
      ArgumentsToPanel(lines, r, doc.Model_dop, language, true);
  }
  if (po.SecParamFormula) ModelFormulaLines(r, 0, true, lines);
  if (po.SecCalcFormula) ModelFormulaLines(r, 1, true, lines);
  if (po.SecMasses) MassesToPanel(lines, r);
  if (po.SecForces) ForcesToPanel(lines, r);
  if (po.SecMoments) MomentsToPanel(lines, r);
  VectorTableToPanel(lines, r, language).Run();
  if (po.SecCoordinates) CoordinateTableToPanel(lines, r);
  if (po.SecReducedLoads) ReducedLoadsToPanel(lines, r);
  if (po.SecReactions) ReactionsToPanel(lines, r);
  if (po.SecIncrements) KinDiagramsToPanel(lines, r);
  if (po.SecDynParams) DynIndicatorsToPanel(lines, r);
  if (po.SecMassCentres) MassCentresToPanel(lines, r);
  if (po.SecDependencies) DependenciesToPanel(lines, r);
  if (po.SecSums) SumsToPanel(lines, r);
  if (po.SecAngleDiff) AngleDiffsToPanel(lines, r);
}
