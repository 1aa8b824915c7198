#pragma once
// What the file and screen forms of the text report share: the run over the positions of
// the cycle and the guard that gives the document back as it was.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/pin_forces.h"
#include "engine/position_walk.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/param_codes.h"
#include "model/report_cells.h"

namespace report_detail {

// Gives a record of the model back its bytes when the report run that computes into it
// ends, so that a report leaves the graph sets as the windows left them.
template <class T>
class KeepRecord {
 public:
  explicit KeepRecord(T& record) : record_(record), saved_(record) {}
  ~KeepRecord() { record_ = saved_; }
  KeepRecord(const KeepRecord&) = delete;
  KeepRecord& operator=(const KeepRecord&) = delete;

 private:
  T& record_;
  T saved_;
};

// One report run over a document: the model, its vector table, the cell separator, the
// run's own list of vectors in use (the user's selection in the document is never
// touched) and the position counts of the walk.
struct ReportRun {
  ReportRun(ModelDocument& d, SolveContext& c, std::string sep);
  ~ReportRun();
  ReportRun(const ReportRun&) = delete;
  ReportRun& operator=(const ReportRun&) = delete;

  ModelDocument& doc;
  SolveContext& ctx;
  MODEL& m;
  Vector* vt;
  std::string sep;
  // The report file written with ";": every cell of a table row a field of its own
  // (model/report_cells.h). Set by the file form; the screen report keeps its layout.
  bool csv = false;
  bool inter;  // intermediate positions in use
  int N;       // positions of the cycle
  int S;       // intermediate positions per position (1 without them)
  int active[kActiveVectorsSize] = {};
  int activeCount = 0;
  // The graph sets the sections compute into (the reduced loads and the dynamic indicators
  // are also filled by every computation of the reduced loads).
  KeepRecord<Pr_n_i> keepReduced{m.Loads.ReducedLoads};
  KeepRecord<Dinam_2> keepDynamic{m.Loads.DynParams};
  KeepRecord<Sum_Par> keepSums{m.SumSet};
  // Whether ComputeReducedLoadsAt computes the reduced loads once a solved position, however
  // many sections read them there, and the position they were computed at (-1: none since
  // the last solve).
  bool reuseReducedLoads = false;
  int reducedLoadsAt = -1;

  // Fills the run's list of vectors in use from the contours.
  void FillActive();

  // Calls before(p, s), solves (p, s) and calls step(p, s) for each pair of the walk.
  template <class Before, class Step>
  void Walk(Before before, Step step) {
    WalkPositions(m, inter ? &doc.Model_dop : nullptr, [&](int p, int s) {
      before(p, s);
      SolveAt(p, s);
      step(p, s);
    });
  }
  template <class Step>
  void Walk(Step step) {
    Walk([](int, int) {}, step);
  }
  void SolveAt(int p, int s);

  // The separator the cell helpers of model/report_cells.h take: ';' when every cell is a
  // field, else one that leaves the printed layout as it is.
  char CellSeparator() const { return csv ? kCsvSeparator : '|'; }
  // A cell after another (NextCell), and a header or row whose cells the frame's bars part
  // (CellBars), in the form of the run.
  std::string Next(std::string_view cell) const { return NextCell(CellSeparator(), cell); }
  std::string Bars(std::string_view text) const { return CellBars(CellSeparator(), text); }
  // Cells laid side by side: each after the first is a field of its own in the csv form.
  std::string Row(const std::vector<std::string>& cells) const {
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) row += i == 0 ? cells[i] : Next(cells[i]);
    return row;
  }
  // The blanks that lead a further line of a position's block in place of its position cell
  // (six characters), and of its position and contour cells (thirteen): in the csv form the
  // empty cells are fields of their own.
  std::string NoPositionCell() const { return csv ? sep + std::string(5, ' ') : std::string(6, ' '); }
  std::string NoPositionNorContourCells() const {
    return NoPositionCell() + (csv ? sep + std::string(6, ' ') : std::string(7, ' '));
  }

 private:
  int savedPos_, savedIntermediatePos_, savedActiveCount_, savedIntermediateActiveCount_;
  bool walked_ = false;
};

// The reduced loads of position p, solved before.
void ComputeReducedLoadsAt(ReportRun& r, int p);
// The reduced loads and then the reactions of position p, solved before.
void ComputeLoadsAndReactions(ReportRun& r, int p);
// The dynamic indicators of the cycle: the walk computes the reduced loads of every
// position, then the indicators are accumulated over the positions.
void ComputeDynIndicators(ReportRun& r);

// The energy passes of the dynamic indicators (ComputeDynIndicators) inside a walk of the
// cycle without intermediate positions: AtPosition runs the first pass at each position the
// walk solves, after its reduced loads, and keeps what the later passes read there (the load
// and the inertia the reduced loads gave the record, the coordinate's values and rates);
// Finish runs those passes from what was kept, solving nothing again.
class DynIndicatorPasses {
 public:
  void AtPosition(ReportRun& r, int p);
  void Finish(ReportRun& r);

 private:
  struct Kept {
    double load = 0, inertia = 0;
    double value[3] = {}, rate[3] = {};
  };
  std::vector<Kept> kept_;
};

// The time of the cycle: the time series at its last record (0 when it cannot be read).
double CycleTime(ReportRun& r);
// The time of the walk's pair (p, s): the time series at record p, or in intermediate mode
// the intermediate model's time series at record s.
double PairTime(ReportRun& r, int p, int s);
// The kinematic-diagram set with its start value r0 taken at its start position, computed on
// a copy: the model's set stays as it is.
Z_v KinDiagramWithStart(ReportRun& r);
// The line of the engine power: the first moment acting on the vector of the indicator
// record, at position 0, times the mean speed of the drive; empty when no moment acts there.
std::string EnginePowerLine(ReportRun& r);
// The cell separator as one character.
inline char SepChar(const ReportRun& r) { return r.sep.empty() ? '|' : r.sep[0]; }

// Length times its factor, formatted with '.' as the point.
std::string Len(const MODEL& m, double v);

// The contour at index i of the solving order, or null when its number is out of range.
const CONTUR* ContourAt(const MODEL& m, int i);

// One place of a contour in the solving order: the contour's index there, the place j of
// the vector in the contour, its number, and its neighbours before and after in the
// contour (the last and the first wrap round to each other).
struct ContourPlace {
  int index;
  const CONTUR& contour;
  int place;
  int vector;
  int before;
  int after;
  // The neighbour on hinge h: 0 before the vector, 1 after it.
  int Neighbour(int h) const { return h == 0 ? before : after; }
};

// Walks the contours of the solving order and in each its places, calling place(ContourPlace)
// for every vector whose number is in the vector table, and end(index, contour) after the
// places of each contour in range. Contours whose number is out of range are passed over.
template <class Place, class End>
void ForEachContourPlace(const MODEL& m, Place place, End end) {
  for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
    const CONTUR* c = ContourAt(m, i);
    if (!c) continue;
    const int n = ClampCount(c->VectorCount, kContourVectorMax);
    for (int j = 0; j < n; ++j) {
      const int v = c->Vectors[j];
      if (!InVectorTable(v)) continue;
      place(ContourPlace{i, *c, j, v, c->Vectors[j == 0 ? n - 1 : j - 1], c->Vectors[j == n - 1 ? 0 : j + 1]});
    }
    end(i, *c);
  }
}
template <class Place>
void ForEachContourPlace(const MODEL& m, Place place) {
  ForEachContourPlace(m, place, [](int, const CONTUR&) {});
}

// The reactions of the run's contours, as the force analysis covers them
// (engine/reactions.h): the note that stands in place of the rows of a contour whose
// reactions are not computed ("" when they are), the notes of the model's contours that
// have none, and whether any contour has them. In the language of the report they go into.
std::string ContourReactionNote(const ReportRun& r, int contourNumber, int language);
std::vector<std::string> ReactionNotes(const ReportRun& r, int language);
bool AnyReactions(const ReportRun& r);

// Where the rows of a vector's reactions stand in the reaction tables: at its first place in
// the solving order in a contour whose reactions are computed. The entries are the forces on
// the vector, one pair however many contours list it: printed again under another contour
// they would take the names of that contour's neighbours and read as shares of a pin, so
// every later place has one line that names the contour where they stand.
// It reads the covers of the contours once, for the position it is made at: a table walks
// many places of each contour, and each cover reads the whole model.
class ReactionPlaces {
 public:
  explicit ReactionPlaces(const ReportRun& r);
  // "" where the vector's rows stand; else the line "Vector 1: reactions are given under
  // contour 1" in `language`.
  std::string Elsewhere(const ContourPlace& at, int language) const;
  // ContourReactionNote at the position the places were made at.
  std::string Note(int contourNumber, int language) const;

 private:
  const ReportRun& r_;
  std::vector<std::pair<int, int>> first_;  // the index in the solving order and the place, or -1
  std::vector<ReactionCover> covers_;       // by contour number; NoContour where none is read
};

// Whether the last computation of the reactions at this position stored the force of hinge h
// of `vector` (the group method's, or the second method's when `alt`), and the force of every
// share of `pin`. The group method keeps its entries from position to position, and an entry
// no computation fills is 0: neither is a force to print.
bool ReactionComputed(const ReportRun& r, bool alt, int vector, int h);
// What stands in the cells of a vector's reaction at hinge h in place of its value: 0 for the
// value; 3814 where the vector meets only vectors of its own body there (a weld: the entry is
// a force inside the link, no pair's reaction); 3809 where the method did not compute it.
int ReactionGap(const ReportRun& r, bool alt, int vector, int h);
bool PinComputed(const ReportRun& r, bool alt, const SharedPin& pin);

// The pins that vectors of one body share at the position solved (engine/pin_forces.h), those
// with a share on a vector the table shows (every vector when `vector` is 0) at a hinge from
// firstHinge to lastHinge.
std::vector<SharedPin> PinsShown(const ReportRun& r, int vector, int firstHinge, int lastHinge);

// Unit of an argument kind 0-8: its short text (file), its name (screen) and its factor.
struct KindUnit {
  std::string text;
  std::string name;
  double factor;
};
KindUnit UnitOfKind(const ED_IZM& u, int kind, int language);

// The two letters of a quantity (code and component) in the set's letter table (blanks past
// its end).
std::string QuantityLetters(const ZAV& set, int modelType, int code, int component);
// The letters of a reduced-loads curve's quantity ("Fn", "Mn", "m", "J", "dm", "dJ", "Fy",
// "My"), two characters wide, for the tables' columns; the same in planar and spatial models.
inline std::string CurveLetters(const Graf& curve) {
  std::string letters = ReducedLoadLetters(curve.YCode, curve.YComponent);
  letters.resize(std::max<std::size_t>(letters.size(), 2), ' ');
  return letters;
}

// The current X and Y of every curve of the sums set at position `index` (time 1.0), and the
// value of each curve by its operation (SumsValue), at most kGraphSetCurveMax values.
std::vector<double> SumsRowValues(ReportRun& r, int index);
// The letter of a sums operation 0-4 in the set's table, a blank for another code.
std::string SumsOperationLetter(const Sum_Par& set, int operation);

// Unit of a reduced-loads curve by its Y code and component: its short text (file) or its
// name (screen); the derivative of the reduced mass or inertia per metre or per radian of its
// coordinate; empty for a code that has no unit.
std::string ReducedLoadUnit(const ED_IZM& u, const Graf& curve, bool screen, int language);

// Coordinate `axis` of a contour's start point: absolute, or from the current end of its
// start vector.
double StartCoordinate(ReportRun& r, const CONTUR& c, int axis);

// The reaction on hinge h (0 before the vector, 1 after it) of a vector, formatted in the
// model's units: its size and its angles a and b.
struct ReactionTexts {
  std::string size, alpha, beta;
};
ReactionTexts ReactionTextsOf(const ED_IZM& u, const Vector& vec, int h);
// The same from a size and its angles.
ReactionTexts ReactionTextsOf(const ED_IZM& u, double size, double alpha, double beta);

// The row of the couple of a slide, after the rows of its vector at the position just computed,
// of the group method or of the second method: its name and its value with its unit in the size
// cell (the value alone in the csv form). Where the guide turns (a cylinder's rod in its barrel)
// "M3-2", the couple on the guide 3 from the slide 2 about the gland; on a fixed guide "M3-4",
// the guide's couple on the slider 3 about the point where the guide's force acts on it. None
// for a vector that is no slide.
struct SlideCoupleRow {
  std::string name;
  ReactionTexts texts;
};
std::optional<SlideCoupleRow> SlideCoupleOf(const ReportRun& r, bool alt, int vector, int language);

// The contours that leave the run's reduced loads uncomputed (engine/reactions.h).
std::vector<int> ReducedLoadsUncomputed(const ReportRun& r);

// The cells of a reaction after its name in the tables of the text report: " | size | angle a  |"
// (and " angle b  |" in a spatial model) from `t`, or, for a reaction not computed (null), the
// text that says so in `language` across the same width (in the csv form in the size cell,
// the others empty).
std::string ReactionCells(const ReactionTexts* t, bool spatial, bool csv, int language, int gap = 3809);

// The lines of a vector's moments of inertia (Jx and Jxy, Jy and Jyz, Jz and Jzx) in the
// model's units, and the row of its mass centre i in the masses table.
std::array<std::string, 3> InertiaLines(const ED_IZM& u, const Mass& mass);
std::string VectorMassRow(const ED_IZM& u, const Mass& mass, int i, bool spatial);
// The row `index` of the table of the mechanism's common mass centre.
std::string CommonCentreRow(const ReportRun& r, const Dinam& d, int index);

// The groups of the coordinate table by its code: the positions (units digit 1), the
// velocities (tens digit 1) and the accelerations (hundreds digit 1).
struct CoordinateGroups {
  bool x, v, w;
};
CoordinateGroups CoordinateGroupsOf(int code);
// The start cells of a contour's line in the coordinate table: "|Нач|" and its start point
// (in the csv form under the coordinates' group, with the cells of the other groups `g` shows).
std::string StartPointCells(ReportRun& r, const CONTUR& c, CoordinateGroups g);
// The line of vector v in the coordinate table, from its end-point track at the current
// position: its number and the cells of each group chosen, each group closed by `close`.
std::string CoordinateRow(ReportRun& r, int v, CoordinateGroups g, const std::string& close);

}  // namespace report_detail
