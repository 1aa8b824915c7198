#include "engine/solve_position.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/contour_closure.h"
#include "engine/contour_rates.h"
#include "engine/engine_state.h"
#include "engine/planar_solvers.h"
#include "engine/spatial_solvers3.h"
#include "engine/trig_math.h"
#include "engine/vector_links.h"
#include "model/clamp_count.h"
#include "model/contour_start.h"
#include "model/document_host.h"
#include "model/fp_region.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/solved_table.h"
#include "texts/lang_text.h"

namespace {

// ---- Vector links ---------------------------------------------------------------------

// The link pass over one contour: 1 when it took the contour over (closed it, or marked
// it as not closable); the contour solver then does not run.
int RunLinkPass(SolveContext& ctx, CONTUR& contour, int spatial, int derivMethod, int pos, int argCount,
                int variantCode, double dt, const Arg* args, Vector* table, int excludedVector) {
  // A contour none of whose vectors has a link starts no chain: the pass would evaluate
  // nothing and leave the contour to its solver.
  bool anyLink = false;
  for (int i = 0; i < contour.VectorCount && !anyLink; ++i) {
    const int v = contour.Vectors[i];
    if (v == excludedVector) continue;
    for (int j = 0; j <= 1 + spatial; ++j)
      if (table[v].LinkSourceParam[j] != kLinkParamNone) anyLink = true;
  }
  if (!anyLink) return 0;
  return SolveVectorLinks(ctx, contour, spatial, derivMethod, pos, argCount, variantCode, dt, args, table,
                          excludedVector);
}

// Evaluation of one link: link-coefficient arguments and the angle sweep's follower.
constexpr VectorLinkEvaluator kLinkEvaluator = &ApplyVectorLink;

void ApplyLink(int withRates, int vector, int param, Vector* table) { kLinkEvaluator(withRates, vector, param, table); }

// ---- Helpers --------------------------------------------------------------------------

bool Finite(const Vector& v) {
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(v.Value[k]) || !std::isfinite(v.Rate[k]) || !std::isfinite(v.Accel[k])) return false;
  return true;
}

// The part of a vector record that a solve step may change: the gear links' source angles
// (the angle sweep evaluates a link), the values, the rates and the accelerations.
constexpr std::size_t kMotionBegin = offsetof(Vector, LinkPrevSource);
constexpr std::size_t kMotionSize = offsetof(Vector, LocalFrame) - kMotionBegin;
static_assert(offsetof(Vector, Value) > kMotionBegin && offsetof(Vector, Accel) < kMotionBegin + kMotionSize);

// The vectors of a contour's solve step that may change, kept (their changing part) to be
// restored when the step fails numerically.
struct SavedVectors {
  int count = 0;
  int numbers[8];
  unsigned char motion[8][kMotionSize];  // raw copies, no construction

  static unsigned char* MotionOf(Vector& v) { return reinterpret_cast<unsigned char*>(&v) + kMotionBegin; }

  void Add(int v, Vector* table) {
    for (int i = 0; i < count; ++i)
      if (numbers[i] == v) return;
    if (count == 8) return;
    numbers[count] = v;
    std::memcpy(motion[count], MotionOf(table[v]), kMotionSize);
    ++count;
  }
  bool AllFinite(const Vector* table) const {
    for (int i = 0; i < count; ++i)
      if (!Finite(table[numbers[i]])) return false;
    return true;
  }
  void Restore(Vector* table) const {
    for (int i = 0; i < count; ++i) std::memcpy(MotionOf(table[numbers[i]]), motion[i], kMotionSize);
  }
};

// A contour whose record cannot be used safely (vector numbers or counts out of range).
bool ContourUsable(const CONTUR& c) {
  if (c.VectorCount < 1 || c.VectorCount > kContourVectorMax) return false;
  for (int i = 0; i < c.VectorCount; ++i)
    if (!InVectorTable(c.Vectors[i])) return false;
  for (int s = 0; s < kUnknownSlotCount; ++s) {
    if (c.UnknownKind[s] == kUnknownKindNone) continue;
    if (!IsVectorParam(c.UnknownKind[s]) || !InVectorTable(c.UnknownVector[s])) return false;
  }
  return true;
}

struct Step {
  int pos = 0;
  double dt = 0.0;  // time step of the position
  double dA = 0.0;  // step of the argument differences (0 in intermediate mode)
};

// Reads a record that the position needs; its failure is a problem of the run at `where`.
bool ReadNeeded(SolveContext& ctx, Arg& series, int record, int where) {
  return ctx.ReadArgument(series, record, where);
}

// Reads a record that the position can do without: the one after the first position, to
// form a first difference (a cycle of one position has none, and the current point then
// stays: a zero difference), and the first position's again after it. True when it was read.
bool ReadOptional(SolveContext& ctx, Arg& series, int record) {
  return ctx.ReadSeries && ctx.ReadSeries(series, record);
}

// What the run knows of the points of a time series: the records its previous and current
// points came from, while they still hold what was read.
class TimePoints {
 public:
  TimePoints(EngineState& state, const Arg& series) {
    slot_ = nullptr;
    for (auto& slot : state.TimeRead)
      if (slot.series == &series) slot_ = &slot;
    if (!slot_) {
      slot_ = state.TimeRead[0].series == nullptr ? &state.TimeRead[0] : &state.TimeRead[1];
      *slot_ = EngineState::TimeSeriesPoints{&series, {-1, -1}, {0, 0}, {0, 0}};
    }
  }
  // Whether point i (0 previous, 1 current) holds record `record` as it was read.
  bool Holds(const Arg& series, int i, int record) const {
    const double y = i == 0 ? series.Curve.PrevY : series.Curve.CurY;
    const int32_t defined = i == 0 ? series.Curve.PrevDefined : series.Curve.CurDefined;
    return record >= 0 && slot_->record[i] == record && std::memcmp(&slot_->y[i], &y, sizeof y) == 0 &&
           slot_->defined[i] == defined;
  }
  // After a read of `record`: the current point moved to the previous one and holds the
  // record now; after a failed read nothing is known.
  void Read(const Arg& series, int record, bool ok) {
    if (!ok) {
      slot_->record[0] = slot_->record[1] = -1;
      return;
    }
    slot_->record[0] = slot_->record[1];
    slot_->y[0] = slot_->y[1];
    slot_->defined[0] = slot_->defined[1];
    slot_->record[1] = record;
    slot_->y[1] = series.Curve.CurY;
    slot_->defined[1] = series.Curve.CurDefined;
  }
  // The two points change places, in the series and in what is known of them.
  void Swap(Arg& series) {
    const double prevY = series.Curve.PrevY;
    const int32_t prevDefined = series.Curve.PrevDefined;
    series.Curve.PrevY = series.Curve.CurY;
    series.Curve.PrevDefined = series.Curve.CurDefined;
    series.Curve.CurY = prevY;
    series.Curve.CurDefined = prevDefined;
    std::swap(slot_->record[0], slot_->record[1]);
    std::swap(slot_->y[0], slot_->y[1]);
    std::swap(slot_->defined[0], slot_->defined[1]);
  }

 private:
  EngineState::TimeSeriesPoints* slot_;
};

// Time step of position pos from the time series: t(pos) - t(pos - 1), or t(1) - t(0) at
// position 0. The series is left with t(pos) as its current value, the time of the position
// that every reader of the solved position takes (at position 0 the previous point holds
// t(1)). False when a record of the position could not be read. Both records are read
// unless the series' points still hold them from the position before (a whole cycle then
// reads one record per position), so the step never depends on what the series held before.
bool ReadTimeStep(SolveContext& ctx, Arg& time, int pos, int where, double& dt) {
  TimePoints points(ctx.State(), time);
  auto read = [&](int record, bool needed) {
    const bool ok = needed ? ReadNeeded(ctx, time, record, where) : ReadOptional(ctx, time, record);
    points.Read(time, record, ok);
    return ok;
  };
  bool ok = true;
  bool backToFirst = false;
  if (pos <= 0) {
    ok = read(0, true);
    backToFirst = read(1, false);
  } else if (pos == 1 && points.Holds(time, 0, 1) && points.Holds(time, 1, 0)) {
    // Position 0 left both points, the other way round.
    points.Swap(time);
  } else if (points.Holds(time, 1, pos)) {
    // Both points are already those of the position unless the previous one is not.
    if (!points.Holds(time, 0, pos - 1)) {
      ok = read(pos - 1, true);
      ok = read(pos, true) && ok;
    }
  } else {
    if (!points.Holds(time, 1, pos - 1)) ok = read(pos - 1, true);
    ok = read(pos, true) && ok;
  }
  const Real step = Real(time.Curve.CurY) - Real(time.Curve.PrevY);
  dt = std::isfinite(double(step)) ? double(step) : 0.0;
  // The record after the first position gave the step only: the position's time is t(0).
  if (backToFirst && ok) points.Swap(time);
  return ok;
}

// Whose argument is applied: a main argument takes its first difference from the records
// around the position and evaluates a link coefficient's link; an argument of the
// intermediate model only sets a coefficient, and keeps the value it applied as its
// current point.
enum class ArgumentOf { Model, Intermediate };

// The parameter an argument's value differences are taken of (its value or the value its link
// coefficient gives), as the step before left it: the value and the rate it goes on from.
struct ParamBefore {
  double value;
  double rate;
};

// Whether argument `a` takes differences of a parameter (kinds 0-2 and 9-11).
bool Differences(const Arg& a) {
  const int kind = a.ParamKind;
  return IsModelVector(a.VectorNo) && ((kind >= 0 && kind <= 2) || (kind >= 9 && kind <= 11));
}

// The parameter that argument `a` differences, as `table` holds it.
ParamBefore ParamBeforeOf(const Arg& a, const Vector* table) {
  if (!Differences(a)) return {0.0, 0.0};
  const Vector& vec = table[a.VectorNo];
  return {vec.Value[a.ParamKind % 3], vec.Rate[a.ParamKind % 3]};
}

// Whether argument `w`, applied before argument `a` in a step, writes the value or the rate of
// the parameter `a` differences (every kind but an acceleration's does).
bool WritesBefore(const Arg& w, const Arg& a) {
  const int kind = w.ParamKind;
  return w.VectorNo == a.VectorNo && kind >= 0 && kind <= 11 && !(kind >= 6 && kind <= 8) &&
         kind % 3 == a.ParamKind % 3;
}

// Whether an argument of `earlier` (the first `count`), applied before `a` in the step, writes
// the parameter `a` differences.
bool WrittenBefore(const Arg& a, const Arg* earlier, int count) {
  for (int j = 0; j < count; ++j)
    if (WritesBefore(earlier[j], a)) return true;
  return false;
}

// Rate and acceleration of parameter k of `vec` from its change since the step before, over dA:
// a rate is the change of one parameter between two states of that parameter, so neither its old
// value nor its old rate is what another argument of this step wrote there before (a main
// argument on the parameter an intermediate argument drives, a rate argument listed first). A
// step too small to take leaves both as they are.
void DifferenceSince(const ParamBefore& before, Vector& vec, int k, double newValue, double dA) {
  double rate = before.rate;
  double accel = vec.Accel[k];
  if (!FiniteDifference(newValue, before.value, rate, accel, dA)) return;
  vec.Rate[k] = rate;
  vec.Accel[k] = accel;
}

// One argument at position pos (value, rate, acceleration or link coefficient); dA is the
// step of its differences, `before` its parameter as the step before left it, or null where the
// table holds the parameter so still (no argument of the step wrote it before this one). False
// when its record at pos could not be read.
bool ApplyArgument(SolveContext& ctx, Arg& a, const ParamBefore* before, int pos, double dA, ArgumentOf whose,
                   Vector* table, int where) {
  const int v = a.VectorNo;
  const int kind = a.ParamKind;
  if (!IsModelVector(v)) return true;
  if (!ReadNeeded(ctx, a, pos, where)) return false;
  const double value = a.Curve.CurY;
  Vector& vec = table[v];
  // At the first position the difference is taken toward the next record; afterwards the
  // series is left at the position again.
  auto firstDifference = [&](int k, double base) {
    vec.Rate[k] = 0.0;
    vec.Accel[k] = 0.0;
    ReadOptional(ctx, a, pos + 1);
    FiniteDifferenceParam(vec, k, a.Curve.CurY, base, dA);
    if (whose == ArgumentOf::Model)
      ReadOptional(ctx, a, pos);
    else
      a.Curve.CurY = value;
    vec.Accel[k] = 0.0;
  };
  // Read before this argument writes the parameter.
  const auto old = [&](int k) { return before ? *before : ParamBefore{vec.Value[k], vec.Rate[k]}; };
  if (kind >= 0 && kind <= 2) {
    const ParamBefore was = old(kind);
    vec.Value[kind] = value;
    if (pos == 0)
      firstDifference(kind, value);
    else
      DifferenceSince(was, vec, kind, value, dA);
  } else if (kind >= 3 && kind <= 5) {
    vec.Rate[kind - 3] = value;
  } else if (kind >= 6 && kind <= 8) {
    vec.Accel[kind - 6] = value;
  } else if (kind >= 9 && kind <= 11) {
    const int p = kind - 9;
    vec.LinkCoef[p] = value;
    if (whose == ArgumentOf::Intermediate) return true;
    const ParamBefore was = old(p);
    ApplyLink(0, v, p, table);
    if (pos != 0) {
      DifferenceSince(was, vec, p, vec.Value[p], dA);
    } else {
      vec.Rate[p] = 0.0;
      vec.Accel[p] = 0.0;
      const double keptValue = vec.Value[p];
      const double keptCoef = vec.LinkCoef[p];
      ReadOptional(ctx, a, pos + 1);
      vec.LinkCoef[p] = a.Curve.CurY;
      ApplyLink(0, v, p, table);
      FiniteDifferenceParam(vec, p, vec.Value[p], keptValue, dA);
      vec.Value[p] = keptValue;
      vec.LinkCoef[p] = keptCoef;
      vec.Accel[p] = 0.0;
      ReadOptional(ctx, a, pos);
    }
  }
  return true;
}

// Which of the two halves of the solver runs.
enum class Pass { Full, ContoursOnly };

// One contour's solve: what the steps share.
struct ContourSolve {
  ContourSolve(SolveContext& context, MODEL& m, int number, Vector* t, const Step& step, bool fullPass)
      : ctx(context),
        model(m),
        c(number),
        C(m.Contours[number]),
        table(t),
        st(step),
        full(fullPass),
        spatial(m.Tip_Mod ? 1 : 0),
        slots((spatial || C.TypeCode == 5) ? 3 : 2),
        derivFd(m.DerivMethod == 0) {}

  SolveContext& ctx;
  MODEL& model;
  int c;
  CONTUR& C;
  Vector* table;
  const Step& st;
  bool full;
  int spatial;
  // Two unknown slots get finite-difference rates in the plane, three in space and for
  // the planar angle sweep, whose third angle is an unknown as well.
  int slots;
  bool derivFd;                      // finite-difference rates
  double kept[3] = {0.0, 0.0, 0.0};  // values of the unknowns before the solve
  // The unknowns handed to the solver, without the empty slots.
  int first = 0, second = 0, third = 0;
  int k0 = 0, k1 = 0, k2 = 0;
  SavedVectors saved;
  bool solved = true;   // false: no solver, or the record cannot be used
  bool ratesOk = true;  // false: a singular rate system left rates as they were
};

// What the preparation of a contour left to do.
enum class Prepared {
  Solve,       // run the solver of its type code
  Done,        // nothing: the record cannot be used, or the links took the contour over
  NoTypeCode,  // nothing: the contour has no type code
};

// Prepare: the branch, the old values of the unknowns, the link pass and the unknowns the
// solver takes.
Prepared PrepareContour(ContourSolve& s, int argCount, Arg* args) {
  CONTUR& C = s.C;
  C.VariantNow = EffectiveBranch(C, s.st.pos, s.model.PositionCount, s.full);
  if (!ContourUsable(C)) {
    SetContourBroken(C.Failure, 0, 0.0);
    return Prepared::Done;
  }
  for (int i = 0; i < s.slots; ++i) {
    if (C.UnknownKind[i] == kUnknownKindNone) continue;
    Vector& u = s.table[C.UnknownVector[i]];
    const int k = C.UnknownKind[i];
    s.kept[i] = u.Value[k];
    if (s.st.pos == 0 && (s.full || s.derivFd)) {
      u.Rate[k] = 0.0;
      u.Accel[k] = 0.0;
    }
  }
  // Planar collapses take the branch in force at this position, as the planar solvers do.
  if (RunLinkPass(s.ctx, C, s.spatial, s.model.DerivMethod, s.st.pos, argCount,
                  s.spatial ? C.VariantCode : C.VariantNow, s.st.dA, args, s.table, s.full ? 0 : -1) != 0)
    return Prepared::Done;

  s.first = C.UnknownVector[0], s.second = C.UnknownVector[1], s.third = C.UnknownVector[2];
  s.k0 = C.UnknownKind[0], s.k1 = C.UnknownKind[1], s.k2 = C.UnknownKind[2];
  if (s.k0 == kUnknownKindNone) {
    s.first = s.second, s.second = s.third;
    s.k0 = s.k1, s.k1 = s.k2;
  }
  if (s.k1 == kUnknownKindNone) {
    s.second = s.third;
    s.k1 = s.k2;
  }
  // A contour without a type code is not solved; the contour-only pass clears its record.
  if (C.TypeCode == 0) {
    if (!s.full) C.Failure = Close_Contur();
    return Prepared::NoTypeCode;
  }
  C.Failure = Close_Contur();
  for (int i = 0; i < kUnknownSlotCount; ++i)
    if (C.UnknownKind[i] != kUnknownKindNone) s.saved.Add(C.UnknownVector[i], s.table);
  s.saved.Add(0, s.table);
  // Planar codes need their unknowns present (a type code read from a file may not fit
  // the slots).
  const int code = C.TypeCode;
  const int present = (s.k0 != kUnknownKindNone) + (s.k1 != kUnknownKindNone) + (s.k2 != kUnknownKindNone);
  const int needed = (code >= 1 && code <= 4) ? 2 : code == 5 ? 3 : 0;
  s.solved = present >= needed;
  return Prepared::Solve;
}

// Solve by type code: the closed-form solver of the contour's code, angles kept continuous.
void SolveByTypeCode(ContourSolve& s) {
  if (!s.solved) return;
  CONTUR& C = s.C;
  Vector* table = s.table;
  const int count = C.VectorCount;
  const int32_t* vectors = C.Vectors;
  const bool applyNearest = s.full || s.st.pos != 0;
  auto nearest = [&](int v, double before) {
    if (applyNearest) table[v].Value[1] = AngleNearest(before, table[v].Value[1]);
  };
  const int first = s.first, second = s.second, third = s.third;
  VectorTrig* trig = &s.ctx.State().Trig;
  switch (C.TypeCode) {
    case 1: {
      const double before = table[first].Value[1];
      SolveContourOneVector(count, vectors, first, table, trig);
      nearest(first, before);
      break;
    }
    case 2:
      SolveContourTwoLengths(count, vectors, first, second, table, C.Failure);
      break;
    case 3: {
      const int av = s.k1 == 0 ? first : second;
      const double before = table[av].Value[1];
      SolveContourLengthAngle(count, vectors, s.k0, first, s.k1, second, C.VariantNow, table, C.Failure);
      nearest(av, before);
      break;
    }
    case 4: {
      const double b1 = table[first].Value[1], b2 = table[second].Value[1];
      SolveContourTwoAngles(count, vectors, first, second, C.VariantNow, table, C.Failure, trig);
      nearest(first, b1);
      nearest(second, b2);
      break;
    }
    case 5: {
      // The angle sweep is coupled to the next contour record, which contour 49 lacks.
      if (s.c + 1 > kMaxContourNumber || !ContourUsable(s.model.Contours[s.c + 1])) {
        s.solved = false;
        break;
      }
      CONTUR& next = s.model.Contours[s.c + 1];
      bool nextOk = true;
      for (int i = 0; i < kUnknownSlotCount; ++i) nextOk = nextOk && InVectorTable(next.UnknownVector[i]);
      if (!nextOk) {
        s.solved = false;
        break;
      }
      for (int i = 0; i < kUnknownSlotCount; ++i) s.saved.Add(next.UnknownVector[i], table);
      const double b2 = table[second].Value[1], b3 = table[third].Value[1];
      SolveContourAngleSweep(count, vectors, next.VectorCount, next.Vectors, first, second, third,
                             next.UnknownVector[0], next.UnknownVector[1], next.UnknownVector[2], C.VariantNow, table,
                             s.model.Units, C.Failure, next.Failure, kLinkEvaluator);
      nearest(second, b2);
      nearest(third, b3);
      break;
    }
    default:
      // The spatial solvers mark the codes they have no method for as not closed.
      if (C.TypeCode >= 11 && C.TypeCode <= 30)
        SolveSpatialContour(C.TypeCode, count, vectors, s.k0, first, s.k1, second, s.k2, third, C.VariantCode, table,
                            C.Failure);
      else
        s.solved = false;
      break;
  }
}

// Rates of the unknowns. The angle sweep's three angles are coupled to the next contour
// (its first angle is really fixed there): their exact rates come from the system of both
// contours.
void ContourRates(ContourSolve& s) {
  if (!s.solved || !s.full) return;
  CONTUR& C = s.C;
  if (s.derivFd) {
    for (int i = 0; i < s.slots; ++i) {
      const int k = C.UnknownKind[i];
      if (k == kUnknownKindNone) continue;
      Vector& u = s.table[C.UnknownVector[i]];
      if (s.st.pos == 0) {
        u.Rate[k] = 0.0;
        u.Accel[k] = 0.0;
      } else {
        FiniteDifferenceParam(u, k, u.Value[k], s.kept[i], s.st.dt);
        if (s.st.pos == 1) u.Accel[k] = 0.0;
      }
    }
  } else if (C.TypeCode == 5) {
    // SolveByTypeCode checked that the next contour record is usable.
    const CONTUR& next = s.model.Contours[s.c + 1];
    s.ratesOk = SolveAngleSweepRates(C.VectorCount, C.Vectors, next.VectorCount, next.Vectors, s.first, s.second,
                                     s.third, next.UnknownVector[1], next.UnknownVector[2], s.table, kLinkEvaluator);
  } else {
    s.ratesOk = SolveContourRates(s.spatial, C.VectorCount, C.Vectors, C.UnknownVector[0], C.UnknownVector[1],
                                  C.UnknownVector[2], C.UnknownKind[0], C.UnknownKind[1], C.UnknownKind[2], s.table,
                                  &s.ctx.State().Trig);
  }
}

// Commit or restore: a step that had no solver or ran into an invalid operation, a
// division by zero or an overflow puts the vectors back and marks the contour broken.
void CommitOrRestore(ContourSolve& s, FpError fe) {
  CONTUR& C = s.C;
  if (!s.solved || fe != FpError::None || !s.saved.AllFinite(s.table)) {
    s.saved.Restore(s.table);
    SetContourBroken(C.Failure, UnknownVectorAt(C, 0), 0.0);
    return;
  }
  if (!s.ratesOk && !C.Failure.Broken) SetContourBroken(C.Failure, UnknownVectorAt(C, 0), 0.0);
}

// Closes contour c (1-49) of the model. Returns true when a planar contour was solved
// without its links (the status bar names it).
bool SolveOneContour(SolveContext& ctx, MODEL& model, int c, Vector* table, const Step& st, int argCount, Arg* args,
                     Pass pass) {
  ContourSolve s(ctx, model, c, table, st, pass == Pass::Full);
  const Prepared prepared = PrepareContour(s, argCount, args);
  // A contour that reached its solver, or has no type code, was solved without links.
  const bool planarWithoutLinks = s.full && !s.spatial;
  if (prepared == Prepared::Done) return false;
  if (prepared == Prepared::NoTypeCode) return planarWithoutLinks;
  const FpError fe = FpRun([&] {
    SolveByTypeCode(s);
    // The rates take the sines and cosines of the new angles first; the closure check
    // then finds them kept.
    ContourRates(s);
    if (s.solved) CheckContourClosed(s.model, s.c, s.table, &s.ctx.State().Trig);
  });
  CommitOrRestore(s, fe);
  return planarWithoutLinks;
}

// The intermediate model whose arguments are applied to the solution (stepping the solve, or
// over the main positions by the passes that apply them), or null.
MODEL* AppliedIntermediateModel(const SolveContext& ctx, const MODEL& model) {
  MODEL* intermediate = ctx.IntermediateModel;
  return ctx.Settings.UseIntermediateArgs == 1 && intermediate != nullptr && intermediate != &model ? intermediate
                                                                                                    : nullptr;
}

// ---- Constant parameters ------------------------------------------------------------------

// The parameters a solve sets at every position, one bit per parameter of each vector.
struct SetParameters {
  unsigned char bits[kVectorTableSize] = {};

  void Add(int v, int k) {
    if (InVectorTable(v) && IsVectorParam(k)) bits[v] = static_cast<unsigned char>(bits[v] | 1u << k);
  }
  bool Has(int v, int k) const { return (bits[v] >> k & 1u) != 0; }
};

// What the arguments of `m` drive: the value, rate or acceleration (kinds 0-8) or the link
// coefficient (kinds 9-11) of a parameter.
void AddDriven(SetParameters& set, const MODEL& m) {
  const int count = ClampCount(m.ArgCount, kModelArgCount);
  for (int i = 0; i < count; ++i) {
    const Arg& a = m.Args[i];
    if (IsModelVector(a.VectorNo) && a.ParamKind >= 0 && a.ParamKind <= 11) set.Add(a.VectorNo, a.ParamKind % 3);
  }
}

// A parameter of the contours' vectors, and of the vectors their links take their sources from,
// that is no unknown of a contour solved, no argument drives and no link computes keeps its
// value: its rate and acceleration are 0 at every position, whatever the table held from its
// file or from a role the vector had before the model was edited (a slider's length made a
// frame vector), so that no such rate enters the rates of the parameters solved. A solve never
// gives such a parameter a rate, so a table a solve left keeps them at 0; the tables a solve
// starts from otherwise are made so here (see TakeWalkStateBefore, SolveContoursOnly).
void ZeroConstantRates(const SolveContext& ctx, const MODEL& model, Vector* table) {
  SetParameters set;
  AddDriven(set, model);
  if (const MODEL* intermediate = AppliedIntermediateModel(ctx, model)) AddDriven(set, *intermediate);
  bool seen[kVectorTableSize] = {};
  int read[kVectorTableSize];
  int count = 0;
  auto reads = [&](int v) {
    if (IsModelVector(v) && !seen[v]) {
      seen[v] = true;
      read[count++] = v;
    }
  };
  const int n = ClampCount(model.ContourCount, kModelContourCount);
  for (int i = 0; i < n; ++i) {
    const int c = model.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    // The angle sweep solves the next contour record with its own.
    const int last = model.Contours[c].TypeCode == 5 && c < kMaxContourNumber ? c + 1 : c;
    for (int r = c; r <= last; ++r) {
      const CONTUR& C = model.Contours[r];
      for (int s = 0; s < kUnknownSlotCount; ++s) set.Add(C.UnknownVector[s], C.UnknownKind[s]);
      const int listed = ClampCount(C.VectorCount, kContourVectorMax);
      for (int j = 0; j < listed; ++j) reads(C.Vectors[j]);
    }
  }
  // The list grows by the links' sources as it is walked.
  for (int i = 0; i < count; ++i) {
    Vector& vec = table[read[i]];
    for (int k = 0; k < 3; ++k) {
      const int q = vec.LinkSourceParam[k];
      if (IsVectorParam(q)) {
        reads(vec.LinkSource[k]);
      } else if (q == kLinkParamNone && !set.Has(read[i], k)) {
        vec.Rate[k] = 0.0;
        vec.Accel[k] = 0.0;
      }
    }
  }
}

// ---- The contours -------------------------------------------------------------------------

// Inlined into its two callers: a call of its own cost a four-bar's step some 40 instructions.
[[gnu::always_inline]] inline void SolveContours(SolveContext& ctx, MODEL& model, Vector* table, const Step& st,
                                                 int argCount, Arg* args, Pass pass, int& lastStatusContour) {
  // A contour whose start no contour solved before it places is not solved: nothing fixes it
  // in the plane. Its record says why, its unknowns stay as they were, and whatever composes
  // points along the contours leaves it out. Only a start at a vector's end can be unplaced: the
  // set is found at the first such start, so a model whose contours start at given points (most
  // of them) asks nothing at its steps.
  ContourSet unplaced;
  bool unplacedFound = false;
  const int n = ClampCount(model.ContourCount, kModelContourCount);
  for (int i = 0; i < n; ++i) {
    const int c = model.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    Close_Contur& failure = model.Contours[c].Failure;
    if (model.Contours[c].StartMode != 0 && !unplacedFound) {
      unplaced = UnplacedStartContours(model);
      unplacedFound = true;
    }
    if (unplaced.test(std::size_t(c))) {
      failure = Close_Contur();
      failure.Broken = kContourStartNotPlaced;
      continue;
    }
    if (failure.Broken == kContourStartNotPlaced) failure = Close_Contur();
    if (SolveOneContour(ctx, model, c, table, st, argCount, args, pass)) lastStatusContour = c;
  }
}

}  // namespace

double AngleNearest(double before, double after) {
  if (!std::isfinite(before) || !std::isfinite(after)) return after;
  const Real turn = kTwoPi;
  const Real q = (Real(before) - Real(after)) / turn;
  // Whole turns nearest the previous angle, whatever their number (no table of turns).
  if (std::fabs(q) < 0.5L) return after;  // already within half a turn
  return double(Real(after) + std::nearbyint(q) * turn);
}

int EffectiveBranch(const CONTUR& contour, int pos, int positionCount, bool halfCycle) {
  const int v = contour.VariantCode;
  if (v <= 2) return v;
  if (!halfCycle && v > 4) return v;
  int a = 0, h = 0;
  if (v >= 5 && halfCycle) {
    a = 2;
    h = (positionCount - 1) / 2 - 1;
    if (pos <= h) h = 0;
  }
  if (v != a + 3 && v != a + 4) return v;
  const int start = v == a + 3 ? 1 : 2;
  const int other = 3 - start;
  int branch = start;
  if (pos - h > contour.SwitchPos1) branch = other;
  if (pos - h > contour.SwitchPos2 && contour.SwitchPos1 != contour.SwitchPos2) branch = start;
  return branch;
}

std::string ContourStatusText(int language, int contour, int typeCode, int branch) {
  return LangText(language, 230604) + std::to_string(contour) + " PL" + std::to_string(typeCode) +
         LangText(language, 230606) + std::to_string(branch);
}

bool ApplyDopArgument(SolveContext& ctx, MODEL& intermediateModel, int i, Vector* table, double dt) {
  if (i < 0 || i >= kModelArgCount) return true;
  const int pd = intermediateModel.CurrentPosition;
  Arg& a = intermediateModel.Args[i];
  return ApplyArgument(ctx, a, nullptr, pd, dt, ArgumentOf::Intermediate, table, pd);
}

MODEL* SteppingIntermediateModel(const SolveContext& ctx, const MODEL& model) {
  MODEL* intermediateModel = ctx.IntermediateModel;
  const bool intermediate = ctx.Settings.UseIntermediateArgs == 1 && ctx.Settings.IntermediateOverMain == 0 &&
                            intermediateModel != nullptr && intermediateModel != &model;
  return intermediate ? intermediateModel : nullptr;
}

namespace {

// Solves the model at its current position (and intermediate position), going on from
// whatever the table holds: the position before for the differences and the angles' turns.
bool SolveFromTable(SolveContext& ctx, MODEL& model, Vector* table) {
  MODEL* intermediateModel = SteppingIntermediateModel(ctx, model);
  const bool intermediate = intermediateModel != nullptr;
  // Problems are named by the position of the cycle being solved.
  const int where = model.CurrentPosition;

  Step st;
  bool read;
  if (intermediate) {
    st.pos = intermediateModel->CurrentPosition;
    read = ReadTimeStep(ctx, intermediateModel->TimeArg, st.pos, where, st.dt);
    st.dA = 0.0;
  } else {
    st.pos = model.CurrentPosition;
    read = ReadTimeStep(ctx, model.TimeArg, st.pos, where, st.dt);
    st.dA = st.dt;
  }
  if (st.pos < 0) st.pos = 0;

  // Every argument's differences go from its parameter as the step before left it in the
  // table, whatever the arguments applied before it in this step wrote there: with the
  // intermediate positions stepping the solve, a main argument writes the value of its own
  // series into the parameter an intermediate argument may drive as well. Where no argument
  // writes a parameter that a later one differences (most steps), each reads it from the table
  // as it applies; else the parameters are all taken before the first argument applies.
  const int argCount = ClampCount(model.ArgCount, kModelArgCount);
  const int intermediateArgs = intermediate && intermediateModel->PositionCount != 0
                                   ? ClampCount(intermediateModel->ArgCount, kModelArgCount)
                                   : 0;
  const Arg* const mainArgs = model.Args;
  const Arg* const stepArgs = intermediate ? intermediateModel->Args : nullptr;
  bool overwritten = false;
  for (int i = 0; i < argCount && !overwritten; ++i)
    overwritten = Differences(mainArgs[i]) && WrittenBefore(mainArgs[i], mainArgs, i);
  for (int i = 0; i < intermediateArgs && !overwritten; ++i)
    overwritten = Differences(stepArgs[i]) &&
                  (WrittenBefore(stepArgs[i], mainArgs, argCount) || WrittenBefore(stepArgs[i], stepArgs, i));
  ParamBefore before[2][kModelArgCount];
  if (overwritten) {
    for (int i = 0; i < argCount; ++i) before[0][i] = ParamBeforeOf(mainArgs[i], table);
    for (int i = 0; i < intermediateArgs; ++i) before[1][i] = ParamBeforeOf(stepArgs[i], table);
  }

  for (int i = 0; i < argCount; ++i)
    read = ApplyArgument(ctx, model.Args[i], overwritten ? &before[0][i] : nullptr, st.pos, st.dA, ArgumentOf::Model,
                         table, where) &&
           read;

  Arg* linkArgs = model.Args;
  int linkArgCount = argCount;
  if (intermediate) {
    for (int i = 0; i < intermediateArgs; ++i)
      read = ApplyArgument(ctx, intermediateModel->Args[i], overwritten ? &before[1][i] : nullptr,
                           intermediateModel->CurrentPosition, st.dt, ArgumentOf::Intermediate, table, where) &&
             read;
    linkArgs = intermediateModel->Args;
    linkArgCount = ClampCount(intermediateModel->ArgCount, kModelArgCount);
  }
  // A position whose series could not all be read is not computed.
  if (!read) return false;
  ctx.State().SolvedTimeStep = st.dt;
  ctx.State().SolvedArgumentStep = st.dA;

  int statusContour = 0;
  SolveContours(ctx, model, table, st, linkArgCount, linkArgs, Pass::Full, statusContour);
  if (ctx.Host) {
    // No text when no contour gave one: the host takes an earlier one away.
    std::string text;
    if (statusContour != 0) {
      const CONTUR& C = model.Contours[statusContour];
      text = ContourStatusText(ctx.Settings.Language, statusContour, C.TypeCode, C.VariantNow);
    }
    ctx.Host->SolverStatus(text);
  }
  ReportBrokenContours(ctx, model, where);
  return true;
}

}  // namespace

namespace {

// Who solves in the run.
SolveSource SourceOf(SolveContext& ctx) { return {&ctx.Series(), ctx.Series().SeriesFilesGeneration()}; }

// The steps of the walk within a position: the intermediate positions when they step the
// solve, else 1.
int StepsPerPosition(const MODEL* stepping) {
  return stepping ? std::max(1, ClampCount(stepping->PositionCount, kMaxIntermediatePositionCount)) : 1;
}

// The walk step the model stands at.
WalkStep StepOf(const MODEL& model, const MODEL* stepping) {
  const int position = model.CurrentPosition;
  const int step = std::max(0, stepping ? stepping->CurrentPosition : position);
  if (!stepping) return {position, step, step};
  return {position, step, std::max(0, position) * StepsPerPosition(stepping) + step};
}

// Sets the model (and the intermediate model that steps the solve) at walk step `index`.
void StandAt(MODEL& model, MODEL* stepping, int index) {
  if (!stepping) {
    model.CurrentPosition = index;
    return;
  }
  const int steps = StepsPerPosition(stepping);
  model.CurrentPosition = index / steps;
  stepping->CurrentPosition = index % steps;
}

// A walk of this many steps or more between the state kept and the step to solve (the first
// solve at the end of a long cycle of intermediate positions) says through the run's host how
// far it got, every kWalkReportEvery steps, and stops when the host says so.
constexpr int kLongWalk = 4096;
constexpr int kWalkReportEvery = 1024;

// What a long walk that is stopped gives back: the table and the models as the solve found
// them (the series' points, the contours' results, the positions).
struct FoundBeforeWalk {
  std::vector<Vector> table;
  MODEL model;
  std::unique_ptr<MODEL> intermediate;
  MODEL* intermediateAt = nullptr;

  FoundBeforeWalk(const Vector* t, const MODEL& m, MODEL* i)
      : table(t, t + kVectorTableSize), model(m), intermediateAt(i) {
    if (i) intermediate = std::make_unique<MODEL>(*i);
  }
  void PutBack(Vector* t, MODEL& m) const {
    std::copy(table.begin(), table.end(), t);
    m = model;
    if (intermediateAt) *intermediateAt = *intermediate;
  }
};

// Leaves in the table the state the ascending walk carries into `step`: the state the walk's
// history kept after the nearest step before it (the walk's origin before its first step),
// then the steps between solved quietly (no status text, their problems not the run's), each
// kept in the history as the walk goes. The history starts anew when it was not made for the
// run's source, the inputs and the table's given values as they stand.
// A long walk outside a pass (kLongWalk) asks the run's host whether to go on as it goes; when
// the host stops it (or stopped one of the run's walks before), the table and the models are
// put back as the solve found them, the run notes the stop, and false is returned. The states
// the walk kept stay in the history: a solve after it goes on from the last of them.
bool TakeWalkStateBefore(SolveContext& ctx, MODEL& model, MODEL* stepping, MODEL* applied, Vector* table,
                         const WalkStep& step, int count) {
  WalkHistory& history = ctx.TableHistoryOf(table);
  const SolveSource source = SourceOf(ctx);
  // Scratch of the thread (as the copies below): sized once, reused at every step, never
  // shared between the threads that solve at once.
  thread_local std::vector<unsigned char> given;
  if (!history.MadeFor(source, model, stepping, applied, table, count, given)) {
    const int positions = ClampCount(model.PositionCount, kMaxPositionCount);
    history.Start(source, model, stepping, applied, table, count, positions * StepsPerPosition(stepping), given);
  }
  const int from = history.KeptBefore(step.index);
  const int steps = step.index - from - 1;
  DocumentHost* const host = ctx.Host;
  // Within a pass the walk runs no event loop, so it asks nothing: a pass starts at position 0.
  const bool asks = host && steps >= kLongWalk && UninterruptedWalk::Current() == 0;
  std::unique_ptr<FoundBeforeWalk> found;
  if (asks) {
    MODEL* intermediate = ctx.IntermediateModel != &model ? ctx.IntermediateModel : nullptr;
    found = std::make_unique<FoundBeforeWalk>(table, model, intermediate);
  }
  history.Restore(from, table);
  // The walk's origin is the table as the model came (its file's rates), and the solves go on
  // from what is restored here: the constant parameters' rates are made 0 once, here.
  ZeroConstantRates(ctx, model, table);
  if (steps <= 0) return true;
  RunProblems problems;
  std::swap(problems, ctx.Problems);
  ctx.Host = nullptr;
  bool goesOn = true;
  for (int index = from + 1; index < step.index; ++index) {
    const int done = index - from - 1;
    if (asks && done % kWalkReportEvery == 0 && (ctx.State().WalkStopped || !host->WalkGoesOn(done, steps))) {
      goesOn = false;
      break;
    }
    StandAt(model, stepping, index);
    (void)SolveFromTable(ctx, model, table);
    history.Keep(index, table);
  }
  model.CurrentPosition = step.position;
  if (stepping) stepping->CurrentPosition = step.step;
  ctx.Host = host;
  std::swap(problems, ctx.Problems);
  if (asks && goesOn) (void)host->WalkGoesOn(steps, steps);
  if (!goesOn) {
    found->PutBack(table, model);
    ctx.State().WalkStopped = true;
    ctx.Problems.SolveStopped(model.CurrentPosition);
  }
  return goesOn;
}

}  // namespace

bool TableHoldsCurrentPosition(SolveContext& ctx, MODEL& model, const Vector* table) {
  MODEL* stepping = SteppingIntermediateModel(ctx, model);
  return ctx.TableMarkOf(table).Holds(SourceOf(ctx), model, stepping, StepOf(model, stepping).index,
                                      ctx.TableHistoryOf(table), table);
}

bool SolvePosition(SolveContext& ctx, MODEL& model, Vector* table) {
  // The solver's step: the intermediate position within the position of the cycle, or the
  // position itself. Rates by finite differences take the step before from the table, and
  // accelerations the rates it left, which came from the step before that; the angles' turns,
  // gear links and accumulating links go on from it too. So unless the table still holds the
  // step before as the walk left it, for the inputs as they stand (its mark, kept where the
  // table is: every run over a document sees the same one), the table first takes the state
  // the ascending walk carried into the step (the walk's history), and every step shows what
  // the ascending walk shows, whatever was solved, edited or opened before. A walk in
  // ascending order solves each step once from the table (a second visit of the step the table
  // holds solves it again only in a copy, below), and builds and copies nothing but the
  // table's state at each step.
  ctx.NoteSolving(table);
  MODEL* stepping = SteppingIntermediateModel(ctx, model);
  const WalkStep step = StepOf(model, stepping);
  SolvedTableMark& mark = ctx.TableMarkOf(table);
  WalkHistory& history = ctx.TableHistoryOf(table);
  const SolveSource source = SourceOf(ctx);
  if (mark.Step().index == step.index && mark.HoldsInWalk(source, model, stepping, step.index, history, table)) {
    // The table holds this very step as the walk left it (a pass visiting a position once for
    // each of its intermediate positions over the main ones): the solution stays, and only
    // what a solve leaves besides the table (the series' points at the position, the
    // contours' closure, the status text, the run's problems) is made again, by a solve of
    // the step in a copy of the table.
    thread_local std::vector<Vector> copy(kVectorTableSize);
    std::copy(table, table + mark.Count(), copy.begin());
    return SolveFromTable(ctx, model, copy.data());
  }
  int count = mark.Count();
  uint64_t chain = mark.Chain();
  const bool onFromTable = step.index > 0 && mark.HoldsInWalk(source, model, stepping, step.index - 1, history, table);
  if (!onFromTable) {
    MODEL* applied = AppliedIntermediateModel(ctx, model);
    count = SolvedVectorCount(model, applied, table);
    // A long walk the user stopped leaves the table and the model as they were: the table's
    // mark holds what it held.
    if (!TakeWalkStateBefore(ctx, model, stepping, applied, table, step, count)) return false;
    chain = NewSolveChain();
  }
  const bool solved = SolveFromTable(ctx, model, table);
  // A position whose series could not be read left no solution to go on from.
  if (solved)
    mark.Record(SourceOf(ctx), model, stepping, onFromTable, step, history, chain, table, count);
  else
    mark.Forget();
  return solved;
}

void ReportBrokenContours(SolveContext& ctx, const MODEL& model, int where) {
  const int n = ClampCount(model.ContourCount, kModelContourCount);
  for (int i = 0; i < n; ++i) {
    const int c = model.ContourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    const int32_t broken = model.Contours[c].Failure.Broken;
    if (broken == kContourStartNotPlaced)
      ctx.Problems.ContourStartNotPlaced(c, where);
    else if (broken)
      ctx.Problems.ContourNotClosed(c, where);
  }
}

void SolveContoursOnly(SolveContext& ctx, MODEL& model, Vector* table) {
  // The caller changed values of the table itself; the table's mark sees that it no longer
  // holds the solve it names (the next solve compares in full, even within a walk).
  UninterruptedWalk::NoteTableWritten();
  Step st;
  st.pos = model.CurrentPosition < 0 ? 0 : model.CurrentPosition;
  st.dt = ctx.State().SolvedTimeStep;
  st.dA = ctx.State().SolvedArgumentStep;
  int statusContour = 0;
  ZeroConstantRates(ctx, model, table);
  SolveContours(ctx, model, table, st, ClampCount(model.ArgCount, kModelArgCount), model.Args, Pass::ContoursOnly,
                statusContour);
}
