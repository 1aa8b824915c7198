#include "engine/vector_links.h"

#include <algorithm>
#include <cmath>

#include "engine/contour_closure.h"
#include "engine/contour_rates.h"
#include "engine/engine_state.h"
#include "engine/planar_solvers.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/trig_math.h"
#include "engine/vector_products.h"
#include "model/clamp_count.h"
#include "model/fp_region.h"
#include "model/model_record.h"
#include "model/pi.h"

namespace {

// Source (S, q) of the link of parameter k of vector v; false when there is none.
bool LinkSourceOf(const Vector* table, int v, int k, int& s, int& q) {
  q = table[v].LinkSourceParam[k];
  s = table[v].LinkSource[k];
  return IsVectorParam(q) && IsModelVector(s);  // vector 0 is scratch, never a source
}

// Gear ratio c between two angles, incremental: the target turns by the source's increment
// since its last evaluation divided by c. Its rate and acceleration are the source's over c at
// every evaluation, also while the source rests at 0 and the target keeps its angle (a train
// driven from a crank that starts at 0 turns at its first position too). Returns false for a
// ratio too small to divide by.
bool EvaluateGear(Vector& L, int k, int q, Real sq, Real sRate, Real sAcc, Real c) {
  if (!(std::fabs(double(c)) > 1e-5)) return false;  // the double threshold, so 0.00001 is refused
  L.Rate[k] = double(sRate / c);
  L.Accel[k] = double(sAcc / c);
  Real p = L.LinkPrevSource[q];
  const Real old = L.Value[k];
  if (std::fabs(sq) < 1e-7L) {
    if (std::fabs(p) < 1e-7L) return true;
    if (std::fabs(std::fabs(p) - kTwoPi) < 1e-5L) p = 0;
  }
  Real d = sq - p;
  Real value = old;
  if (std::fabs(std::fabs(d) - kTwoPi) >= 1e-4L) {
    d = d / c;
    const Real n = std::fabs(std::fabs(d) - kTwoPi) > 1e-7L ? std::fabs(std::trunc(d / kTwoPi)) : 0;
    d = d > 0 ? d - kTwoPi * n : d + kTwoPi * n;
    const Real m = std::fabs(std::fabs(old) - kTwoPi) > 1e-7L ? std::fabs(std::trunc(old / kTwoPi)) : 0;
    value = old > 0 ? (old - kTwoPi * m) + d : (old + kTwoPi * m) + d;
  }
  L.Value[k] = double(value);
  L.LinkPrevSource[q] = double(sq);
  return true;
}

// s^c with its rate c s^(c-1) s' and acceleration c s^(c-1) s'' + c (c-1) s^(c-2) s'^2,
// only where all three are defined and finite. Checked before computing, so no
// floating-point flag is raised for a refused power.
bool EvaluatePower(Vector& L, int k, Real s, Real sRate, Real sAcc, Real c) {
  if (s < 0 && c != std::trunc(c)) return false;
  auto power = [&](Real e, Real& out) {
    if (s == 0) {
      if (e < 0) return false;
      out = e == 0 ? 1 : 0;
      return true;
    }
    out = std::pow(s, e);
    return bool(std::isfinite(out));
  };
  // coef * s^e * mult, nothing to evaluate when coef or mult is 0.
  auto term = [&](Real coef, Real e, Real mult, Real& out) {
    out = 0;
    if (coef == 0 || mult == 0) return true;
    Real p;
    if (!power(e, p)) return false;
    out = coef * p * mult;
    return bool(std::isfinite(out));
  };
  Real value, rate, acc1, acc2;
  if (!power(c, value) || !term(c, c - 1, sRate, rate) || !term(c, c - 1, sAcc, acc1) ||
      !term(c * (c - 1), c - 2, sRate * sRate, acc2))
    return false;
  L.Value[k] = double(value);
  L.Rate[k] = double(rate);
  L.Accel[k] = double(acc1 + acc2);
  return true;
}

}  // namespace

const char* VectorLinkLabel(int type) {
  static const char* const kLabels[10] = {" + ", " - ", " * ", " / ", " ^ ", "(i=", "add", "rem", "sim", " d="};
  return type >= 0 && type < 10 ? kLabels[type] : "";
}

bool EvaluateVectorLink(int withRates, int L, int k, Vector* table) {
  if (!InVectorTable(L) || !IsVectorParam(k)) return true;
  Vector& t = table[L];
  const int q = t.LinkSourceParam[k];
  if (q == kLinkParamNone) return true;
  int S, qq;
  if (!LinkSourceOf(table, L, k, S, qq)) return false;
  const Vector& src = table[S];
  // Copies: the source may be the target itself.
  const Real sq = src.Value[q], sRate = src.Rate[q], sAcc = src.Accel[q];
  const Real sr = src.Value[0], srRate = src.Rate[0], srAcc = src.Accel[0];
  const Real c = t.LinkCoef[k];
  const int type = t.LinkType[k];
  // An angle source of (nearly) 0 counts as a full turn for the multiplicative types.
  Real s = sq;
  if (type >= LinkTimes && type <= LinkPower && q > 0 && std::fabs(sq) < 1e-7L) s = kTwoPi;

  switch (type) {
    case LinkPlus:
    case LinkMinus: {
      const Real sign = type == LinkPlus ? 1 : -1;
      if (k == q) {
        t.Value[k] = double(sq + sign * c);
        if (withRates) {
          t.Rate[k] = double(sRate);
          t.Accel[k] = double(sAcc);
        }
      } else if (k == 0) {
        // A length from an angle: the arc S.r * S.q (with the full derivatives of the
        // product, so a source of changing length is followed too).
        const Real arc = sr * sq;
        t.Value[0] = double(type == LinkPlus ? arc + c : c - arc);
        if (withRates) {
          t.Rate[0] = double(sign * (srRate * sq + sr * sRate));
          t.Accel[0] = double(sign * (srAcc * sq + 2 * srRate * sRate + sr * sAcc));
        }
      }
      return true;
    }
    case LinkTimes:
      t.Value[k] = double(s * c);
      t.Rate[k] = double(sRate * c);
      t.Accel[k] = double(sAcc * c);
      return true;
    case LinkDivide:
      if (!(std::fabs(double(c)) > 1e-5)) return false;  // the double threshold, so 0.00001 is refused
      t.Value[k] = double(s / c);
      t.Rate[k] = double(sRate / c);
      t.Accel[k] = double(sAcc / c);
      return true;
    case LinkPower:
      return EvaluatePower(t, k, s, sRate, sAcc, c);
    case LinkGear:
      if (k == 0) return true;
      return EvaluateGear(t, k, q, sq, sRate, sAcc, c);
    case LinkAdd:
      t.Value[k] = double(Real(t.Value[k]) + std::fabs(c) + sq);
      t.Rate[k] = double(Real(t.Rate[k]) + sRate);
      t.Accel[k] = double(Real(t.Accel[k]) + sAcc);
      return true;
    case LinkRemove:
      t.Value[k] = double(Real(t.Value[k]) - (std::fabs(c) + sq));
      t.Rate[k] = double(Real(t.Rate[k]) - sRate);
      t.Accel[k] = double(Real(t.Accel[k]) - sAcc);
      return true;
    case LinkMirror:
      t.Value[k] = double(2 * c - sq);
      t.Rate[k] = double(-sRate);
      t.Accel[k] = double(-sAcc);
      return true;
    default:
      return true;  // " d=" and unknown types: nothing to evaluate
  }
}

void ApplyVectorLink(int withRates, int L, int k, Vector* table) { EvaluateVectorLink(withRates, L, k, table); }

// ---- The link pass ------------------------------------------------------------------------

namespace {

constexpr int kChainEntriesMax = LinkPassScratch::kChainEntriesMax;
constexpr int kChainsMax = LinkPassScratch::kChainsMax;
constexpr int kRecordsMax = LinkPassScratch::kRecordsMax;
constexpr int kListMax = 1 + kContourVectorMax + 4;  // working lists of the collapse

using Entry = LinkPassScratch::Entry;
using Chain = LinkPassScratch::Chain;
using Snapshot = LinkPassScratch::Snapshot;

// A working list of vector numbers (the solvers' contour lists).
struct List {
  int32_t v[kListMax];
  int n = 0;
  void Add(int x) {
    if (n < kListMax) v[n++] = x;
  }
  bool Has(int x) const { return std::find(v, v + n, x) != v + n; }
  // Adds an unknown vector once: a vector listed twice would count twice in the rates.
  void AddOnce(int x) {
    if (!Has(x)) Add(x);
  }
};

class LinkPass {
 public:
  LinkPass(EngineState& state, CONTUR& c, int spatial, int derivMethod, int pos, int argCount, int variantCode,
           double dt, const Arg* args, Vector* table, int excluded)
      : c_(c),
        spatial_(spatial ? 1 : 0),
        deriv_(derivMethod),
        pos_(pos),
        argCount_(args ? ClampCount(argCount, kModelArgCount) : 0),
        variant_(variantCode),
        dt_(dt),
        args_(args),
        t_(table),
        excluded_(excluded),
        chains_(state.LinkPass.chains),
        snaps_(state.LinkPass.snaps),
        marks_(state.LinkPass.marks),
        round_(state.LinkPass.round),
        rateFlags_(state.LinkRateFlags),
        scratch_(state.LinkPass) {}

  int Run();

 private:
  int Params() const { return 2 + spatial_; }
  bool InContour(int v) const {
    for (int i = 0; i < count_; ++i)
      if (c_.Vectors[i] == v) return true;
    return false;
  }
  int Report(int vector) {
    SetContourBroken(c_.Failure, vector, 0.0);
    return 1;
  }

  bool Build();
  bool Split();
  int NewChain(const Chain& from, int start);
  bool Record(int chain);

  void Evaluate(const Chain& ch, bool skipHead, bool forceRates);
  void EvaluateBodies(bool forceRates);
  void TakeGeometry(int rows);
  void ClosureDerivative(int order, int rows, Real out[3]) const;
  bool ExactRates();
  void EvaluateOthers();
  void BeginRound() { ++round_; }
  void TakeSnapshot(const Chain& ch, Snapshot& s);
  void Restore(const Snapshot& s);
  List Members(const Chain& ch) const;
  List WithSlots(bool keepZero, int a, int b) const;

  int Code1(const Chain& ch);
  int Code2(const Chain& ch);
  int Code3();
  int Code45();
  int BodyHoldingUnknown() const;
  int Code3InBody(int group);

  // The recorded chains grouped by the unknown they start at: the union of their members
  // is one body driven by that unknown.
  struct HeadGroup {
    int H, h;
    int chains[kRecordsMax];
    int n;
    List members;
    double keptR, keptA;
    Real rR, aR;  // angle head: the body's resultant at head angle 0
    Real sx, sy;  // length head: the body's change per unit head length
  };
  void BuildGroups();
  void BodySum(HeadGroup& g, double headValue, Real& x, Real& y);
  bool Reduce(HeadGroup& g, Real& offX, Real& offY);
  bool ReduceIntoScratch();
  void Expand(HeadGroup& g);
  void TakeHeads();
  void RestoreHeads();
  bool ClosureMissed() const;
  void SlotRatesByDifferences(bool zeroAtStart);

  CONTUR& c_;
  int spatial_, deriv_, pos_, argCount_, variant_;
  double dt_;
  const Arg* args_;
  Vector* t_;
  int excluded_;
  int count_ = 0;

  // Chains and snapshots live in the run's scratch (so that a pass does not construct them
  // anew).
  Chain* chains_;
  int chainCount_ = 0;
  int records_[kRecordsMax];
  int recordCount_ = 0;
  bool tooManyRecords_ = false;
  int overflowVector_ = -1;
  int refusedVector_ = -1;
  List w_;
  double keptSlots_[3] = {0, 0, 0};
  Snapshot* snaps_;
  HeadGroup groups_[kRecordsMax];
  int groupCount_ = 0;
  // The records of the heads and the unknown vectors before the collapse, put back when it
  // fails.
  int headV_[kRecordsMax + kUnknownSlotCount];
  Vector headRec_[kRecordsMax + kUnknownSlotCount];
  int headCount_ = 0;
  bool snapshotsTaken_ = false;

 public:
  // Puts back the heads and the chains' members as they were before the collapse (after a
  // floating-point error in the pass).
  void RestoreAll() {
    if (!snapshotsTaken_) return;
    for (int r = 0; r < recordCount_; ++r) Restore(snaps_[r]);
    RestoreHeads();
  }

 private:
  struct Geometry {
    bool valid;
    Real u[3], ua[3], ub[3], uab[3], ubb[3];
  };
  Geometry geometry_[kContourVectorMax];

  // Marks of the (vector, parameter) links evaluated in the current round, so that a link
  // shared by several chains is evaluated once.
  unsigned (&marks_)[kVectorTableSize][3];
  unsigned& round_;
  int (&rateFlags_)[kVectorTableSize][3];
  LinkPassScratch& scratch_;

  // Every rate flag to 1: all of them the first time, afterwards those the last pass
  // cleared.
  void ResetRateFlags() {
    if (!scratch_.flagsSet) {
      for (auto& row : rateFlags_) row[0] = row[1] = row[2] = 1;
      scratch_.flagsSet = true;
    } else {
      for (const Entry& e : scratch_.clearedFlags) rateFlags_[e.v][e.p] = 1;
    }
    scratch_.clearedFlags.clear();
  }
  void ClearRateFlag(const Entry& e) {
    int& flag = rateFlags_[e.v][e.p];
    if (flag != 0) scratch_.clearedFlags.push_back(e);
    flag = 0;
  }
};

bool LinkPass::Build() {
  for (int i = 0; i < count_; ++i) {
    const int v = c_.Vectors[i];
    if (!InVectorTable(v) || v == excluded_) continue;
    for (int j = 0; j < Params(); ++j) {
      Chain ch;
      Entry cur{v, j};
      ch.e[ch.n++] = cur;
      int s, q;
      while (LinkSourceOf(t_, cur.v, cur.p, s, q)) {
        if (ch.n == kChainEntriesMax) {
          overflowVector_ = v;  // more than 10 links, or a circular chain
          return false;
        }
        cur = {s, q};
        ch.e[ch.n++] = cur;
      }
      if (ch.n < 2) continue;
      if (chainCount_ == kChainsMax) {
        overflowVector_ = v;
        return false;
      }
      std::reverse(ch.e, ch.e + ch.n);
      chains_[chainCount_++] = ch;
    }
  }
  return true;
}

int LinkPass::NewChain(const Chain& from, int start) {
  if (chainCount_ == kChainsMax) {
    overflowVector_ = from.e[start].v;
    return -1;
  }
  Chain& ch = chains_[chainCount_];
  ch.n = 0;
  for (int u = start; u < from.n; ++u) ch.e[ch.n++] = from.e[u];
  return chainCount_++;
}

bool LinkPass::Record(int chain) {
  for (int i = 0; i < recordCount_; ++i)
    if (records_[i] == chain) return true;
  if (recordCount_ == kRecordsMax) {
    tooManyRecords_ = true;
    return false;
  }
  records_[recordCount_++] = chain;
  return true;
}

// Splits the chains at driven entries (a value argument) and at unknowns, records the chains
// that start at an unknown and sets the rate flags from the link-coefficient arguments.
bool LinkPass::Split() {
  for (int ci = 0; ci < chainCount_; ++ci) {
    for (int u = 0; u < chains_[ci].n; ++u) {
      const Entry e = chains_[ci].e[u];
      int& flag = rateFlags_[e.v][e.p];
      flag = 1;
      bool split = false;
      for (int a = 0; a < argCount_ && !split; ++a) {
        if (args_[a].VectorNo != e.v) continue;
        const int kind = args_[a].ParamKind;
        if (kind == e.p) {
          if (u > 0) split = true;  // a driven parameter starts a chain of its own
        } else if (kind == 9 + e.p) {
          ClearRateFlag(e);
        } else {
          flag = 1;
        }
      }
      bool record = false;
      if (!split) {
        for (int s = 0; s < Params(); ++s) {
          if (c_.UnknownVector[s] != e.v || c_.UnknownKind[s] != e.p) continue;
          if (u == 0) {
            if (!Record(ci)) return false;
          } else {
            split = true;
            record = true;
          }
          break;
        }
      }
      if (!split) continue;
      const int n = chains_[ci].n;
      if (u < n - 1) {
        const int added = NewChain(chains_[ci], u);
        if (added < 0) return false;
        chains_[ci].n = u;
        if (record && !Record(added)) return false;
      } else {
        // The last entry is driven or unknown: its own link is not evaluated.
        chains_[ci].n = u;
      }
      break;
    }
  }
  return true;
}

void LinkPass::Evaluate(const Chain& ch, bool skipHead, bool forceRates) {
  for (int u = 0; u < ch.n; ++u) {
    const Entry e = ch.e[u];
    if (skipHead && e == ch.e[0]) continue;
    if (marks_[e.v][e.p] == round_) continue;
    marks_[e.v][e.p] = round_;
    const int withRates = forceRates ? 1 : rateFlags_[e.v][e.p];
    if (!EvaluateVectorLink(withRates, e.v, e.p, t_) && refusedVector_ < 0) refusedVector_ = e.v;
  }
}

void LinkPass::EvaluateOthers() {
  BeginRound();
  for (int ci = 0; ci < chainCount_; ++ci) {
    bool recorded = false;
    for (int r = 0; r < recordCount_; ++r) recorded = recorded || records_[r] == ci;
    if (!recorded) Evaluate(chains_[ci], false, false);
  }
}

void LinkPass::TakeSnapshot(const Chain& ch, Snapshot& s) {
  s.n = 0;
  for (int u = 0; u < ch.n; ++u) {
    const int v = ch.e[u].v;
    if (v == ch.e[0].v || std::find(s.v, s.v + s.n, v) != s.v + s.n) continue;
    s.v[s.n] = v;
    s.rec[s.n] = t_[v];
    ++s.n;
  }
}

// Puts back the members of a chain as they were before the collapse, all but the contour's
// unknowns among them: a member whose length or angle is itself unknown keeps the value, the
// rate and the acceleration the solve gives it (RestoreHeads puts those back where needed).
void LinkPass::Restore(const Snapshot& s) {
  for (int i = 0; i < s.n; ++i) {
    Vector& v = t_[s.v[i]];
    double kept[kUnknownSlotCount][3] = {};
    for (int slot = 0; slot < Params(); ++slot) {
      const int k = c_.UnknownKind[slot];
      if (c_.UnknownVector[slot] != s.v[i] || !IsVectorParam(k)) continue;
      kept[slot][0] = v.Value[k], kept[slot][1] = v.Rate[k], kept[slot][2] = v.Accel[k];
    }
    v = s.rec[i];
    for (int slot = 0; slot < Params(); ++slot) {
      const int k = c_.UnknownKind[slot];
      if (c_.UnknownVector[slot] != s.v[i] || !IsVectorParam(k)) continue;
      v.Value[k] = kept[slot][0], v.Rate[k] = kept[slot][1], v.Accel[k] = kept[slot][2];
    }
  }
}

// The vectors of a chain that are members of the contour: the body the chain describes.
List LinkPass::Members(const Chain& ch) const {
  List l;
  for (int u = 0; u < ch.n; ++u)
    if (InContour(ch.e[u].v) && !l.Has(ch.e[u].v)) l.Add(ch.e[u].v);
  return l;
}

// W with vector 0 kept or left out and the unknown vectors a and b (b < 0: none) in it.
List LinkPass::WithSlots(bool keepZero, int a, int b) const {
  List l;
  if (keepZero) l.Add(0);
  for (int i = 1; i < w_.n; ++i) l.Add(w_.v[i]);
  l.AddOnce(a);
  if (b >= 0) l.AddOnce(b);
  return l;
}

void LinkPass::SlotRatesByDifferences(bool zeroAtStart) {
  for (int s = 0; s < Params(); ++s) {
    const int k = c_.UnknownKind[s];
    if (!IsVectorParam(k) || !InVectorTable(c_.UnknownVector[s])) continue;
    Vector& u = t_[c_.UnknownVector[s]];
    if (zeroAtStart && pos_ == 0) {
      u.Rate[k] = 0;
      u.Accel[k] = 0;
      continue;
    }
    FiniteDifferenceParam(u, k, u.Value[k], keptSlots_[s], dt_);
  }
}

// The members of the recorded chains as they were before the collapse, evaluated again from
// the heads as they stand now (each link once).
void LinkPass::EvaluateBodies(bool forceRates) {
  for (int r = 0; r < recordCount_; ++r) Restore(snaps_[r]);
  BeginRound();
  for (int r = 0; r < recordCount_; ++r) Evaluate(chains_[records_[r]], true, forceRates);
}

// Directions of the contour's vectors and their derivatives by alpha and beta, taken once
// per rate solve (the values do not change while the rates are tried).
void LinkPass::TakeGeometry(int rows) {
  for (int i = 0; i < count_; ++i) {
    Geometry& g = geometry_[i];
    const int v = c_.Vectors[i];
    g.valid = InVectorTable(v);
    if (!g.valid) continue;
    const Vector& x = t_[v];
    const Real a = x.Value[1], b = rows == 3 ? Real(x.Value[2]) : 0;
    const Real ca = std::cos(a), sa = std::sin(a);
    const Real cb = rows == 3 ? std::cos(b) : 1, sb = rows == 3 ? std::sin(b) : 0;
    // Planar vectors are the spatial ones at beta = 0 with X, Y only.
    const auto [u, ua, ub, uab, ubb] = DirectionOf(ca, sa, cb, sb);
    for (int c = 0; c < 3; ++c) {
      g.u[c] = u[c], g.ua[c] = ua[c], g.ub[c] = ub[c], g.uab[c] = uab[c], g.ubb[c] = ubb[c];
    }
  }
}

// First (order 0) or second (order 1) time derivative of the sum of the contour's vectors:
// X and Y, and Z when rows is 3, with the directions of TakeGeometry.
void LinkPass::ClosureDerivative(int order, int rows, Real out[3]) const {
  out[0] = out[1] = out[2] = 0;
  for (int i = 0; i < count_; ++i) {
    const Geometry& g = geometry_[i];
    if (!g.valid) continue;
    const Vector& x = t_[c_.Vectors[i]];
    const Real r = x.Value[0];
    const Real rd = x.Rate[0], ad = x.Rate[1], bd = rows == 3 ? Real(x.Rate[2]) : 0;
    const Real rdd = x.Accel[0], add = x.Accel[1], bdd = rows == 3 ? Real(x.Accel[2]) : 0;
    for (int c = 0; c < rows; ++c) {
      if (order == 0) {
        out[c] += rd * g.u[c] + r * (ad * g.ua[c] + bd * g.ub[c]);
      } else {
        out[c] += rdd * g.u[c] + r * (add * g.ua[c] + bdd * g.ub[c]) + 2 * rd * (ad * g.ua[c] + bd * g.ub[c]) +
                  r * (-ad * ad * g.u[c] + 2 * ad * bd * g.uab[c] + bd * bd * g.ubb[c]);
      }
    }
  }
}

// Exact rates and accelerations of the unknowns of a contour closed through its chains. Once
// the chains carry the heads' rates to their members, the closure's velocity is affine in
// the unknowns' rates and its acceleration affine in their accelerations: each system is
// built column by column from unit rates and solved. False (old rates kept) when singular.
bool LinkPass::ExactRates() {
  int uv[3], uk[3], m = 0;
  for (int s = 0; s < Params(); ++s) {
    const int k = c_.UnknownKind[s];
    if (!IsVectorParam(k) || !InVectorTable(c_.UnknownVector[s])) continue;
    uv[m] = c_.UnknownVector[s];
    uk[m] = k;
    ++m;
  }
  if (m < 2) return true;
  const int rows = spatial_ && m == 3 ? 3 : 2;
  m = rows;
  double oldRate[3], oldAccel[3];
  for (int j = 0; j < m; ++j) {
    oldRate[j] = t_[uv[j]].Rate[uk[j]];
    oldAccel[j] = t_[uv[j]].Accel[uk[j]];
  }
  auto setOrder = [&](int order, int j, Real value) {
    if (order == 0)
      t_[uv[j]].Rate[uk[j]] = double(value);
    else
      t_[uv[j]].Accel[uk[j]] = double(value);
  };
  for (int order = 0; order < 2; ++order) {
    for (int j = 0; j < m; ++j) setOrder(order, j, 0);
    Real base[3], col[3][3];
    EvaluateBodies(true);
    if (order == 0) TakeGeometry(rows);
    ClosureDerivative(order, rows, base);
    for (int j = 0; j < m; ++j) {
      setOrder(order, j, 1);
      Real with[3];
      EvaluateBodies(true);
      ClosureDerivative(order, rows, with);
      for (int r = 0; r < rows; ++r) col[j][r] = with[r] - base[r];
      setOrder(order, j, 0);
    }
    // Cramer's rule on col * x = -base, refused when the columns are (nearly) dependent.
    Real x[3] = {0, 0, 0};
    Real det, scale = 1;
    for (int j = 0; j < m; ++j) {
      Real n = 0;
      for (int r = 0; r < rows; ++r) n += col[j][r] * col[j][r];
      scale *= std::sqrt(n);
    }
    auto det2 = [](const Real a[3], const Real b[3]) { return a[0] * b[1] - a[1] * b[0]; };
    // The determinant of the columns a, b, c, expanded along the first row.
    auto det3 = [](const Real a[3], const Real b[3], const Real c[3]) {
      const Real r0[3] = {a[0], b[0], c[0]}, r1[3] = {a[1], b[1], c[1]}, r2[3] = {a[2], b[2], c[2]};
      return Det3(r0, r1, r2);
    };
    const Real rhs[3] = {-base[0], -base[1], -base[2]};
    det = m == 2 ? det2(col[0], col[1]) : det3(col[0], col[1], col[2]);
    if (!(std::fabs(det) > 1e-12L * scale) || scale == 0) {
      for (int j = 0; j < m; ++j) {
        t_[uv[j]].Rate[uk[j]] = oldRate[j];
        t_[uv[j]].Accel[uk[j]] = oldAccel[j];
      }
      return false;
    }
    if (m == 2) {
      x[0] = det2(rhs, col[1]) / det;
      x[1] = det2(col[0], rhs) / det;
    } else {
      x[0] = det3(rhs, col[1], col[2]) / det;
      x[1] = det3(col[0], rhs, col[2]) / det;
      x[2] = det3(col[0], col[1], rhs) / det;
    }
    for (int j = 0; j < m; ++j) setOrder(order, j, x[j]);
  }
  return true;
}

// The recorded chains grouped by their head: chains that start at the same unknown drive one
// body together, so they are evaluated together and the head is collapsed once.
void LinkPass::BuildGroups() {
  groupCount_ = 0;
  for (int r = 0; r < recordCount_; ++r) {
    const Chain& ch = chains_[records_[r]];
    HeadGroup* g = nullptr;
    for (int i = 0; i < groupCount_ && !g; ++i)
      if (groups_[i].H == ch.e[0].v && groups_[i].h == ch.e[0].p) g = &groups_[i];
    if (!g) {
      g = &groups_[groupCount_++];
      g->H = ch.e[0].v;
      g->h = ch.e[0].p;
      g->n = 0;
      g->members = List();
    }
    g->chains[g->n++] = r;
    const List m = Members(ch);
    for (int i = 0; i < m.n; ++i) g->members.AddOnce(m.v[i]);
  }
}

// Sum of the group's body (its head included) with the head parameter set to headValue, the
// members evaluated afresh from their records before the collapse.
void LinkPass::BodySum(HeadGroup& g, double headValue, Real& x, Real& y) {
  for (int i = 0; i < g.n; ++i) Restore(snaps_[g.chains[i]]);
  t_[g.H].Value[g.h] = headValue;
  BeginRound();
  for (int i = 0; i < g.n; ++i) Evaluate(chains_[records_[g.chains[i]]], true, false);
  x = y = 0;
  for (int i = 0; i < g.members.n; ++i) {
    const Vector& m = t_[g.members.v[i]];
    x += Real(m.Value[0]) * std::cos(Real(m.Value[1]));
    y += Real(m.Value[0]) * std::sin(Real(m.Value[1]));
  }
}

// Replaces a group's body by its head alone. An angle head takes the length of the body's
// resultant (the body turns rigidly with it). A length head takes the direction of the
// body's change per unit length; the body's part at head length 0 is added to (offX, offY),
// which makes the collapse exact for additive as well as scaling links. False when the body
// has no resultant to stand for it.
bool LinkPass::Reduce(HeadGroup& g, Real& offX, Real& offY) {
  g.keptR = t_[g.H].Value[0];
  g.keptA = t_[g.H].Value[1];
  Real x0, y0;
  BodySum(g, 0.0, x0, y0);
  if (g.h == 1) {
    g.rR = std::hypot(x0, y0);
    g.aR = std::atan2(y0, x0);
    if (!(g.rR > 1e-12L)) return false;
    t_[g.H].Value[0] = double(g.rR);
    t_[g.H].Value[1] = g.keptA;
    return true;
  }
  Real x1, y1;
  BodySum(g, 1.0, x1, y1);
  g.sx = x1 - x0;
  g.sy = y1 - y0;
  const Real unit = std::hypot(g.sx, g.sy);
  if (!(unit > 1e-9L)) return false;
  offX += x0;
  offY += y0;
  t_[g.H].Value[0] = 1;
  t_[g.H].Value[1] = double(std::atan2(g.sy, g.sx));
  return true;
}

// The head's own values from the reduced solve.
void LinkPass::Expand(HeadGroup& g) {
  Vector& H = t_[g.H];
  if (g.h == 1) {
    H.Value[0] = g.keptR;
    H.Value[1] = AngleNearest(g.keptA, double(Real(H.Value[1]) - g.aR));
  } else {
    H.Value[0] = double(Real(H.Value[0]) / std::hypot(g.sx, g.sy));
    H.Value[1] = g.keptA;
  }
}

// Keeps the records of the heads and of the contour's unknown vectors before the collapse.
void LinkPass::TakeHeads() {
  headCount_ = 0;
  auto keep = [&](int v) {
    if (!InVectorTable(v) || std::find(headV_, headV_ + headCount_, v) != headV_ + headCount_) return;
    headV_[headCount_] = v;
    headRec_[headCount_] = t_[v];
    ++headCount_;
  };
  for (int i = 0; i < groupCount_; ++i) keep(groups_[i].H);
  for (int slot = 0; slot < Params(); ++slot)
    if (IsVectorParam(c_.UnknownKind[slot])) keep(c_.UnknownVector[slot]);
}

void LinkPass::RestoreHeads() {
  for (int i = 0; i < headCount_; ++i) t_[headV_[i]] = headRec_[i];
}

// Whether the contour, as the collapse left it, fails to close: a body that does not follow
// its head the way the collapse assumes (a non-linear link) gives a contour that is open.
bool LinkPass::ClosureMissed() const { return !ContourCloses(spatial_, count_, c_.Vectors, t_); }

// Code 1 (r and alpha of one vector): vector 0 closes the rest of the contour, and the
// body of the chain is turned (chain from alpha) or scaled (chain from r) onto it.
int LinkPass::Code1(const Chain& ch) {
  HeadGroup& g = groups_[0];
  const int H = ch.e[0].v, h = ch.e[0].p;
  const double keptA = t_[H].Value[1];
  SolveContourOneVector(w_.n, w_.v, 0, t_);
  const Real r0 = t_[0].Value[0], a0 = t_[0].Value[1];
  int branch = variant_;
  if (h == 1) {
    List list = g.members;
    list.Add(0);
    Real x, y;
    BodySum(g, 0.0, x, y);
    SolveContourLengthAngle(list.n, list.v, 0, H, 1, 0, branch, t_, c_.Failure);
    const Real resultant = Real(t_[0].Value[1]) - kPi;
    t_[0].Value[1] = double(resultant);
    t_[H].Value[1] = AngleNearest(keptA, double(a0 - resultant));
    return 1;
  }
  // r (e(alpha) + M1) + K = 0 with K the rest of the contour plus the body at length 0 and
  // M1 the members' change per unit length: vector 0 takes K's direction with the unknown
  // length K / r, one member stands for M1.
  Real x0, y0, x1, y1;
  BodySum(g, 0.0, x0, y0);
  BodySum(g, 1.0, x1, y1);
  const Real eX = std::cos(Real(t_[H].Value[1])), eY = std::sin(Real(t_[H].Value[1]));
  const Real mX = x1 - x0 - eX, mY = y1 - y0 - eY;
  const Real kX = -r0 * std::cos(a0) + x0, kY = -r0 * std::sin(a0) + y0;
  const Real k = std::hypot(kX, kY);
  if (!(k > 1e-12L)) {
    Report(H);
    return 0;
  }
  List list;
  list.Add(0);
  list.Add(H);
  if (std::hypot(mX, mY) > 1e-12L) {
    int stand = -1;
    for (int i = 0; i < g.members.n && stand < 0; ++i)
      if (g.members.v[i] != H) stand = g.members.v[i];
    if (stand < 0) {
      Report(H);
      return 0;
    }
    t_[stand].Value[0] = double(std::hypot(mX, mY));
    t_[stand].Value[1] = double(std::atan2(mY, mX));
    list.Add(stand);
  }
  t_[0].Value[0] = double(k);
  t_[0].Value[1] = double(std::atan2(kY, kX));
  t_[H].Value[0] = 1;
  SolveContourLengthAngle(list.n, list.v, 1, H, 0, 0, branch, t_, c_.Failure);
  if (std::fabs(t_[0].Value[0]) <= 1e-6) {
    if (branch == 2) branch = 1;
    SolveContourLengthAngle(list.n, list.v, 1, H, 0, 0, branch, t_, c_.Failure);
  }
  if (std::fabs(t_[0].Value[0]) <= 1e-6) {  // no length along the closure
    Report(H);
    return 0;
  }
  t_[H].Value[0] = double(k / Real(t_[0].Value[0]));
  t_[H].Value[1] = AngleNearest(keptA, t_[H].Value[1]);
  return 1;
}

// Code 2 (two unknown lengths): the chain from the length of H moves a body of fixed
// direction; the head standing for it and the other unknown length O close the contour.
int LinkPass::Code2(const Chain& ch) {
  const int H = ch.e[0].v;
  const int O = c_.UnknownVector[1] == H ? c_.UnknownVector[0] : c_.UnknownVector[1];
  if (!InVectorTable(O) || ch.e[0].p != 0) {
    Report(H);
    return 0;
  }
  if (!ReduceIntoScratch()) return 0;
  const List w = WithSlots(true, H, O);
  SolveContourTwoLengths(w.n, w.v, H, O, t_, c_.Failure);
  for (int i = 0; i < groupCount_; ++i) Expand(groups_[i]);
  return 1;
}

// Reduces every head group and puts the bodies' known offsets into vector 0, the scratch
// vector of the reduced contour. A group that cannot be reduced reports its head.
bool LinkPass::ReduceIntoScratch() {
  Real offX = 0, offY = 0;
  for (int i = 0; i < groupCount_; ++i)
    if (!Reduce(groups_[i], offX, offY)) {
      Report(groups_[i].H);
      return false;
    }
  t_[0].Value[0] = double(std::hypot(offX, offY));
  t_[0].Value[1] = double(std::atan2(offY, offX));
  return true;
}

// Code 3 (one length, one angle): each head stands for its body (see Reduce), the reduced
// contour is closed once for the length and the angle, and the heads take their own values.
int LinkPass::Code3() {
  const int A = c_.UnknownKind[1] == 1 ? c_.UnknownVector[1] : c_.UnknownVector[0];
  const int s0 = c_.UnknownVector[0], s1 = c_.UnknownVector[1];
  const int k0 = c_.UnknownKind[0], k1 = c_.UnknownKind[1];
  if (!InVectorTable(A) || !InVectorTable(s0) || !InVectorTable(s1)) {
    Report(A);
    return 0;
  }
  const double keptA = t_[A].Value[1];
  if (!ReduceIntoScratch()) return 0;
  const List w = WithSlots(true, s0, s1);
  SolveContourLengthAngle(w.n, w.v, k0, s0, k1, s1, variant_, t_, c_.Failure);
  for (int i = 0; i < groupCount_; ++i) Expand(groups_[i]);
  t_[A].Value[1] = AngleNearest(keptA, t_[A].Value[1]);
  return 1;
}

// The group whose body holds an unknown of the contour besides its head; -1 when none. Such a
// body is not rigid: the collapse cannot stand a head for it.
int LinkPass::BodyHoldingUnknown() const {
  for (int i = 0; i < groupCount_; ++i)
    for (int s = 0; s < Params(); ++s) {
      const int v = c_.UnknownVector[s];
      if (IsVectorParam(c_.UnknownKind[s]) && v != groups_[i].H && groups_[i].members.Has(v)) return i;
    }
  return -1;
}

// Code 3 whose unknown length lies on a member of the body its unknown angle turns (a cylinder
// whose barrel keeps the rod's angle): with F the body at head angle 0 and that length 0, u its
// change per unit length and K the rest of the contour, e(alpha) (F + r u) + K = 0. So
// |F + r u| = |K| gives the length, the line of u meeting the circle of K on the branch's side
// as the length-and-angle solver does, and the head angle turns F + r u onto -K. Any other
// body holding an unknown (with a second body, or an angle in it) is reported.
int LinkPass::Code3InBody(int group) {
  HeadGroup& g = groups_[group];
  const int A = g.H;
  const int L = c_.UnknownKind[0] == 0 ? c_.UnknownVector[0] : c_.UnknownVector[1];
  if (g.h != 1 || groupCount_ != 1 || L == A || !g.members.Has(L)) {
    Report(A);
    return 0;
  }
  Real kx = 0, ky = 0;
  for (int i = 0; i < w_.n; ++i) {
    const Vector& v = t_[w_.v[i]];
    if (w_.v[i] == 0) continue;
    kx += Real(v.Value[0]) * std::cos(Real(v.Value[1]));
    ky += Real(v.Value[0]) * std::sin(Real(v.Value[1]));
  }
  const double keptA = t_[A].Value[1];
  Real fx, fy, x1, y1;
  t_[L].Value[0] = 0;
  BodySum(g, 0.0, fx, fy);
  t_[L].Value[0] = 1;
  BodySum(g, 0.0, x1, y1);
  const Real unit = std::hypot(x1 - fx, y1 - fy);
  if (!(unit > 1e-12L)) {
    Report(A);
    return 0;
  }
  const Real ex = (x1 - fx) / unit, ey = (y1 - fy) / unit;
  const Real along = fx * ex + fy * ey, across = fx * ey - fy * ex;
  const Real chord = std::hypot(kx, ky);
  Real d = 0;
  if (chord > std::fabs(across)) {
    d = std::sqrt(chord * chord - across * across);
  } else if (std::fabs(across) - chord > 1e-8L) {
    // The rest of the contour cannot reach the line of the length: the best effort takes the
    // nearest point of that line. The head's own length moves the line by its part across it
    // (the head lies along the body's axis at angle 0): the change that brings the line within
    // reach, none when the head runs along the line.
    const Real change = std::fabs(ey) > 1e-9L ? (std::copysign(chord, across) - across) / ey : Real(0);
    SetContourBroken(c_.Failure, A, double(change));
  }
  const Real s = variant_ == 1 ? -along + d : -along - d;
  const Real bx = fx + s * ex, by = fy + s * ey;
  if (!(std::hypot(bx, by) > 1e-12L)) {  // the body shrinks to a point: no angle turns it
    Report(A);
    return 0;
  }
  t_[L].Value[0] = double(s / unit);
  t_[A].Value[1] = AngleNearest(keptA, double(std::atan2(-ky, -kx) - std::atan2(by, bx)));
  return 1;
}

// Codes 4 and 5 (two unknown angles): each head stands for its body's resultant in a
// triangle on the rest of the contour; the heads are then turned back by their bodies'
// resultant directions.
int LinkPass::Code45() {
  const int s0 = c_.UnknownVector[0], s1 = c_.UnknownVector[1];
  if (!InVectorTable(s0) || !InVectorTable(s1)) {
    Report(s0);
    return 0;
  }
  const double kept0 = t_[s0].Value[1], kept1 = t_[s1].Value[1];
  Real offX = 0, offY = 0;
  for (int i = 0; i < groupCount_; ++i)
    if (groups_[i].h != 1 || !Reduce(groups_[i], offX, offY)) {
      Report(groups_[i].H);
      return 0;
    }
  const List w = WithSlots(false, s0, s1);
  SolveContourTwoAngles(w.n, w.v, s0, s1, variant_, t_, c_.Failure);
  for (int i = 0; i < groupCount_; ++i) Expand(groups_[i]);
  t_[s0].Value[1] = AngleNearest(kept0, t_[s0].Value[1]);
  t_[s1].Value[1] = AngleNearest(kept1, t_[s1].Value[1]);
  return 1;
}

int LinkPass::Run() {
  count_ = ClampCount(c_.VectorCount, kContourVectorMax);
  ResetRateFlags();
  w_.Add(0);
  for (int i = 0; i < count_; ++i)
    if (InVectorTable(c_.Vectors[i]) && c_.Vectors[i] != 0) w_.Add(c_.Vectors[i]);

  if (!Build() || !Split()) {
    c_.Failure = Close_Contur();
    return Report(overflowVector_ >= 0 ? overflowVector_ : c_.UnknownVector[0]);
  }
  if (tooManyRecords_ || recordCount_ >= kRecordsMax) {
    // Three or more chains start at unknowns: the collapse cannot close such a contour.
    c_.Failure = Close_Contur();
    return Report(chains_[records_[0]].e[0].v);
  }
  if (recordCount_ == 0) {
    BeginRound();
    for (int ci = 0; ci < chainCount_; ++ci) Evaluate(chains_[ci], false, false);
    if (refusedVector_ >= 0) {
      c_.Failure = Close_Contur();
      return Report(refusedVector_);
    }
    return 0;
  }

  // The links take the contour over.
  c_.Failure = Close_Contur();
  const int code = c_.TypeCode;
  const int head = chains_[records_[0]].e[0].v;
  if (code < 1 || code > 5 || ((code == 1 || code == 2) && recordCount_ == 2)) return Report(head);

  // W: vector 0 and the contour's vectors without the chains' bodies.
  List w;
  for (int i = 0; i < w_.n; ++i) {
    bool inChain = false;
    for (int r = 0; r < recordCount_ && !inChain; ++r) {
      const Chain& ch = chains_[records_[r]];
      for (int u = 0; u < ch.n && !inChain; ++u) inChain = ch.e[u].v == w_.v[i] && w_.v[i] != 0;
    }
    if (!inChain) w.Add(w_.v[i]);
  }
  w_ = w;
  EvaluateOthers();
  for (int s = 0; s < Params(); ++s) {
    const int k = c_.UnknownKind[s];
    if (IsVectorParam(k) && InVectorTable(c_.UnknownVector[s])) keptSlots_[s] = t_[c_.UnknownVector[s]].Value[k];
  }

  for (int r = 0; r < recordCount_; ++r) TakeSnapshot(chains_[records_[r]], snaps_[r]);
  BuildGroups();
  TakeHeads();
  snapshotsTaken_ = true;
  int solved = 0;  // 0: a hard failure was reported, the rates are not made
  const int holding = BodyHoldingUnknown();
  if (holding >= 0) {
    if (code == 3)
      solved = Code3InBody(holding);
    else
      Report(groups_[holding].H);
  } else {
    switch (code) {
      case 1:
        solved = Code1(chains_[records_[0]]);
        break;
      case 2:
        solved = Code2(chains_[records_[0]]);
        break;
      case 3:
        solved = Code3();
        break;
      default:
        solved = Code45();
        break;
    }
  }
  if (!solved) {
    RestoreHeads();
    EvaluateBodies(false);
    return 1;
  }
  // Rates of the unknowns, then the bodies follow their heads with values and rates.
  if (deriv_ == 0) {
    SlotRatesByDifferences(code >= 3);
    EvaluateBodies(false);
  } else {
    const bool ratesOk = ExactRates();
    EvaluateBodies(false);
    if (!ratesOk && !c_.Failure.Broken) Report(head);
  }
  if (refusedVector_ >= 0 && !c_.Failure.Broken) Report(refusedVector_);
  // The collapse is exact only for bodies that follow their heads linearly: a contour it
  // leaves open is reported, never passed as closed.
  if (!c_.Failure.Broken && ClosureMissed()) Report(head);
  return 1;
}

}  // namespace

int SolveVectorLinks(SolveContext& ctx, CONTUR& contour, int spatial, int derivMethod, int pos, int argCount,
                     int variantCode, double dt, const Arg* args, Vector* table, int excludedVector) {
  LinkPass pass(ctx.State(), contour, spatial, derivMethod, pos, argCount, variantCode, dt, args, table,
                excludedVector);
  int result = 0;
  const FpError e = FpRun([&] { result = pass.Run(); });
  if (e != FpError::None) {
    pass.RestoreAll();
    SetContourBroken(contour.Failure, contour.UnknownVector[0], 0.0);
    return 1;
  }
  return result;
}
