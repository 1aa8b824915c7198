// File form of the text report: every section printed into the report file in the order and
// under the switches of the model's report settings.
#include "reports/text/text_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/mass_centre.h"
#include "engine/pin_forces.h"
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
#include "texts/lang_text.h"

// The file report's own texts are Russian: what it takes from the texts of the program (the
// notes of what was not computed, where a mechanism stalls) is Russian too, whatever language
// the windows speak.
constexpr int kFileReportLanguage = 0;

const char* const kSingularReactionsLine = "| Реакции не определены: система уравнений механизма вырождена";

namespace report_detail {

ReportRun::ReportRun(ModelDocument& d, SolveContext& c, std::string separator)
    : doc(d), ctx(c), m(d.Model), vt(d.VectorTable()), sep(std::move(separator)) {
  savedPos_ = m.CurrentPosition;
  savedIntermediatePos_ = d.Model_dop.CurrentPosition;
  savedActiveCount_ = m.ActiveVectorCount;
  savedIntermediateActiveCount_ = d.Model_dop.ActiveVectorCount;
  if (sep.empty()) sep = "|";
  inter = ctx.Settings.UseIntermediateArgs != 0 && ctx.IntermediateModel != nullptr;
  N = ClampCount(m.PositionCount, kMaxPositionCount);
  S = inter ? ClampCount(d.Model_dop.PositionCount, kMaxIntermediatePositionCount) : 1;
  FillActive();
  // The records that the walk writes at every position (every vector's track) go to their
  // files together when the section ends: each file is written once, not once a position.
  ctx.Series().HoldWrites();
}

ReportRun::~ReportRun() {
  m.CurrentPosition = savedPos_;
  doc.Model_dop.CurrentPosition = savedIntermediatePos_;
  // The vectors show the position the model is at again, not the last one the walk solved.
  if (walked_ && savedPos_ >= 0 && savedPos_ < N) (void)SolvePosition(ctx, m, vt);
  m.ActiveVectorCount = savedActiveCount_;
  doc.Model_dop.ActiveVectorCount = savedIntermediateActiveCount_;
  std::vector<std::string> unwritten;
  if (!ctx.Series().ReleaseWrites(&unwritten))
    for (const std::string& name : unwritten) ctx.Problems.SeriesNotWritten(name, -1);
}

void ReportRun::FillActive() {
  const int keep = m.ActiveVectorCount;
  FillActiveVectors(m, active);
  activeCount = m.ActiveVectorCount;
  m.ActiveVectorCount = keep;
}

void ReportRun::SolveAt(int p, int s) {
  walked_ = true;
  reducedLoadsAt = -1;
  m.CurrentPosition = p;
  if (inter) doc.Model_dop.CurrentPosition = s;
  (void)SolvePosition(ctx, m, vt);
}

std::string Len(const MODEL& m, double v) { return FormatByQuantity(m.Units, 0, v * LengthUnitFactor(m.Units), '.'); }

const CONTUR* ContourAt(const MODEL& m, int i) {
  const int c = m.ContourOrder[i];
  return c >= 1 && c < kModelContourCount ? &m.Contours[c] : nullptr;
}

KindUnit UnitOfKind(const ED_IZM& u, int kind, int language) {
  switch (kind) {
    case 0:
      return {LengthUnitText(u), LengthUnitName(u, language), LengthUnitFactor(u)};
    case 1:
    case 2:
      return {AngleUnitText(u), AngleUnitName(u, language), AngleUnitFactor(u)};
    case 3:
      return {VelocityUnitText(u), VelocityUnitName(u, language), VelocityUnitFactor(u)};
    case 4:
    case 5:
      return {AngularVelocityUnitText(u), AngularVelocityUnitName(u, language), AngularVelocityUnitFactor(u)};
    case 6:
      return {AccelerationUnitText(u), AccelerationUnitName(u, language), AccelerationUnitFactor(u)};
    default:
      return {AngularAccelerationUnitText(u), AngularAccelerationUnitName(u, language),
              AngularAccelerationUnitFactor(u)};
  }
}

std::string QuantityLetters(const ZAV& set, int modelType, int code, int component) {
  const int at = PlotParamCode(modelType, code, component);
  std::string letters;
  for (int k = at; k < at + 2; ++k)
    letters +=
        k >= 0 && k < kGraphSetLetterCount && set.Letters[k] ? Cp1251ToUtf8(std::string(1, set.Letters[k])) : " ";
  return letters;
}

std::string ReducedLoadUnit(const ED_IZM& u, const Graf& curve, bool screen, int language) {
  return ReducedCurveUnit(u, curve.YCode, curve.YComponent, screen, language);
}

double StartCoordinate(ReportRun& r, const CONTUR& c, int axis) {
  double v = c.Start[axis];
  if (c.StartMode == 1 && c.StartVector > 0 && c.StartVector < kVectorTrackCount)
    v += r.doc.VectorTracks[c.StartVector].Channels[axis].CurY;
  return v;
}

ReactionTexts ReactionTextsOf(const ED_IZM& u, double size, double alpha, double beta) {
  return {FormatByQuantity(u, 6, size * ForceUnitFactor(u), '.'),
          FormatByQuantity(u, 1, alpha * AngleUnitFactor(u), '.'),
          FormatByQuantity(u, 1, beta * AngleUnitFactor(u), '.')};
}

ReactionTexts ReactionTextsOf(const ED_IZM& u, const Vector& vec, int h) {
  return ReactionTextsOf(u, vec.LoadMag[h], vec.LoadAlpha[h], vec.LoadBeta[h]);
}

std::array<std::string, 3> InertiaLines(const ED_IZM& u, const Mass& mass) {
  const double jf = InertiaUnitFactor(u);
  return {CFormat("     Jx= %-12.8g  Jxy= %-12.8g ", mass.Inertia[0] * jf, mass.Inertia[3] * jf),
          CFormat("     Jy= %-12.8g  Jyz= %-12.8g ", mass.Inertia[1] * jf, mass.Inertia[4] * jf),
          CFormat("     Jz= %-12.8g  Jzx= %-12.8g ", mass.Inertia[2] * jf, mass.Inertia[5] * jf)};
}

std::string VectorMassRow(const ED_IZM& u, const Mass& mass, int i, bool spatial) {
  return CFormat("| %2d | %12.8g | %12.8g | %12.8g |", i, mass.Masses[i] * MassUnitFactor(u),
                 mass.Radius[i] * LengthUnitFactor(u), mass.Angle1[i] * AngleUnitFactor(u)) +
         (spatial ? CFormat(" %12.8g |", mass.Angle2[i] * AngleUnitFactor(u)) : "");
}

std::string CommonCentreRow(const ReportRun& r, const Dinam& d, int index) {
  const ED_IZM& u = r.m.Units;
  const double lf = LengthUnitFactor(u);
  std::vector<std::string> cells = {CFormat("  %12s", FormatByQuantity(u, 0, d.MassCentre[0] * lf, '.')),
                                    CFormat("  %12s ", FormatByQuantity(u, 0, d.MassCentre[1] * lf, '.'))};
  if (r.m.Tip_Mod != 0) cells.push_back(CFormat("  %12s ", FormatByQuantity(u, 0, d.MassCentre[2] * lf, '.')));
  return r.Bars(CFormat("|  %-3d |", index)) + r.Row(cells) + r.Bars("|");
}

CoordinateGroups CoordinateGroupsOf(int code) { return {code % 10 == 1, code / 10 % 10 == 1, code / 100 % 10 == 1}; }

namespace {

// The cells of one group of the coordinate table (X, Y and, spatial, Z of a quantity) and
// the group's close; `zGap` the blanks before Z.
std::string CoordinateGroupCells(const ReportRun& r, const std::array<std::string, 3>& texts, const char* zGap,
                                 const std::string& close) {
  return CFormat(" %10s", texts[0]) + r.Next(CFormat("  %10s", texts[1])) +
         (r.m.Tip_Mod != 0 ? r.Next(CFormat("%s%10s", zGap, texts[2])) : "") + close;
}

}  // namespace

std::string StartPointCells(ReportRun& r, const CONTUR& c, CoordinateGroups g) {
  const MODEL& m = r.m;
  const std::array<std::string, 3> start = {Len(m, StartCoordinate(r, c, 0)), Len(m, StartCoordinate(r, c, 1)),
                                            Len(m, StartCoordinate(r, c, 2))};
  if (!r.csv)
    return CFormat("|Нач| %10s  %10s", start[0], start[1]) + (m.Tip_Mod != 0 ? CFormat(" %10s", start[2]) : "") + "|";
  // As fields the start point stands under the coordinates, and the cells of the other
  // groups are empty; without the coordinates' group it has no column of its own.
  const std::string close(1, kCsvSeparator);
  const std::array<std::string, 3> none = {"", "", ""};
  std::string cells = r.Bars("|Нач|");
  if (g.x) cells += CoordinateGroupCells(r, start, " ", close);
  if (g.v) cells += CoordinateGroupCells(r, none, " ", close);
  if (g.w) cells += CoordinateGroupCells(r, none, " ", close);
  return cells;
}

std::string CoordinateRow(ReportRun& r, int v, CoordinateGroups g, const std::string& close) {
  const ED_IZM& u = r.m.Units;
  const Graf* ch = r.doc.VectorTracks[v].Channels;
  auto group = [&](int k, double f) {
    return std::array<std::string, 3>{FormatByQuantity(u, 0, ch[k].CurY * f, '.'),
                                      FormatByQuantity(u, 0, ch[k + 1].CurY * f, '.'),
                                      FormatByQuantity(u, 0, ch[k + 2].CurY * f, '.')};
  };
  const double lf = LengthUnitFactor(u), vf = VelocityUnitFactor(u), af = AccelerationUnitFactor(u);
  std::string line = r.NoPositionNorContourCells() + CFormat("%c%3d%c", r.sep, v, r.sep);
  if (g.x) line += CoordinateGroupCells(r, group(0, lf), "   ", close);
  if (g.v) line += CoordinateGroupCells(r, group(3, vf), "  ", close);
  if (g.w) line += CoordinateGroupCells(r, group(6, af), "  ", close);
  return line;
}

std::vector<double> SumsRowValues(ReportRun& r, int index) {
  Sum_Par& set = r.m.SumSet;
  const CurveSources sources = DocumentCurveSources(r.doc, r.ctx);
  std::vector<double> values;
  for (int b = 0; b < ClampCount(set.CurveCount, kGraphSetCurveMax); ++b) {
    Graf& g = set.Curves[b];
    ComputeCurvePoint(g, index, 1.0, r.m.Units, sources);
    values.push_back(SumsValue(g.Operation, g.CurX, g.CurY));
  }
  return values;
}

std::vector<std::string> ReactionNotes(const ReportRun& r, int language) {
  return ReactionCoverNotes(language, r.m.ContourCount, r.m.ContourOrder, r.m.Contours, r.vt);
}

namespace {

std::string CoverNote(ReactionCover cover, int language) {
  return cover == ReactionCover::Computed ? std::string() : LangText(language, ReactionCoverTextId(cover));
}

}  // namespace

std::string ContourReactionNote(const ReportRun& r, int contourNumber, int language) {
  return CoverNote(ModelContourReactionCover(r.m.ContourCount, r.m.ContourOrder, r.m.Contours, r.vt, contourNumber),
                   language);
}

ReactionPlaces::ReactionPlaces(const ReportRun& r)
    : r_(r), first_(kVectorTableSize, {-1, -1}), covers_(kModelContourCount, ReactionCover::NoContour) {
  std::vector<bool> read(kModelContourCount, false);
  for (int i = 0; i < ClampCount(r.m.ContourCount, kModelContourCount); ++i) {
    const int number = r.m.ContourOrder[i];
    if (!ContourAt(r.m, i) || read[std::size_t(number)]) continue;
    read[std::size_t(number)] = true;
    covers_[std::size_t(number)] =
        ModelContourReactionCover(r.m.ContourCount, r.m.ContourOrder, r.m.Contours, r.vt, number);
  }
  ForEachContourPlace(r.m, [&](const ContourPlace& at) {
    if (first_[at.vector].first < 0 && covers_[std::size_t(r.m.ContourOrder[at.index])] == ReactionCover::Computed)
      first_[at.vector] = {at.index, at.place};
  });
}

std::string ReactionPlaces::Elsewhere(const ContourPlace& at, int language) const {
  const auto [index, place] = first_[at.vector];
  if (index < 0 || (index == at.index && place == at.place)) return {};
  return LangText(language, 3806) + " " + std::to_string(at.vector) + ": " + LangText(language, 3810) + " " +
         std::to_string(r_.m.ContourOrder[index]);
}

std::string ReactionPlaces::Note(int contourNumber, int language) const {
  // The places walk the contours of the solving order, whose covers were read.
  if (contourNumber >= 1 && contourNumber < kModelContourCount &&
      covers_[std::size_t(contourNumber)] != ReactionCover::NoContour)
    return CoverNote(covers_[std::size_t(contourNumber)], language);
  return ContourReactionNote(r_, contourNumber, language);
}

bool ReactionComputed(const ReportRun& r, bool alt, int vector, int h) {
  const EngineState& st = r.ctx.State();
  return vector >= 0 && vector < kVectorTableSize && h >= 0 && h < 2 &&
         (alt ? st.AltReactionStored : st.ReactionStored)[vector][h];
}

int ReactionGap(const ReportRun& r, bool alt, int vector, int h) {
  if (const MechanismReading* m = LastReading(r.ctx); m && WeldEnd(*m, vector, h)) return 3814;
  return ReactionComputed(r, alt, vector, h) ? 0 : 3809;
}

bool PinComputed(const ReportRun& r, bool alt, const SharedPin& pin) {
  return std::all_of(pin.shares.begin(), pin.shares.end(),
                     [&](const PinShare& s) { return ReactionComputed(r, alt, s.vector, s.hinge); });
}

std::optional<SlideCoupleRow> SlideCoupleOf(const ReportRun& r, bool alt, int vector, int language) {
  if (!IsModelVector(vector)) return std::nullopt;
  const EngineState& st = r.ctx.State();
  const EngineState::SlideCouple& couple = (alt ? st.AltSlideCouples : st.SlideCouples)[vector];
  if (!IsModelVector(couple.guide)) return std::nullopt;
  const ED_IZM& u = r.m.Units;
  return SlideCoupleRow{"M" + ReactionSubscript(couple.guide, vector),
                        // In the size cell, with its unit where the row is read by eye (a value alone in csv).
                        {FormatByQuantity(u, 7, couple.value * MomentUnitFactor(u), '.') +
                             (r.csv ? std::string() : " " + MomentUnitName(u, language)),
                         "", ""}};
}

std::string ReactionCells(const ReactionTexts* t, bool spatial, bool csv, int language, int gap) {
  if (t) return CFormat(" | %12s | %12s  |", t->size, t->alpha) + (spatial ? CFormat(" %12s  |", t->beta) : "");
  const std::string text = LangText(language, gap);
  if (csv) return CFormat(" | %12s | %12s  |", text, "") + (spatial ? CFormat(" %12s  |", "") : "");
  // Across the size and angle cells, the row's closing bar where the others have it.
  return CFormat(" | %-*s  |", spatial ? 43 : 27, text);
}

std::vector<SharedPin> PinsShown(const ReportRun& r, int vector, int firstHinge, int lastHinge) {
  std::vector<SharedPin> pins = FindSharedPins(r.m.Tip_Mod, r.m.ContourCount, r.m.ContourOrder, r.m.Contours, r.vt);
  std::erase_if(pins, [&](const SharedPin& pin) {
    return std::none_of(pin.shares.begin(), pin.shares.end(), [&](const PinShare& share) {
      return (vector == 0 || share.vector == vector) && share.hinge >= firstHinge && share.hinge <= lastHinge;
    });
  });
  return pins;
}

std::vector<int> ReducedLoadsUncomputed(const ReportRun& r) {
  return ReducedLoadsUncomputedBy(r.m.ContourCount, r.m.ContourOrder, r.m.Contours, r.vt, r.m.Loads);
}

bool AnyReactions(const ReportRun& r) {
  return AnyReactionsComputed(r.m.ContourCount, r.m.ContourOrder, r.m.Contours, r.vt);
}

void ComputeReducedLoadsAt(ReportRun& r, int p) {
  if (r.reuseReducedLoads && r.reducedLoadsAt == p) return;
  r.reducedLoadsAt = r.reuseReducedLoads ? p : -1;
  MODEL& m = r.m;
  ComputeReducedLoads(r.ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, r.vt);
}

void ComputeLoadsAndReactions(ReportRun& r, int p) {
  MODEL& m = r.m;
  ComputeReducedLoadsAt(r, p);
  ComputeReactions(r.ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, r.vt);
}

void ComputeDynIndicators(ReportRun& r) {
  // The three passes of the energy characteristics over the positions of the cycle, as the
  // dynamic parameters window runs them: the indicators are the model's own, whatever the
  // record held before.
  Dinam_2& set = r.m.Loads.DynParams;
  for (int pass = 0; pass < 3; ++pass)
    for (int p = 0; p < r.N; ++p) {
      r.SolveAt(p, 0);
      ComputeReducedLoadsAt(r, p);
      AccumulateDynIndicators(r.ctx, set, pass, p, r.N, r.m.Units, r.vt);
    }
}

void DynIndicatorPasses::AtPosition(ReportRun& r, int p) {
  Dinam_2& set = r.m.Loads.DynParams;
  ComputeReducedLoadsAt(r, p);
  Kept k;
  k.load = set.Indicators.Load;
  k.inertia = set.Indicators.Inertia;
  const int vector = set.Curves[0].YVector;
  if (IsModelVector(vector)) {
    std::copy(std::begin(r.vt[vector].Value), std::end(r.vt[vector].Value), k.value);
    std::copy(std::begin(r.vt[vector].Rate), std::end(r.vt[vector].Rate), k.rate);
  }
  kept_.push_back(k);
  AccumulateDynIndicators(r.ctx, set, 0, p, r.N, r.m.Units, r.vt);
}

void DynIndicatorPasses::Finish(ReportRun& r) {
  Dinam_2& set = r.m.Loads.DynParams;
  const int vector = set.Curves[0].YVector;
  // The passes read the coordinate from its vector's record: it takes each position's values
  // in turn, and its own back afterwards.
  Vector* coordinate = IsModelVector(vector) ? &r.vt[vector] : nullptr;
  const Vector own = coordinate ? *coordinate : Vector{};
  const int n = int(kept_.size());
  for (int pass = 1; pass < 3; ++pass)
    for (int p = 0; p < n; ++p) {
      const Kept& k = kept_[std::size_t(p)];
      set.Indicators.Load = k.load;
      set.Indicators.Inertia = k.inertia;
      if (coordinate) {
        std::copy(std::begin(k.value), std::end(k.value), coordinate->Value);
        std::copy(std::begin(k.rate), std::end(k.rate), coordinate->Rate);
      }
      AccumulateDynIndicators(r.ctx, set, pass, p, r.N, r.m.Units, r.vt);
    }
  if (coordinate) *coordinate = own;
}

double CycleTime(ReportRun& r) {
  if (r.N < 1 || !ArgRecRead(r.doc.Series(), r.m.TimeArg, r.N - 1)) return 0;
  return r.m.TimeArg.Curve.CurY;
}

double PairTime(ReportRun& r, int p, int s) {
  Arg& time = r.inter ? r.doc.Model_dop.TimeArg : r.m.TimeArg;
  (void)ArgRecRead(r.doc.Series(), time, r.inter ? s : p);
  return time.Curve.CurY;
}

Z_v KinDiagramWithStart(ReportRun& r) {
  Z_v set = r.m.KinDiagramSet;
  const int start = set.StartPosition;
  if (start < 0 || start >= r.N) return set;
  r.SolveAt(start, 0);
  GraphPassState pass;
  CurveSources sources{r.vt, nullptr, r.doc.VectorTracks};
  // Every position counts here, so that the start position computes its r0.
  set.PositionsMode = 0;
  (void)ComputeKinDiagramCurves(set, r.m.DerivMethod, start, 0.0, r.m.Units, sources, pass);
  set.PositionsMode = r.m.KinDiagramSet.PositionsMode;
  return set;
}

std::string EnginePowerLine(ReportRun& r) {
  Dinam& loads = r.m.Loads;
  const Graf_Dinam_2& ind = loads.DynParams.Indicators;
  const int count = ClampCount(loads.MomentCount, kLoadRecordCount);
  for (int i = 0; i < count; ++i) {
    Moment& moment = loads.Moments[i];
    (void)ArgRecRead(r.doc.Series(), moment, 0);
    if (moment.ApplVector != ind.VectorNo) continue;
    return CFormat("Мощность двигателя: %-12.6g Вт", std::fabs(moment.Curve.CurY * ind.MeanSpeed));
  }
  return {};
}

std::string SumsOperationLetter(const Sum_Par& set, int operation) {
  return operation >= 0 && operation < 5 && set.OpLetters[operation] ? std::string(1, set.OpLetters[operation]) : " ";
}

}  // namespace report_detail

using report_detail::ContourAt;
using report_detail::CoordinateGroupsOf;
using report_detail::QuantityLetters;
using report_detail::ReactionTextsOf;
using report_detail::ReportRun;
using report_detail::SepChar;

double SumsValue(int operation, double x, double y) {
  switch (operation) {
    case 0:
      return x + y;
    case 1:
      return x - y;
    case 2:
      return x * y;
    case 3:
      return x / y;
    case 4:
      return std::fabs(y) > 0.00001 ? std::pow(x, std::fabs(y)) : y;
    default:
      return y;
  }
}

namespace {

// The report file being written: UTF-8 text in, Windows-1251 with CR LF out, at once (the
// series tables and the centre-of-mass table write into the same file between our lines).
class FileOut {
 public:
  explicit FileOut(std::FILE* f) : f_(f) {}
  void Put(std::string_view utf8) {
    if (!IsAscii(utf8)) {
      Write(ReportFileBytes(utf8));
      return;
    }
    // ASCII is the same bytes in Windows-1251: only the line ends change, and the pieces
    // between them go as they are.
    for (std::size_t from = 0;;) {
      const std::size_t end = utf8.find('\n', from);
      Write(utf8.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
      if (end == std::string_view::npos) return;
      Write("\r\n");
      from = end + 1;
    }
  }
  template <class... A>
  void P(std::string_view fmt, A&&... args) {
    Put(CFormat(fmt, std::forward<A>(args)...));
  }
  // Bytes already in the file's code page and line ends.
  void PutBytes(std::string_view bytes) { Write(bytes); }
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  // The file itself, for the table writers of the graph sets that print into it.
  std::FILE* File() const { return f_; }

 private:
  void Write(std::string_view bytes) {
    if (!f_ || std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) ok_ = false;
  }

  std::FILE* f_;
  bool ok_ = true;
};

// Points the run's report file at `out`, and its table separator at the report's, for the
// writer's run and back afterwards.
class ReportFileScope {
 public:
  ReportFileScope(SolveContext& ctx, std::FILE* out, char separator)
      : ctx_(ctx), own_(ctx.ReportFile), ownSeparator_(ctx.ReportSeparator) {
    ctx.ReportFile = out;
    ctx.ReportSeparator = separator;
  }
  ~ReportFileScope() {
    ctx_.ReportFile = own_;
    ctx_.ReportSeparator = ownSeparator_;
  }

 private:
  SolveContext& ctx_;
  std::FILE* own_;
  char ownSeparator_;
};

// A section over the positions of the cycle: its heading is written when it is made, `row`
// writes its lines at each pair of the walk, solved before (none: the section does not walk),
// and `tail` what follows the walk.
struct PositionSection {
  std::function<void(int, int)> row;
  std::function<void()> tail;
};

// The text of a section while one walk writes every section: a temporary file, so that the
// writers that print into a file (the graph sets' tables, the engine's table of the centres of
// mass) print into it as into the report file. A file, not memory: tens of megabytes of new
// memory cost more to fault in than the walks they would save.
class SectionText {
 public:
  SectionText() : file_(std::tmpfile()), out_(file_) {}
  ~SectionText() {
    if (file_) std::fclose(file_);
  }
  SectionText(const SectionText&) = delete;
  SectionText& operator=(const SectionText&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  FileOut& Out() { return out_; }
  // Appends the section's text to the report.
  void WriteInto(FileOut& report) {
    if (!file_ || !out_.Ok() || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
      report.Fail();
      return;
    }
    std::vector<char> piece(std::size_t(1) << 18);
    for (std::size_t n; (n = std::fread(piece.data(), 1, piece.size(), file_)) > 0;)
      report.PutBytes(std::string_view(piece.data(), n));
    if (std::ferror(file_)) report.Fail();
  }

 private:
  std::FILE* file_;
  FileOut out_;
};

char KindLetter(int kind) {
  static const char letters[] = "LABVQQWEE";
  return kind >= 0 && kind < 9 ? letters[kind] : ' ';
}

void Header(FileOut& o, ReportRun& r) {
  const MODEL& m = r.m;
  o.P("\n  Файл : %-s ", GetFixedText(m.ModelName));
  o.P("\n  Автор: %-s Тема: %-s ", r.doc.Config.CfgModelAuthor, r.doc.Config.CfgModelTitle);
  o.P("\n  Число компонентов  векторной модели:");
  o.P("\n   контуров            - %-3d  аргументов     - %-3d", m.ContourCount, m.ArgCount);
  o.P("\n   векторов            - %-3d  активных сил:  - %-3d", m.ActiveVectorCount, m.Loads.ForceCount);
  o.P("\n   расчетных положений - %-3d      моментов:  - %-3d", m.PositionCount, m.Loads.MomentCount);
}

// The arguments and the cycle time of the model, or of the intermediate model under headings
// that name it.
void Arguments(FileOut& o, ReportRun& r, MODEL& m, bool intermediate = false) {
  o.P(intermediate ? "\n АРГУМЕНТЫ ПРОМЕЖУТОЧНОЙ МОДЕЛИ" : "\n АРГУМЕНТЫ МОДЕЛИ");
  const int count = ClampCount(m.ArgCount, kModelArgCount);
  const int n = ClampCount(m.PositionCount, intermediate ? kMaxIntermediatePositionCount : kMaxPositionCount);
  for (int i = 0; i < count; ++i) {
    Arg& a = m.Args[i];
    if (count > 1) o.P("\n      %3d-й аргумент ", i + 1);
    o.P("\n Тип и вектор : %2c %-3d ", (int)KindLetter(a.ParamKind), a.VectorNo);
    if (a.ParamKind >= 0 && a.ParamKind <= 8) {
      const report_detail::KindUnit u = report_detail::UnitOfKind(m.Units, a.ParamKind, r.ctx.Settings.Language);
      if (!ArgRecPrint(r.ctx.ReportFile, r.doc.Series(), a, true, n, u.text, u.factor, SepChar(r),
                       r.ctx.Settings.Language))
        o.Fail();
    }
  }
  o.P(intermediate ? "\n ВРЕМЯ ЦИКЛА ПРОМЕЖУТОЧНОЙ МОДЕЛИ " : "\n ВРЕМЯ ЦИКЛА РАБОТЫ МОДЕЛИ ");
  if (!ArgRecPrint(r.ctx.ReportFile, r.doc.Series(), m.TimeArg, false, n, TimeUnitText(m.Units),
                   TimeUnitFactor(m.Units), SepChar(r), r.ctx.Settings.Language))
    o.Fail();
}

void ModelFormula(FileOut& o, ReportRun& r, int mode) {
  std::vector<std::string> lines;
  report_detail::ModelFormulaLines(r, mode, false, lines);
  for (const std::string& line : lines) o.Put("\n" + line);
}

void MassReport(FileOut& o, const ReportRun& r, const Mass& mass) {
  const ED_IZM& u = r.m.Units;
  const int tip = r.m.Tip_Mod;
  o.P("\n Моменты инеpции, %10s:", InertiaUnitText(u));
  for (const std::string& line : report_detail::InertiaLines(u, mass)) o.Put("\n" + line);
  const std::string col = Repeat(kDash, 14);
  o.Put("\n" + Repeat(kDash, 5) + "T" + col + "T" + col + "T" + col + (tip ? "T" + col : "") + "¬");
  o.Put(r.Bars(CFormat("\n|ц.м.|     M,%3s    |    dL,%3s    |    dA,%4s   |", MassUnitText(u), LengthUnitText(u),
                       AngleUnitText(u)) +
               (tip ? CFormat("   dB,%s  |", AngleUnitText(u)) : "")));
  o.Put("\n+" + Repeat(kDash, 4) + "+" + col + "+" + col + "+" + col + (tip ? "+" + col : "") + "+");
  const int centres = std::clamp(mass.CentreCount, 0, 2);
  for (int i = 0; i < centres; ++i) o.Put("\n" + r.Bars(report_detail::VectorMassRow(u, mass, i, tip != 0)));
  o.Put("\nL" + Repeat(kDash, 4) + "+" + col + "+" + col + "+" + col + (tip ? "+" + col : "") + "—");
}

void Masses(FileOut& o, ReportRun& r) {
  r.FillActive();
  o.P("\n  МАССОВЫЕ ХАРАКТЕРИСТИКИ ВЕКТОРОВ");
  for (int k = 0; k < r.activeCount; ++k) {
    const int v = r.active[k];
    if (!InVectorTable(v)) continue;
    o.P("\n  %2d-ый  вектор ", v);
    MassReport(o, r, r.vt[v].MassProps);
  }
}

void Forces(FileOut& o, ReportRun& r) {
  o.P("\n  Активные силы");
  const int count = ClampCount(r.m.Loads.ForceCount, kLoadRecordCount);
  for (int i = 0; i < count; ++i) {
    if (count > 1) o.P("\n %3d-я сила ", i + 1);
    if (!PrintForceRec(r.ctx.ReportFile, r.doc.Series(), r.m.Loads.Forces[i], r.m.Tip_Mod, r.N, r.m.Units, SepChar(r),
                       r.ctx.Settings.Language))
      o.Fail();
  }
}

void Moments(FileOut& o, ReportRun& r) {
  o.P("\n  Активные моменты");
  const int count = ClampCount(r.m.Loads.MomentCount, kLoadRecordCount);
  for (int i = 0; i < count; ++i) {
    if (count > 1) o.P("\n %3d-й момент ", i + 1);
    if (!PrintMomentRec(r.ctx.ReportFile, r.doc.Series(), r.m.Loads.Moments[i], r.N, r.m.Units, SepChar(r),
                        r.ctx.Settings.Language))
      o.Fail();
  }
}

void ContourBreak(FileOut& o, const CONTUR& c, int number, const ED_IZM& u) {
  if (!c.Failure.Broken) return;
  // A contour not computed at all is said so, with the reason, in place of a change of length.
  if (c.Failure.Broken == kContourStartNotPlaced) {
    o.Put("\n " + UnplacedStartText(kFileReportLanguage, number, c.StartVector) + "\n ");
    return;
  }
  o.P("\n Размыкание %3d-ого контура!!! ", number);
  o.P("\n Необходимо увеличить длину %2d-ого вектора на %s %s\n ", c.Failure.Vector,
      FormatByQuantity(u, 0, c.Failure.LengthChange * LengthUnitFactor(u), '.'), LengthUnitText(u));
}

void VectorRows(FileOut& o, ReportRun& r) {
  const MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const int n = m.Tip_Mod ? 3 : 2;
  const Prn_op& po = m.PrintOptions;
  for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
    const CONTUR* c = ContourAt(m, i);
    if (!c) continue;
    if (i > 0) o.Put("\n" + r.NoPositionCell());
    o.P("%c %3d  ", r.sep, m.ContourOrder[i]);
    for (int j = 0; j < ClampCount(c->VectorCount, kContourVectorMax); ++j) {
      const int v = c->Vectors[j];
      if (!InVectorTable(v)) continue;
      const Vector& vec = r.vt[v];
      if (j > 0) o.Put("\n" + r.NoPositionNorContourCells());
      o.P("%c%3d%c", r.sep, v, r.sep);
      std::vector<std::string> cells;
      auto cell = [&](int type, double value) {
        cells.push_back(CFormat(" %10s", FormatByQuantity(u, type, value, '.')));
      };
      if (po.SecVectorParams) {
        cell(0, vec.Value[0] * LengthUnitFactor(u));
        for (int k = 1; k < n; ++k) cell(1, vec.Value[k] * AngleUnitFactor(u));
      }
      if (po.SecVelocities) {
        cell(2, vec.Rate[0] * VelocityUnitFactor(u));
        for (int k = 1; k < n; ++k) cell(2, vec.Rate[k] * AngularVelocityUnitFactor(u));
      }
      if (po.SecAccelerations) {
        cell(3, vec.Accel[0] * AccelerationUnitFactor(u));
        for (int k = 1; k < n; ++k) cell(3, vec.Accel[k] * AngularAccelerationUnitFactor(u));
      }
      o.Put(r.Row(cells));
      o.P("%c", r.sep);
    }
    ContourBreak(o, *c, m.ContourOrder[i], u);
  }
}

PositionSection VectorTable(FileOut& o, ReportRun& r) {
  const Prn_op& po = r.m.PrintOptions;
  const int k = (po.SecVectorParams != 0) + (po.SecVelocities != 0) + (po.SecAccelerations != 0);
  if (k == 0) return {};
  const ED_IZM& u = r.m.Units;
  const bool spatial = r.m.Tip_Mod != 0;
  const int G = (spatial ? 3 : 2) * k;
  const std::string cols = Repeat(kDash, 11 * G);
  std::string head = "\n    ";
  if (po.SecVectorParams) head += " Параметры ";
  if (po.SecVelocities) head += " скорости ";
  if (po.SecAccelerations) head += " ускорения";
  o.Put(head + " векторов");
  o.Put("\n+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+Век+" + cols + "+");
  // One title a column; the printed layout runs them together.
  std::vector<std::string> titles;
  auto title = [&](const char* format, const std::string& unit) { titles.push_back(CFormat(format, unit)); };
  if (po.SecVectorParams) {
    title("    r,%s", LengthUnitText(u));
    if (spatial) {
      title("     a,%s", AngleUnitText(u));
      title("     b,%s   ", AngleUnitText(u));
    } else {
      title("     a,%s   ", AngleUnitText(u));
    }
  }
  if (po.SecVelocities) {
    title("  V,%s", VelocityUnitText(u));
    if (spatial) {
      title("    Qa,%s", AngularVelocityUnitText(u));
      title(" Qb,%s ", AngularVelocityUnitText(u));
    } else {
      title("    Q,%s  ", AngularVelocityUnitText(u));
    }
  }
  if (po.SecAccelerations) {
    title("W,%s", AccelerationUnitText(u));
    if (spatial) {
      title(" Ea,%s", AngularAccelerationUnitText(u));
      title(" Eb,%s ", AngularAccelerationUnitText(u));
    } else {
      title(" E,%s", AngularAccelerationUnitText(u));
    }
  }
  o.Put(r.Bars("\n|" + PositionHead(r.ctx.Settings.Language, "№ пол") + "|Контур|тор|") + r.Row(titles) + r.Bars("|"));
  const std::string rule = "\n+" + Repeat(kDash, 5) + "|" + Repeat(kDash, 6) + "+" + Repeat(kDash, 3) + "+" + cols;
  return {[&o, &r, rule](int p, int s) {
            o.Put(rule + "+");
            if (r.inter)
              o.Put(r.Bars("\n|") + CFormat("%2d-%2d", p, s));
            else
              o.Put(r.Bars("\n|") + CFormat(" %3d ", p));
            VectorRows(o, r);
          },
          [&o, rule] { o.Put(rule + "—"); }};
}

void CoordinateRows(FileOut& o, ReportRun& r) {
  (void)ComputeVectorTracks(r.doc, r.ctx, 0);
  const MODEL& m = r.m;
  const report_detail::CoordinateGroups groups = CoordinateGroupsOf(m.PrintOptions.SecCoordinates);
  const std::string close = CFormat("%c", r.sep);
  for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
    const CONTUR* c = ContourAt(m, i);
    if (!c) continue;
    if (i > 0) o.Put("\n" + r.NoPositionCell());
    o.P("%c %3d  ", r.sep, m.ContourOrder[i]);
    o.Put(report_detail::StartPointCells(r, *c, groups));
    for (int j = 0; j < ClampCount(c->VectorCount, kContourVectorMax); ++j) {
      const int v = c->Vectors[j];
      if (v < 0 || v >= kVectorTrackCount) continue;
      o.Put("\n" + report_detail::CoordinateRow(r, v, groups, close));
    }
  }
}

PositionSection CoordinateTable(FileOut& o, ReportRun& r) {
  const auto [gx, gv, gw] = CoordinateGroupsOf(r.m.PrintOptions.SecCoordinates);
  const bool spatial = r.m.Tip_Mod != 0;
  const ED_IZM& u = r.m.Units;
  const std::string group = Repeat(Repeat(kDash, 11) + "+", spatial ? 3 : 2);
  std::string rules;
  if (gx) rules += group;
  if (gv) rules += group;
  if (gw) rules += group;
  o.Put("\n  Координаты векторов");
  o.Put("\n+" + Repeat(kDash, 5) + "|" + Repeat(kDash, 6) + "+Век+" + rules);
  // A group's titles, one a column, closed by the group's bar.
  auto titles = [&](const char* x, const char* y, const char* z, const std::string& unit) {
    std::vector<std::string> cells = {CFormat(x, unit), CFormat(y, unit)};
    if (spatial) cells.push_back(CFormat(z, unit));
    return r.Row(cells) + r.Bars("|");
  };
  o.Put(r.Bars("\n|" + PositionHead(r.ctx.Settings.Language, "№ пол") + "|Контур|тор|"));
  if (gx) o.Put(titles("      X,%s", "      Y,%s   ", "    Z,%s   ", LengthUnitText(u)));
  if (gv) o.Put(titles("    Vx,%s", "   Vy,%s  ", "  Vz,%s  ", VelocityUnitText(u)));
  if (gw) o.Put(titles(" Wx,%s", " Wy,%s", "Wz,%s", AccelerationUnitText(u)));
  const std::string rule = "\n+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 3) + "+" + rules;
  return {[&o, &r, rule](int p, int s) {
            o.Put(rule);
            if (r.inter)
              o.P("\n%c%2d-%2d", r.sep, p, s);
            else
              o.P("\n%c %3d ", r.sep, p);
            CoordinateRows(o, r);
          },
          [&o, rule] { o.Put(rule); }};
}

// The rows of the reaction table of the position: from the vector records (the group
// method), or from the second method's results when `alt` is given (the angles b, which
// neither method computes, from the records in both). A vector's rows stand once, at its first
// place (ReactionPlaces); an entry the method did not compute at this position says so.
void ReactionRows(FileOut& o, ReportRun& r, const report_detail::ReactionPlaces& places, const AltReaction* alt) {
  const MODEL& m = r.m;
  const ED_IZM& u = m.Units;
  const bool spatial = m.Tip_Mod != 0;
  int noted = -1;  // the contour whose note was written last
  report_detail::ForEachContourPlace(m, [&](const report_detail::ContourPlace& at) {
    // A contour whose reactions are not computed has one row: its note in place of the
    // hinges (as fields followed by the empty cells of the row).
    const std::string note = places.Note(r.m.ContourOrder[at.index], kFileReportLanguage);
    if (!note.empty() && noted == at.index) return;
    const bool first = at.place == 0 || !note.empty();
    if (at.index > 0 && first) o.Put("\n" + r.NoPositionCell());
    if (!first)
      o.Put("\n" + r.NoPositionNorContourCells());
    else
      o.Put(r.Bars(CFormat("| %3d  ", m.ContourOrder[at.index])));
    // A vector whose rows stand under an earlier contour has one row that names it.
    const std::string elsewhere = note.empty() ? places.Elsewhere(at, kFileReportLanguage) : std::string();
    if (!note.empty() || !elsewhere.empty()) {
      if (!note.empty()) noted = at.index;
      o.Put(r.Bars("| " + (note.empty() ? elsewhere : note)) +
            (r.csv ? std::string(spatial ? 4 : 3, kCsvSeparator) : ""));
      return;
    }
    const Vector& vec = r.vt[at.vector];
    for (int h = 0; h < 2; ++h) {
      const report_detail::ReactionTexts t =
          alt ? ReactionTextsOf(u, alt[at.vector].Mag[h], alt[at.vector].Alpha[h], vec.LoadBeta[h])
              : ReactionTextsOf(u, vec, h);
      const int gap = report_detail::ReactionGap(r, alt != nullptr, at.vector, h);
      o.Put(r.Bars("| " + ReactionName(at.vector, at.Neighbour(h)) +
                   report_detail::ReactionCells(gap == 0 ? &t : nullptr, spatial, r.csv, kFileReportLanguage, gap)));
      if (h == 0) o.Put("\n" + r.NoPositionNorContourCells());
    }
    // A slide: the couple between the slider and its guide.
    if (const auto couple = report_detail::SlideCoupleOf(r, alt != nullptr, at.vector, kFileReportLanguage)) {
      o.Put("\n" + r.NoPositionNorContourCells());
      o.Put(r.Bars("| " + couple->name +
                   report_detail::ReactionCells(&couple->texts, spatial, r.csv, kFileReportLanguage)));
    }
  });
}

// The rows of the pins that vectors of one body share, after the rows of the contours: the
// pin's force, the sum of its shares, named by them ("R4-3+R8-5"); from the vector records, or
// from the second method's results when `alt` is given.
void PinRows(FileOut& o, ReportRun& r, const std::vector<SharedPin>& pins, const AltReaction* alt) {
  for (const SharedPin& pin : pins) {
    const PinForce f = alt ? PinForceOf(pin, alt) : PinForceOf(pin, r.vt);
    const report_detail::ReactionTexts t = ReactionTextsOf(r.m.Units, f.mag, f.alpha, 0.0);
    const bool computed = report_detail::PinComputed(r, alt != nullptr, pin);
    o.Put("\n" + r.NoPositionNorContourCells());
    o.Put(r.Bars("| " + PinName(pin) +
                 report_detail::ReactionCells(computed ? &t : nullptr, r.m.Tip_Mod != 0, r.csv, kFileReportLanguage)));
  }
}

PositionSection Reactions(FileOut& o, ReportRun& r) {
  const bool spatial = r.m.Tip_Mod != 0;
  const std::string piece = spatial ? Repeat(kDash, 15) + "+" + Repeat(kDash, 15) + "+" : Repeat(kDash, 15) + "+";
  o.P("\n      Реакции в кинематических парах ");
  // No contour has its reactions computed: the notes say so, and no table of zeros follows.
  if (!report_detail::AnyReactions(r)) {
    for (const std::string& note : report_detail::ReactionNotes(r, kFileReportLanguage)) o.Put("\n " + note);
    return {};
  }
  o.Put("\n+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+№ шар+" + Repeat(kDash, 2) + " реакция " +
        Repeat(kDash, 3) + "+" + piece);
  o.Put(r.Bars("\n|" + PositionHead(r.ctx.Settings.Language, "№ пол") + "|Контур| нира|  в шарнире   |" +
               (spatial ? "угол a реак.шар|угол b реак.шар|" : " угол реак.шар |")));
  auto row = [&o, &r, piece, spatial](int p, int s) {
    o.Put("\n+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 14) + "+" +
          piece);
    report_detail::ComputeLoadsAndReactions(r, p);
    // The method's label stands in the position's cell; as a field it follows the frame's
    // separator as every first cell does.
    if (r.inter)
      o.P("\n%c%2d-%2d", r.sep, p, s);
    else
      o.Put(r.csv ? CFormat("\n%cDVS%2d", r.sep, p) : CFormat("\nDVS%3d", p));
    // The covers of the contours, for both methods: the second one reads the same contours.
    const report_detail::ReactionPlaces places(r);
    ReactionRows(o, r, places, nullptr);
    MODEL& m = r.m;
    const std::vector<SharedPin> pins = report_detail::PinsShown(r, 0, 0, 1);
    PinRows(o, r, pins, nullptr);
    // The same position again by the second method, for the engineer to cross-check.
    ComputeReactionsAlt(r.ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, r.vt);
    if (r.inter)
      o.P("\n%c%2d-%2d", r.sep, p, s);
    else
      o.Put(r.csv ? CFormat("\n%cv3%3d", r.sep, p) : CFormat("\nv3%3d ", p));
    const EngineState& st = r.ctx.State();
    if (st.AltReactionsSingular)
      // As fields the line is followed by the empty cells of the row.
      o.Put(r.Bars(kSingularReactionsLine) + (r.csv ? std::string(spatial ? 5 : 4, kCsvSeparator) : ""));
    else {
      ReactionRows(o, r, places, st.AltReactions);
      PinRows(o, r, pins, st.AltReactions);
    }
  };
  return {row, [&o, piece] {
            o.Put("\n+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 5) + "+" + Repeat(kDash, 14) +
                  "+" + Repeat(kDash, 14) + "+" + piece);
          }};
}

// `uncomputed`: the contours that leave the reduced loads uncomputed (ReducedLoadsUncomputedBy):
// each cell then says so, and a note after the table names them.
void ReducedLoadsRow(FileOut& o, ReportRun& r, int index, int count, int& computed,
                     const std::vector<int>& uncomputed) {
  Pr_n_i& set = r.m.Loads.ReducedLoads;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  if (index == 0) {
    o.Put("\n   Приведенные нагрузки и ");
    o.Put("\n  инерционные характеристики ");
    o.Put("\n" + Repeat(kDash, 13) + "T" + Repeat(kDash, 16 * n) + "¬");
    std::vector<std::string> titles, blanks;
    for (int b = 0; b < n; ++b) {
      const Graf& g = set.Curves[b];
      const std::string unit = report_detail::ReducedLoadUnit(r.m.Units, g, false, r.ctx.Settings.Language);
      titles.push_back("  " + report_detail::CurveLetters(g) + CFormat("%-3d,", g.YVector) +
                       (unit.empty() ? "" : unit + " "));
      blanks.emplace_back(16, ' ');
    }
    o.Put(r.Bars("\n|Тип и вектор|") + r.Row(titles) + r.Bars("|"));
    o.Put(r.Bars("\n|" + PositionHead(r.ctx.Settings.Language, "    Nпол    ") + "|") + r.Row(blanks) + r.Bars("|"));
    o.Put("\n+" + Repeat(kDash, 12) + "+" + Repeat(kDash, 16 * n) + "+");
  }
  const ReducedInertiaStep step = ReducedInertiaStepAt(r.ctx, r.m, r.vt, set);
  (void)ComputeReducedLoadCurves(set, index, true, r.m.Units, r.vt, step, computed, r.ctx.Settings.LoadOrientation);
  o.P("\n%c     %-3d    %c", r.sep, index, r.sep);
  std::vector<std::string> cells;
  for (int b = 0; b < n; ++b)
    cells.push_back(uncomputed.empty() ? CFormat("  %12.6g  ", double{set.Curves[b].CurY})
                                       : CFormat(" %14s ", LangText(kFileReportLanguage, 3809)));
  o.Put(r.Row(cells));
  o.P("%c", r.sep);
  if (index + 1 != count) return;
  o.Put("\n+" + Repeat(kDash, 12) + "+" + Repeat(kDash, 16 * n) + "—");
  if (!uncomputed.empty()) o.Put("\n " + ReducedLoadsCoverNote(kFileReportLanguage, uncomputed));
}

PositionSection ReducedLoads(FileOut& o, ReportRun& r) {
  return {[&o, &r, computed = 0, uncomputed = report_detail::ReducedLoadsUncomputed(r)](int p, int s) mutable {
            if (r.inter && s == 0) o.P("\n Npol=%2d", p);
            report_detail::ComputeReducedLoadsAt(r, p);
            ReducedLoadsRow(o, r, r.inter ? s : p, r.inter ? r.S : r.N, computed, uncomputed);
          },
          {}};
}

void MassCentreRow(FileOut& o, const ReportRun& r, const Dinam& d, int index, int count) {
  const ED_IZM& u = r.m.Units;
  const int tip = r.m.Tip_Mod;
  const std::string more = tip ? Repeat(kDash, 14) : "";
  if (index == 0) {
    o.P("\n Суммарная масса механизма  %12.7g %3s", d.TotalMass * MassUnitFactor(u), MassUnitText(u));
    o.Put("\n" + Repeat(kDash, 7) + "+" + kDash + " Kоорд. общего центра масс " + kDash + more + "—");
    std::vector<std::string> titles = {CFormat("      X,%3s", LengthUnitText(u)),
                                       CFormat("        Y,%3s     ", LengthUnitText(u))};
    if (tip) titles.push_back(CFormat("    Z,%3s     ", LengthUnitText(u)));
    o.Put(r.Bars("\n|" + PositionHead(r.ctx.Settings.Language, " Nпол ") + "|") + r.Row(titles) + r.Bars("|"));
    o.Put("\n+" + Repeat(kDash, 6) + "+" + Repeat(kDash, 29) + more + "+");
  }
  o.Put("\n" + report_detail::CommonCentreRow(r, d, index));
  if (index + 1 == count) o.Put("\n" + Repeat(kDash, 7) + "+" + Repeat(kDash, 29) + more + "—");
}

// The centres of mass at every position: the engine writes their table into the run's report
// file, here the section's own.
PositionSection MassCentreTables(FileOut& o, ReportRun& r) {
  o.P("\n  Kоординаты, скорости и ускорения центров масс векторов ");
  return {[&o, &r](int p, int s) {
            if (r.inter && s == 0) o.P("\n Npol=%2d", p);
            MODEL& m = r.m;
            const ReportFileScope into(r.ctx, o.File(), r.ctx.ReportSeparator);
            ComputeMassCentreKinematics(r.ctx, m.Loads, 0, m.Tip_Mod, r.inter ? s : p, m.ContourCount, m.ContourOrder,
                                        r.activeCount, r.active, m.Contours, m.Units, r.vt);
          },
          {}};
}

// The mechanism's common centre of mass at every position, after the centres' tables. With
// `computed` the tables' row at the same position has computed it, else the row computes it.
PositionSection CommonCentres(FileOut& o, ReportRun& r, bool computed) {
  return {[&o, &r, computed](int p, int s) {
            if (r.inter && s == 0) o.P("\n Npol=%2d", p);
            MODEL& m = r.m;
            const int index = r.inter ? s : p;
            if (!computed)
              ComputeMassCentreKinematics(r.ctx, m.Loads, 1, m.Tip_Mod, index, m.ContourCount, m.ContourOrder,
                                          r.activeCount, r.active, m.Contours, m.Units, r.vt);
            MassCentreRow(o, r, m.Loads, index, r.inter ? r.S : r.N);
          },
          {}};
}

// One row of the sums table (the heading before row 0, the closing rule after the last row).
void SumsRow(FileOut& o, ReportRun& r, int index, int count) {
  Sum_Par& set = r.m.SumSet;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  if (index == 0) {
    o.Put("\n" + Repeat(kDash, 5) + Repeat(kDash, 15 * n) + "¬");
    std::string head = r.Bars("\n|" + PositionHead(r.ctx.Settings.Language, "Nпол"));
    for (int b = 0; b < n; ++b) {
      const Graf& g = set.Curves[b];
      head += r.Next("   " + QuantityLetters(set, r.m.Tip_Mod, g.XCode, g.XComponent) + CFormat("%-2d", g.XVector) +
                     report_detail::SumsOperationLetter(set, g.Operation) +
                     QuantityLetters(set, r.m.Tip_Mod, g.YCode, g.YComponent) + CFormat("%2d   ", g.YVector));
    }
    o.Put(head + r.Bars("|"));
    o.Put("\n+" + Repeat(kDash, 4) + Repeat(kDash, 15 * n) + "+");
  }
  std::string row = r.Bars(CFormat("\n| %2d ", index));
  for (double v : report_detail::SumsRowValues(r, index)) row += r.Next(CFormat(" %13.8g ", v));
  o.Put(row + r.Bars("|"));
  if (index + 1 == count) o.Put("\nL" + Repeat(kDash, 4) + Repeat(kDash, 15 * n) + "—");
}

PositionSection Sums(FileOut& o, ReportRun& r) {
  o.Put("\n СЛОЖЕНИЕ ПАРАМЕТРОВ ВЕКТОРОВ");
  return {[&o, &r](int p, int s) {
            if (r.inter && s == 0) o.P("\n Npol=%2d", p);
            SumsRow(o, r, r.inter ? s : p, r.inter ? r.S : r.N);
          },
          {}};
}

// The rows of a section printed by a table writer of the graph sets: " Npol=p" before the
// intermediate positions of each position, and the writer called with (index, count).
template <class Row>
PositionSection TableRows(FileOut& o, ReportRun& r, Row row) {
  return {[&o, &r, row](int p, int s) mutable {
            if (r.inter && s == 0) o.P("\n Npol=%2d", p);
            if (!row(p, s, r.inter ? s : p, r.inter ? r.S : r.N)) o.Fail();
          },
          {}};
}

PositionSection KinDiagrams(FileOut& o, ReportRun& r) {
  const double cycle = report_detail::CycleTime(r);
  const Z_v set = report_detail::KinDiagramWithStart(r);
  o.Put(set.ParamComponent == 0 ? "\n  Изменение длины " : "\n  Изменение угла ");
  o.P("%3d-о вектора относительно начального положения ", set.ParamVector);
  o.Put("\n и 1-я,2-я производные \n");
  return TableRows(o, r, [&o, &r, cycle, set](int, int, int index, int count) {
    return WriteKinDiagramTable(o.File(), set, {index, count, cycle}, r.m.Units, r.vt, SepChar(r));
  });
}

void PrintDynIndicators(FileOut& o, ReportRun& r) {
  MODEL& m = r.m;
  // Indicators of reduced loads that miss a contour's loads, or of a coordinate that did not
  // move, are no result: the report says why, not a list of figures.
  const std::vector<int> uncomputed = report_detail::ReducedLoadsUncomputed(r);
  const std::string still = !uncomputed.empty()
                                ? ReducedLoadsCoverNote(kFileReportLanguage, uncomputed)
                                : DynIndicatorsNotComputed(r.ctx, m.Loads.DynParams, kFileReportLanguage, true);
  if (!still.empty()) {
    o.Put("\n" + DynIndicatorLines(m.Loads.DynParams, m.Units, {}).front() + "\n " + still);
    return;
  }
  // A mechanism that stalls has no steady speed, powers or flywheel: the report says where it
  // stalls in their place.
  const std::string stall = DynIndicatorsStall(r.ctx, kFileReportLanguage);
  if (!WriteDynIndicators(o.File(), m.Loads.DynParams, m.Units, stall)) o.Fail();
  if (!stall.empty()) return;
  const std::string power = report_detail::EnginePowerLine(r);
  if (!power.empty()) o.Put("\n " + power);
}

// The dynamic indicators of the cycle, after the walk. In one walk with the other sections
// (`inWalk`) the energy's first pass runs at each position the walk solves and the later
// passes from what it kept; else the passes walk the cycle themselves.
PositionSection DynIndicators(FileOut& o, ReportRun& r, bool inWalk) {
  auto passes = std::make_shared<report_detail::DynIndicatorPasses>();
  PositionSection section;
  if (inWalk) section.row = [&r, passes](int p, int) { passes->AtPosition(r, p); };
  section.tail = [&o, &r, passes, inWalk] {
    if (inWalk)
      passes->Finish(r);
    else
      report_detail::ComputeDynIndicators(r);
    PrintDynIndicators(o, r);
  };
  return section;
}

PositionSection Dependencies(FileOut& o, ReportRun& r) {
  o.Put("\n ЗАВИСИМОСТИ ПАРАМЕТРОВ ВЕКТОРОВ");
  const CurveSources sources = DocumentCurveSources(r.doc, r.ctx);
  return TableRows(o, r, [&o, &r, sources](int p, int s, int index, int count) {
    return WriteDependencyTable(o.File(), r.m.DependencySet, r.m.Tip_Mod,
                                {index, count, report_detail::PairTime(r, p, s)}, r.m.Units, sources, SepChar(r),
                                r.ctx.Settings.Language);
  });
}

PositionSection AngleDiffs(FileOut& o, ReportRun& r) {
  o.Put("\n РАЗНОСТЬ УГЛОВ ВЕКТОРОВ");
  return TableRows(o, r, [&o, &r](int, int, int index, int count) {
    return WriteAngleDiffTable(o.File(), r.m.AngleSet, index, count, r.m.Units, r.vt, SepChar(r),
                               r.ctx.Settings.Language);
  });
}

}  // namespace

bool WriteTextReport(ModelDocument& doc, SolveContext& ctx, std::FILE* out, const std::string& separator) {
  if (!out) return false;
  const char cells = separator.empty() ? '|' : separator[0];
  ReportFileScope files(ctx, out, cells);
  ReportRun r(doc, ctx, separator);
  r.csv = SeparatesEveryCell(cells);
  FileOut o(out);
  MODEL& m = r.m;
  const Prn_op& po = m.PrintOptions;
  (void)FillModelSeries(doc.Series(), m);
  o.P("\n           %-s \n", GetFixedText(po.Title));
  if (po.SecModel) Header(o, r);
  if (po.SecArguments) {
    Arguments(o, r, m);
    // The intermediate model's, when the run steps through it and it has positions: otherwise
    // it computes nothing and has no values to show.
    if (r.inter && doc.Model_dop.PrintOptions.SecArguments && doc.Model_dop.PositionCount > 0)
      Arguments(o, r, doc.Model_dop, true);
  }
  if (po.SecParamFormula) ModelFormula(o, r, 0);
  if (po.SecCalcFormula) ModelFormula(o, r, 1);
  if (po.SecMasses) Masses(o, r);
  if (po.SecForces) Forces(o, r);
  if (po.SecMoments) Moments(o, r);
  // The sections over the positions. Without intermediate positions one walk solves each
  // position once for all of them: the first writes into the report, each other into its own
  // text, and the texts follow in the sections' order. With them, or where no temporary file
  // can be made, each section walks on its own.
  std::vector<std::unique_ptr<SectionText>> texts;
  bool oneWalk = !r.inter;
  using SectionMaker = std::function<PositionSection(FileOut&)>;
  std::vector<SectionMaker> makers = {[&](FileOut& s) { return VectorTable(s, r); }};
  if (po.SecCoordinates) makers.push_back([&](FileOut& s) { return CoordinateTable(s, r); });
  if (po.SecReducedLoads) makers.push_back([&](FileOut& s) { return ReducedLoads(s, r); });
  if (po.SecReactions) makers.push_back([&](FileOut& s) { return Reactions(s, r); });
  if (po.SecIncrements) makers.push_back([&](FileOut& s) { return KinDiagrams(s, r); });
  if (po.SecDynParams) makers.push_back([&](FileOut& s) { return DynIndicators(s, r, oneWalk); });
  if (po.SecMassCentres) {
    makers.push_back([&](FileOut& s) { return MassCentreTables(s, r); });
    makers.push_back([&](FileOut& s) { return CommonCentres(s, r, oneWalk); });
  }
  if (po.SecDependencies) makers.push_back([&](FileOut& s) { return Dependencies(s, r); });
  if (po.SecSums) makers.push_back([&](FileOut& s) { return Sums(s, r); });
  if (po.SecAngleDiff) makers.push_back([&](FileOut& s) { return AngleDiffs(s, r); });
  for (std::size_t i = 1; oneWalk && i < makers.size(); ++i) {
    texts.push_back(std::make_unique<SectionText>());
    oneWalk = texts.back()->IsOpen();
  }
  if (oneWalk) {
    // The reduced loads of a position serve every section that reads them there.
    r.reuseReducedLoads = true;
    std::vector<PositionSection> sections = {makers.front()(o)};
    for (std::size_t i = 1; i < makers.size(); ++i) sections.push_back(makers[i](texts[i - 1]->Out()));
    if (std::any_of(sections.begin(), sections.end(), [](const PositionSection& section) { return bool(section.row); }))
      r.Walk([&](int p, int s) {
        for (const PositionSection& section : sections)
          if (section.row) section.row(p, s);
      });
    for (const PositionSection& section : sections)
      if (section.tail) section.tail();
    for (const auto& text : texts) text->WriteInto(o);
  } else {
    for (const SectionMaker& make : makers) {
      const PositionSection section = make(o);
      if (section.row) r.Walk(section.row);
      if (section.tail) section.tail();
    }
  }
  if (std::fflush(out) != 0) o.Fail();
  return o.Ok();
}
