#include "engine/energy.h"

#include <cmath>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/solve_context.h"
#include "model/round_off.h"

namespace {

// The root of |value| with the sign of the rate (negative when the rate is not positive); a
// root of 0 is 0.
long double SignedRoot(long double value, long double rate) {
  const long double root = std::sqrt(std::fabs(value));
  return rate <= 0 && root > 0 ? -root : root;
}

// One position of one pass: the record, the coordinate q and its rate at the position,
// the reduced load and inertia just formed, and those of the position before.
struct EnergyPosition {
  Graf_Dinam_2& rec;
  EnergyState& S;
  int i, n;
  long double q, qRate, load, inertia, loadPrev, qPrev;
  long double twiceKinetic;  // 2T of the kinematic motion at the position, as the record received it
};

// Pass 0: the mean reduced load over the cycle: the constant load that does the same work
// over the travel of q (its net travel, so that a crank turning either way has the mean of
// its load; a coordinate that comes back to where it started, which no constant load does
// work over, takes the length of its path instead). A work that is only the round-off of the
// step works it sums (a load that does no net work over the cycle) gives a mean of 0.
void MeanLoadPass(EnergyPosition& p) {
  Graf_Dinam_2& rec = p.rec;
  EnergyState& S = p.S;
  if (p.i == 0) {
    rec.ResistLoad = 0;
    rec.CycleTime = 0;
    rec.SteadySpeed = 0;
    S.sumAbsStep = 0;
    S.sumStep = 0;
    S.sumAbsWork = 0;
  } else {
    const long double dq = p.q - p.qPrev;
    const long double work = (p.loadPrev + p.load) * dq * 0.5L;
    rec.ResistLoad = static_cast<double>(rec.ResistLoad + work);
    S.sumAbsStep += std::fabs(dq);
    S.sumStep += dq;
    S.sumAbsWork += std::fabs(work);
    if (p.i == p.n - 1) {
      const bool noWork = ZeroIfRoundOff(rec.ResistLoad, static_cast<double>(S.sumAbsWork)) == 0.0;
      const long double travel = std::fabs(S.sumStep) > 0.0001L ? S.sumStep : S.sumAbsStep;
      rec.ResistLoad = S.sumAbsStep <= 0.0001L || noWork ? 0.0 : static_cast<double>(rec.ResistLoad / travel);
    }
  }
  rec.PrevCoordinate = static_cast<double>(p.q);
}

// Pass 1: the works, the speed of q from the energy balance with its extremes, the cycle
// time and, at the last position, the steady and mean speeds and the unevenness.
//
// The load is the balancing load: what the drive applies at q to keep the kinematic motion
// (the active loads and the inertia of that motion), and the drive is taken to apply its mean
// over the cycle. The mechanism's kinetic energy J w^2 / 2 is then that of the kinematic
// motion, J q'^2 / 2, less the excess work E of the balancing load over its mean since
// position 0: w = sqrt((J q'^2 - 2 E) / J). With a constant load and inertia E stays 0 and w
// is q'; over a cycle that closes E comes back to 0 and the speed at the last position, the
// speed of steady motion, is the speed the cycle started with.
void SpeedPass(EnergyPosition& p) {
  Graf_Dinam_2& rec = p.rec;
  EnergyState& S = p.S;
  const int i = p.i, n = p.n;
  const long double q = p.q, qRate = p.qRate, load = p.load, inertia = p.inertia;
  const long double meanLoad = rec.ResistLoad;
  if (i == 0) {
    S.energy = 0;
    rec.CycleTime = 0;
    rec.DriveSpeed = 0;
    S.omegaPrev = S.omega = qRate;
    S.omegaMin = S.omegaMax = qRate;
    S.minPosition = S.maxPosition = 0;
    S.inertiaAtMin = S.inertiaAtMax = inertia;
    S.kinematicAtMin = S.kinematicAtMax = p.twiceKinetic;
    S.kinetic = inertia * qRate * qRate;
    S.workPlus = S.workMinus = 0;
    S.stallPosition = -1;
  } else {
    const long double dq = q - p.qPrev;
    S.stepWork = (p.loadPrev + load) * dq * 0.5L;
    if (S.stepWork <= 0)
      S.workMinus += S.stepWork;
    else
      S.workPlus += S.stepWork;
    S.energy += S.stepWork - meanLoad * dq;
  }
  const long double dq = i == 0 ? 0 : q - p.qPrev;
  // Speed from the energy balance; where the inertia is too small to divide by, the speed
  // keeps its previous value.
  if (std::fabs(inertia) > 0.0001L) {
    S.kinetic = inertia * qRate * qRate - 2 * S.energy;
    S.omega = SignedRoot(S.kinetic / inertia, qRate);
    // Where the balance leaves the mechanism a negative kinetic energy 2T - 2E (K where the
    // coordinate moves; where it stands still J is 2T itself and K is not its energy), the
    // drive's mean load cannot carry it through: it stalls at the first such position.
    if (p.twiceKinetic - 2 * S.energy < 0 && S.stallPosition < 0) S.stallPosition = i;
  }
  if (S.omega <= S.omegaMin) {
    S.omegaMin = S.omega;
    S.minPosition = i;
    S.inertiaAtMin = inertia;
    S.kinematicAtMin = p.twiceKinetic;
  }
  if (S.omega >= S.omegaMax) {
    S.omegaMax = S.omega;
    S.maxPosition = i;
    S.inertiaAtMax = inertia;
    S.kinematicAtMax = p.twiceKinetic;
  }
  const long double speedSum = S.omegaPrev + S.omega;
  S.stepTime = std::fabs(speedSum) > 0.0001L ? std::fabs(2 * dq / speedSum) : 0;
  rec.CycleTime = static_cast<double>(rec.CycleTime + S.stepTime);
  S.omegaPrev = S.omega;
  rec.PrevCoordinate = static_cast<double>(q);
  if (i == n - 1) {
    rec.SteadySpeed = static_cast<double>(S.omega);
    const long double mean = (S.omegaMax + S.omegaMin) * 0.5L;
    rec.MeanSpeed = static_cast<double>(mean);
    rec.Unevenness = std::fabs(mean) > 0.0001L ? static_cast<double>(std::fabs((S.omegaMax - S.omegaMin) / mean)) : 0.0;
  }
  rec.AreaAbove = static_cast<double>(S.workPlus);
  rec.AreaBelow = static_cast<double>(S.workMinus);
}

// Pass 2: the energy the mechanism gains from the slowest to the fastest position and, at the
// last position, the moment of inertia of the link of q (its own Jz with the flywheel on it)
// that gives the unevenness found.
//
// The balancing load holds the inertia of the kinematic motion, whose work over a stretch is
// the change of its kinetic energy T = J q'^2 / 2; the energy the loads give the mechanism
// over the stretch is the work of the drive's mean load less that of the balancing load, with
// that change of T given back: the energy gained, (J w^2)max / 2 - (J w^2)min / 2. With
// J = Jv + J' (J' the rest of the mechanism, Jv the link's own Jz), w = wm (1 +- delta / 2)
// and w_max^2 - w_min^2 = 2 delta wm^2, the link's inertia that gives delta is
//   gained / (wm^2 delta) - ((1 + delta) J'max - (1 - delta) J'min) / (2 delta),
// which is Jv itself where J' is constant: with the crank's Jz alone the flywheel is J.
void FlywheelPass(EnergyPosition& p, const Vector* table) {
  Graf_Dinam_2& rec = p.rec;
  EnergyState& S = p.S;
  const int i = p.i, n = p.n;
  const long double meanLoad = rec.ResistLoad;
  if (i == 0) {
    S.excessWork = 0;
  } else {
    // Step i goes from position i - 1 to i; past the cycle's end the stretch goes on from
    // its start.
    const long double dq = p.q - p.qPrev;
    const bool onStretch = S.minPosition < S.maxPosition ? i > S.minPosition && i <= S.maxPosition
                                                         : i > S.minPosition || i <= S.maxPosition;
    if (onStretch) S.excessWork += (meanLoad - (p.loadPrev + p.load) * 0.5L) * dq;
  }
  rec.PrevCoordinate = static_cast<double>(p.q);
  if (i != n - 1) return;
  const long double wm = rec.MeanSpeed, delta = rec.Unevenness;
  long double flywheel = 0;
  if (std::fabs(wm) > 0.0001L && std::fabs(delta) > 0.0001L) {
    const long double jv = IsModelVector(rec.VectorNo) ? table[rec.VectorNo].MassProps.Inertia[2] : 0.0L;
    const long double gained = S.excessWork + (S.kinematicAtMax - S.kinematicAtMin) * 0.5L;
    flywheel = std::fabs(gained / (wm * wm) / delta -
                         ((1 + delta) * (S.inertiaAtMax - jv) - (1 - delta) * (S.inertiaAtMin - jv)) * 0.5L / delta);
  }
  rec.FlywheelInertia = static_cast<double>(flywheel);
}

}  // namespace

void EnergyStep(SolveContext& ctx, Graf_Dinam_2& rec, int pass, int i, int n, ED_IZM /*units*/, const Vector* table) {
  long double q = 0, qRate = 0;
  const int vn = rec.VectorNo;
  const int param = rec.Component >= 0 && rec.Component <= 2 ? rec.Component : 0;
  if (IsModelVector(vn)) {
    q = table[vn].Value[param];
    qRate = table[vn].Rate[param];
  }

  // Power -> reduced load, 2T -> reduced inertia, where the coordinate moves.
  const long double twiceKinetic = rec.Inertia;
  long double load = rec.Load, inertia = rec.Inertia;
  if (std::fabs(qRate) > 1e-6L) load /= qRate;
  if (std::fabs(qRate * qRate) > 1e-6L) inertia /= qRate * qRate;
  rec.Load = static_cast<double>(load);
  rec.Inertia = static_cast<double>(inertia);

  EnergyState& state = ctx.State().Energy;
  EnergyPosition p{rec, state, i, n, q, qRate, load, inertia, rec.PrevLoad, rec.PrevCoordinate, twiceKinetic};
  if (pass == 0)
    MeanLoadPass(p);
  else if (pass == 1)
    SpeedPass(p);
  else if (pass == 2)
    FlywheelPass(p, table);

  rec.PrevLoad = rec.Load;
  rec.PrevInertia = rec.Inertia;
}
