#include "modules/calc/chamber_force.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/pi.h"
#include "model/series.h"
#include "modules/calc/cycle_solve.h"

namespace {

// The one or two force series a chamber writes, every write going to both.
class ForceSeries {
 public:
  ForceSeries(SeriesStore& store, Arg* first, Arg* second, int count)
      : store_(store), first_(first), second_(second), count_(count) {}

  // Writes value v with key flag `flag` as record `pos`; the value becomes the previous one.
  void Put(int pos, int flag, double v) {
    for (Arg* s : {first_, second_}) {
      if (s == nullptr) continue;
      s->Curve.CurDefined = flag;
      s->Curve.CurY = v;
      ok_ = ArgRecWrite(store_, *s, SeriesOpPut, pos, count_) && ok_;
      s->Curve.PrevY = s->Curve.CurY;
    }
  }

  // Zero at every position as a filled record, zero keys at both ends.
  void Clear() {
    for (Arg* s : {first_, second_})
      if (s) s->Curve.PrevDefined = 0;
    for (int i = 0; i < count_; ++i) Put(i, 0, 0.0);
    Put(0, 1, 0.0);
    Put(count_ - 1, 1, 0.0);
  }

  // Fills the records between the keys and closes the files.
  void FillAndClose() {
    for (Arg* s : {first_, second_}) {
      if (s == nullptr) continue;
      ok_ = ArgRecFill(store_, *s, count_) && ok_;
      ok_ = ArgRecOpen(store_, *s, SeriesClose) && ok_;
    }
  }

  bool ok() const { return ok_; }

 private:
  SeriesStore& store_;
  Arg* first_;
  Arg* second_;
  int count_;
  bool ok_ = true;
};

// The crank angle and the stroke measure of a solved position.
struct Sample {
  double alpha = 0, s = 0;
};

// Everything the phase passes share.
struct Chamber {
  const std::vector<Sample>& samples;  // of every position, solved once
  const DVS& d;
  int n;      // force number 1-4
  int count;  // positions of the cycle
  int basis;  // 0 piston stroke, else chamber height
  ForceSeries& out;

  double A = 0, p0 = 0, kt = 1, eps = 0, lambda = 0, nc = 0, ne = 0, theta = 0, psi = 0;
  double sLo = 0, sHi = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
  double hc = 0, pc = 0, pz = 0, p5 = 0;
  int iBdc = 0, iTdc = 0;
  double alpha0 = 0, alphaBdc = 0, alphaTdc = 0, sigma = 1;
  double lastWritten = 0;  // value written at the position before

  double S(int i) const { return samples[i].s; }

  double H(double s) const { return basis == 0 ? sHi + hc - s : s; }

  // Expansion during combustion: 1 when it is not accounted for (or cannot be).
  double CombustionFactor(double s) const {
    if (d.CombustionExpansion == 0.0) return 1.0;
    const double h = H(s);
    if (std::fabs(h) <= 1e-10 || lambda == 0.0) return 1.0;
    return std::pow(std::fabs(H(s4) / h), ne / lambda);
  }

  // Writes the chamber's force v = p A on the piston, a key when the phase is not 0.
  void Write(int pos, int phase, double v) {
    out.Put(pos, phase != 0 ? 1 : 0, v);
    lastWritten = v;
  }

  // One pass over the positions: for each, when its stroke measure differs from the one
  // before, `classify(s, sPrev, phase, v)` sets its phase and value from the rows of the
  // variant, returning true when it moved sPrev to classify the position again. With
  // `keepValue` a position starts from the value of the one before (p0 A in phase 0),
  // otherwise from p0 A.
  template <class Classify>
  void Pass(int& phase, double sPrev, bool keepValue, Classify classify) {
    const double p0A = p0 * A;
    double v = p0A;
    lastWritten = p0A;
    for (int i = 0; i < count; ++i) {
      const double s = S(i);
      if (!keepValue || phase == 0) v = p0A;
      // At most two reclassifications can follow each other; the bound is a guard.
      if (s != sPrev)
        for (int attempt = 0; attempt < 4 && classify(s, sPrev, phase, v); ++attempt) {
        }
      Write(i, phase, v);
      sPrev = s;
    }
  }

  // The rows of the four-stroke table by piston stroke and of the chamber-height table, one
  // direction each: true when a row set the phase and the value.
  bool FourTowards(double s, int& phase, double& v) const;
  bool FourAway(double s, int& phase, double& v) const;
  bool HeightTowards(double s, int& phase, double& v) const;
  bool HeightAway(double s, int& phase, double& v) const;

  void TwoStroke();
  void ChamberHeight();

  // A four-stroke cycle takes two turns of the crank. `cycleAngle` holds, for every
  // position, the crank angle turned since the firing top dead centre, within [0, 4 pi);
  // `bdcAfterTdc` the angle from a top dead centre to the next bottom one. The working turn
  // runs from the bottom dead centre before the firing (compression, towards top dead
  // centre) to the one after it (combustion and expansion, away from it); the other turn
  // (exhaust and intake strokes) holds p0.
  std::vector<double> cycleAngle{};
  double bdcAfterTdc = kPi;
  template <class Towards, class Away>
  void FourStrokeCycle(Towards towards, Away away);
};

bool Chamber::FourTowards(double s, int& phase, double& v) const {
  // The intake closes at s2: the compression starts there from p0.
  if (sLo <= s && s <= s2) {
    phase = 1;
    v = p0 * A;
  } else if (s2 < s && s <= s3) {
    phase = 2;
    const double h = H(s);
    v = std::fabs(h) > 1e-10 ? p0 * std::pow(std::fabs(H(s2) / h), nc) * A : lastWritten;
  } else if (s3 < s && s <= sHi && std::fabs(sHi - s3) > 1e-9) {
    phase = 3;
    v = (pc + std::fabs((pz - pc) * (s - s3) / (sHi - s3))) * A;
  } else {
    return false;
  }
  return true;
}

bool Chamber::FourAway(double s, int& phase, double& v) const {
  if (s4 <= s && s < sHi) {
    phase = 4;
    v = pz * A;
  } else if (s5 <= s && s < s4) {
    phase = 5;
    const double h = H(s);
    v = std::fabs(h) > 1e-9 ? pz * std::pow(std::fabs(H(s4) / h), ne) * A : lastWritten;
  } else if (sLo <= s && s < s5) {
    phase = 6;
    v = p0 * A;
  } else {
    return false;
  }
  return true;
}

bool Chamber::HeightTowards(double s, int& phase, double& v) const {
  const double p0A = p0 * A;
  if (0.999999 * s2 < s && s <= sHi) {
    phase = 1;
    v = sHi - s2 > 0 ? p0 * (1 + std::fabs((kt - 1) * (sHi - s) / (sHi - s2))) * A : p0A;
  } else if (theta > 0 ? (0.999999 * s3 <= s && s < 1.000001 * s2) : (sLo <= s && s < s2)) {
    phase = 2;
    v = std::fabs(s) > 1e-10 ? (theta > 0 ? 1.0 : kt) * p0 * std::pow(std::fabs(s2 / s), nc) * A : lastWritten;
  } else if (theta > 0 && 0.999999 * sLo <= s && s < 1.000001 * s3 && std::fabs(s) > 1e-9) {
    phase = 3;
    v = std::fabs(s3 - sLo) > 1e-9 ? (pc + std::fabs((pz - pc) * (s3 - s) / (s3 - sLo))) * A : lastWritten;
  } else {
    return false;
  }
  return true;
}

bool Chamber::HeightAway(double s, int& phase, double& v) const {
  if (theta <= 0 && sLo <= s && s < s3) {
    phase = 3;
    v = std::fabs(s3 - sLo) > 1e-9
            ? (std::fabs((pz - pc) * (s - sLo) / (s3 - sLo)) + pc - (1 - CombustionFactor(s)) * pc) * A
            : lastWritten;
  } else if (theta > 0 ? (0.999999 * sLo <= s && s <= 1.000001 * s4) : (s3 < s && s <= s4)) {
    phase = 4;
    v = (pz - (1 - CombustionFactor(s)) * pc) * A;
  } else if (s4 < s && s <= s5) {
    phase = 5;
    v = std::fabs(s) > 1e-9 ? p5 * std::pow(std::fabs(s4 / s), ne) * A : lastWritten;
  } else if (s5 < s && s <= sHi) {
    phase = 6;
    v = p0 * A;
  } else {
    return false;
  }
  return true;
}

void Chamber::TwoStroke() {
  const double p0A = p0 * A;
  int phase = 0;
  const double start = iBdc < iTdc ? (iBdc == 0 ? 0.9999 * sLo : sHi) : (iTdc == 0 ? 1.0001 * sHi : sLo);
  Pass(phase, start, true, [&](double s, double& sPrev, int& phase, double& v) {
    if (s > sPrev) {  // towards top dead centre
      if (sLo <= s && s < s2) {
        phase = 1;
        v = p0 * (1 + std::fabs((kt - 1) * (s - sLo) / (s2 - sLo))) * A;
      } else if (s2 < s && s <= (theta > 0 ? s3 : sHi)) {
        phase = 2;
        const double h = H(s);
        if (std::fabs(h) > 1e-10) v = kt * p0 * std::pow(std::fabs(H(s2) / h), nc) * A;
      } else if (theta > 0 && s3 < s && s <= sHi) {
        phase = 3;
        if (std::fabs(sHi - s3) > 1e-9) v = (pc + std::fabs((pz - pc) * (s - s3) / (sHi - s3))) * A;
      } else if ((phase == 2 && theta <= 0) || (phase == 3 && theta > 0)) {
        phase += 1;
        sPrev = 1.0001 * sHi;
        return true;
      } else {
        phase = 0;
      }
      return false;
    }
    // Away from top dead centre.
    if (theta <= 0 && s3 < s && s <= sHi) {
      phase = 3;
      if (std::fabs(sHi - s3) > 1e-9)
        v = (std::fabs((pz - pc) * (sHi - s) / (sHi - s3)) + pc - (1 - CombustionFactor(s)) * pc) * A;
    } else if (theta > 0 ? (s4 <= s && s <= sHi) : (s4 <= s && s < s3)) {
      phase = 4;
      v = (pz - (1 - CombustionFactor(s)) * pc) * A;
    } else if (s5 <= s && s < s4) {
      phase = 5;
      const double h = H(s);
      if (std::fabs(h) > 1e-9) v = p5 * std::pow(std::fabs(H(s4) / h), ne) * A;
    } else if (sLo <= s && s < s5) {
      phase = 6;
      v = p0A;
    } else if (phase == 6) {
      phase = 1;
      sPrev = 0.9999 * sLo;
      return true;
    } else {
      phase = 0;
    }
    return false;
  });
}

template <class Towards, class Away>
void Chamber::FourStrokeCycle(Towards towards, Away away) {
  // A position this close to a dead centre's angle lies at it.
  constexpr double kAt = 1e-9;
  const double exhaustFrom = bdcAfterTdc - kAt, intakeTo = kTwoPi + bdcAfterTdc + kAt;
  lastWritten = p0 * A;
  for (int i = 0; i < count; ++i) {
    const double u = cycleAngle[i];
    const double s = S(i);
    int phase = 0;
    double v = p0 * A;
    if (exhaustFrom <= u && u <= intakeTo)
      phase = u < kTwoPi ? 6 : 1;  // the exhaust stroke, then the intake stroke
    else if (u > intakeTo || u < kAt || u > 2 * kTwoPi - kAt)
      towards(s, phase, v);  // compression up to the firing top dead centre, which it ends
    else
      away(s, phase, v);  // combustion and expansion
    Write(i, phase, v);
  }
}

void Chamber::ChamberHeight() {
  int phase = 0;
  const double start = iBdc < iTdc ? (iBdc == 0 ? 1.0001 * sHi : sLo) : (iTdc == 0 ? 0.9999 * sLo : sHi);
  Pass(phase, start, false, [&](double s, double& sPrev, int& phase, double& v) {
    if (s < sPrev) {  // towards top dead centre: the chamber closes
      if (HeightTowards(s, phase, v)) return false;
      if ((phase == 2 && theta <= 0) || (phase == 3 && theta > 0)) {
        phase += 1;
        sPrev = 0.9999 * sLo;
        return true;
      }
      phase = 0;
      return false;
    }
    // Away from top dead centre: the chamber opens.
    if (HeightAway(s, phase, v)) return false;
    if (phase == 6) {
      phase = 1;
      sPrev = 1.0001 * sHi;
      return true;
    }
    phase = 0;
    return false;
  });
}

// x within [0, m).
double Within(double x, double m) {
  const double r = x - m * std::floor(x / m);
  return r < m ? r : 0.0;
}

// The four-stroke timing: the cycle angle of every position and the stroke measure at the
// event angles. The crank angles are taken as turned from position 0 (a step of more than
// half a turn read the short way round), so a crank angle given within one turn serves as
// well. The firing top dead centre is the first top dead centre of the cycle, its starting
// position included; for force numbers 2 and 4 the one a turn later, so that the chambers of
// forces 1-4 on the cranks of an in-line four fire in the order 1-3-4-2. The piston comes
// to each event angle once every turn at the same stroke measure: it is taken where the
// crank passes the angle in any turn of the cycle, also an angle before the cycle's start.
// `combustionEnd` is the end of combustion after top dead centre.
void FourStrokeTiming(Chamber& c, double combustionEnd, double* const (&at)[4]) {
  const std::vector<Sample>& samples = c.samples;
  const DVS& d = c.d;
  const int N = c.count;
  std::vector<double> turned(N, 0.0);
  for (int i = 1; i < N; ++i)
    turned[i] = turned[i - 1] + std::remainder(samples[i].alpha - samples[i - 1].alpha, kTwoPi);
  const double direction = turned[N - 1] < 0 ? -1.0 : 1.0;
  for (double& t : turned) t *= direction;

  const double tdc = turned[c.iTdc], bdc = turned[c.iBdc];
  const double firing = tdc + (c.n % 2 == 0 ? kTwoPi : 0.0);
  c.bdcAfterTdc = Within(bdc - tdc, kTwoPi);
  if (c.bdcAfterTdc < 1e-9) c.bdcAfterTdc = kPi;  // a piston that does not move
  c.cycleAngle.resize(N);
  for (int i = 0; i < N; ++i) c.cycleAngle[i] = Within(turned[i] - firing, 2 * kTwoPi);

  const double events[4] = {bdc + d.IntakeAfter, tdc - c.theta, tdc + combustionEnd, bdc - d.ExhaustBefore};
  for (int i = 1; i < N; ++i) {
    const double from = turned[i - 1], to = turned[i];
    if (!(to > from)) continue;
    for (int e = 0; e < 4; ++e) {
      const double x = events[e] + kTwoPi * std::floor((to - events[e]) / kTwoPi);
      if (from < x) *at[e] = samples[i - 1].s + (samples[i].s - samples[i - 1].s) * (x - from) / (to - from);
    }
  }
}

}  // namespace

std::string CheckChamberDiagram(const DVS& d, const MODEL& model) {
  const bool second = d.DiagramBasis != 0 && d.TwoForces == 1;
  std::string refusal = CheckForceNumber(d.ForceNo, second);
  if (refusal.empty())
    refusal = CheckVectorNumbers({d.CrankVector, d.PistonVector, d.DiagramBasis != 0 ? d.OpposedVector : 0});
  if (refusal.empty()) refusal = CheckPositionCount(model.PositionCount, 2);
  return refusal;
}

ModuleOutcome ChamberGasForce(ModelDocument& doc, SolveContext& ctx, const DVS& d) {
  MODEL& model = doc.Model;
  const std::string refusal = CheckChamberDiagram(d, model);
  if (!refusal.empty()) return ModuleOutcome::Refuse(refusal);

  const int n = d.ForceNo;
  const int N = model.PositionCount;
  const bool second = d.DiagramBasis != 0 && d.TwoForces == 1;
  Dinam& loads = model.Loads;
  Force_1& f1 = loads.Forces[n - 1];
  Force_1* f2 = second ? &loads.Forces[n] : nullptr;
  SeriesStore& store = ctx.Series();
  auto closeBoth = [&] {
    ArgRecOpen(store, f1, SeriesClose);
    if (f2) ArgRecOpen(store, *f2, SeriesClose);
  };

  // Open the series first: a force that cannot be written is not set up either.
  for (Force_1* f : {&f1, f2}) {
    if (f == nullptr || ArgRecOpen(store, *f, SeriesReadWrite)) continue;
    closeBoth();
    return ModuleOutcome::Fail(ModuleText(ModuleMessage::ForceFileNotOpened, f == &f1 ? n : n + 1,
                                          SeriesPathFromField(f->FileName, sizeof f->FileName)));
  }

  // The crank angle and the stroke measure of every position, solved once in order. A
  // force built over positions that could not be computed would be wrong where they lie:
  // nothing is written then.
  const Vector* table = doc.VectorTable();
  std::vector<Sample> samples(N);
  const std::vector<int> missed = SolveCycle(doc, ctx, [&](int i) {
    const double rp = table[d.PistonVector].Value[0];
    samples[i].alpha = table[d.CrankVector].Value[1];
    samples[i].s = d.DiagramBasis == 0 ? rp : std::fabs(table[d.OpposedVector].Value[0] - rp);
  });
  if (!missed.empty()) {
    closeBoth();
    return NotComputedOutcome(missed);
  }

  // 1. The force record(s).
  if (loads.ForceCount < n) loads.ForceCount = n;
  f1.ApplVector = d.PistonVector;
  f1.DirVector = d.PistonVector;
  f1.AngleA = f1.AngleB = 0.0;
  f1.PointR = f1.PointA = f1.PointB = 0.0;
  if (f2) {
    if (loads.ForceCount < n + 1) loads.ForceCount = n + 1;
    f2->ApplVector = d.OpposedVector;
    f2->DirVector = d.PistonVector;
    f2->AngleA = kPi;
    f2->AngleB = 0.0;
    f2->PointR = f2->PointA = f2->PointB = 0.0;
  }

  // 2. Clear the series.
  ForceSeries out(store, &f1, f2, N);
  out.Clear();

  Chamber c{samples, d, n, N, d.DiagramBasis, out};
  c.A = kPi * d.PistonDiameter * d.PistonDiameter / 4;
  c.p0 = d.InitialPressure;
  c.kt = d.BoostRatio < 1e-9 ? 1.0 : d.BoostRatio;
  c.eps = d.CompressionRatio;
  c.lambda = d.PressureGrowth;
  c.nc = d.CompressionExponent;
  c.ne = d.ExpansionExponent;
  c.theta = d.IgnitionAdvance;
  c.psi = d.CombustionPhase;

  // 3. The direction the crank turns.
  c.alpha0 = samples[0].alpha;
  c.sigma = samples[N - 1].alpha > c.alpha0 ? 1.0 : -1.0;

  // 4. Stroke range.
  auto bySample = [](const Sample& a, const Sample& b) { return a.s < b.s; };
  c.sLo = std::min_element(samples.begin(), samples.end(), bySample)->s;
  c.sHi = std::max_element(samples.begin(), samples.end(), bySample)->s;

  // 5. Dead centres: the first position at the extreme stroke measure.
  auto first = [&](double target, int& index, double& angle) {
    index = 0;
    angle = c.alpha0;
    for (int i = 0; i < N; ++i) {
      if (std::fabs(samples[i].s - target) < 1e-7) {
        index = i;
        angle = samples[i].alpha;
        return;
      }
    }
  };
  first(c.basis == 0 ? c.sLo : c.sHi, c.iBdc, c.alphaBdc);
  first(c.basis == 0 ? c.sHi : c.sLo, c.iTdc, c.alphaTdc);

  // 6. The variant: a four-stroke cycle by piston stroke or by chamber height, a two-stroke
  // by piston stroke, or the chamber-height law of any other type.
  enum { None, Two, Four, Height } variant = None;
  if (c.basis != 0)
    variant = Height;
  else if (d.EngineType == 0)
    variant = Two;
  else if (d.EngineType == 1)
    variant = Four;
  const bool fourStroke = d.EngineType == 1;

  if (variant != None) {
    // 7. Event angles.
    const double sg = c.sigma;
    const double a2 = c.alphaBdc + sg * d.IntakeAfter;
    const double a3 = c.alphaTdc - sg * c.theta;
    const double combustionEnd = (c.theta > 0 || variant == Four) ? c.psi - c.theta : c.psi;  // after TDC
    const double a4 = c.alphaTdc + sg * combustionEnd;
    const double a5 =
        c.iBdc < c.iTdc ? c.alphaBdc + sg * (kTwoPi - d.ExhaustBefore) : c.alphaBdc - sg * (kTwoPi - d.ExhaustBefore);

    // 8. Stroke measure at the event angles, interpolated where the crank passes them.
    if (variant == Height) {
      c.s2 = c.sHi, c.s3 = c.sLo, c.s4 = c.sLo, c.s5 = c.sHi;
    } else {
      c.s2 = c.sLo, c.s3 = c.sHi, c.s4 = c.sHi, c.s5 = c.sLo;
    }
    double* at[4] = {&c.s2, &c.s3, &c.s4, &c.s5};
    if (fourStroke) {
      FourStrokeTiming(c, combustionEnd, at);
    } else {
      const double events[4] = {a2, a3, a4, a5};
      double alphaPrev = 0, sPrev = 0;
      for (int i = 0; i < N; ++i) {
        const double alpha = samples[i].alpha, si = samples[i].s;
        if (i > 0) {
          for (int e = 0; e < 4; ++e)
            if (sg * alphaPrev < sg * events[e] && sg * events[e] <= sg * alpha)
              *at[e] = sPrev + (si - sPrev) * (events[e] - alphaPrev) / (alpha - alphaPrev);
        }
        alphaPrev = alpha;
        sPrev = si;
      }
    }

    // 9. Pressures and the phases.
    if (variant == Two)
      c.hc = c.eps > 2 ? (c.sHi - c.sLo) / ((c.eps - 1) * c.kt) : (c.sHi - c.sLo) / c.kt;
    else if (variant == Four)
      c.hc = c.eps > 2 ? (c.sHi - c.sLo) / (c.eps - 1) : c.sHi - c.sLo;
    else
      c.hc = 0;
    const double h3 = variant == Height ? c.s3 : (c.theta > 0 ? c.H(c.s3) : c.hc);
    c.pc = std::fabs(h3) <= 1e-9 ? c.p0 : c.p0 * std::pow(std::fabs(c.H(c.s2) / h3), c.nc);
    c.pz = c.lambda * c.pc;
    c.p5 = c.pz - (1 - c.CombustionFactor(c.s4)) * c.pc;
    if (variant == Two)
      c.TwoStroke();
    else if (variant == Four)
      c.FourStrokeCycle([&](double s, int& phase, double& v) { return c.FourTowards(s, phase, v); },
                        [&](double s, int& phase, double& v) { return c.FourAway(s, phase, v); });
    else if (fourStroke)
      c.FourStrokeCycle([&](double s, int& phase, double& v) { return c.HeightTowards(s, phase, v); },
                        [&](double s, int& phase, double& v) { return c.HeightAway(s, phase, v); });
    else
      c.ChamberHeight();
  }

  // 10. Fill between the keys and close.
  out.FillAndClose();
  if (!out.ok())
    return ModuleOutcome::Fail(
        ModuleText(ModuleMessage::ForceFileNotWritten, n, SeriesPathFromField(f1.FileName, sizeof f1.FileName)));
  return ModuleOutcome::Success();
}

namespace {

ModuleOutcome ApplyDiagrams(ModelDocument& doc, SolveContext& ctx, const DVS (&diagrams)[kChamberCapacity]) {
  return RunEachDiagram(doc.ChamberCount, kChamberCapacity,
                        [&](int i) { return ChamberGasForce(doc, ctx, diagrams[i]); });
}

}  // namespace

ModuleOutcome ApplyChamberForces(ModelDocument& doc, SolveContext& ctx) {
  return ApplyDiagrams(doc, ctx, doc.Chambers);
}

ModuleOutcome RunCrankSliderReactions(ModelDocument& doc, SolveContext& ctx) {
  const DVS defaults[kChamberCapacity];
  return ApplyDiagrams(doc, ctx, defaults);
}
