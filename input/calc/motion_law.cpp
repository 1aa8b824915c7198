/*
 * Computes uniform and uniformly accelerated motion laws from the two end values of a series,
 * using the cycle time T and equally spaced positions. CheckMotionLaw names the reason a run is
 * impossible; ArgumentsToOverwrite lists what would be lost; BuildMotionLaw then writes keys into
 * the three series and fills between them. The builder repeats the checks on count, room and time,
 * but not those on profile and kind, so the caller has to run CheckMotionLaw first.
 */
#include "input/calc/motion_law.h"

#include <cmath>

namespace {

// Start and end of the working time; false when either cannot be read.
bool CycleTime(SeriesStore& store, MODEL& model, double& T) {
  const int n = model.PositionCount;
  Arg& time = model.TimeArg;
  if (!ArgRecShiftReadClose(store, time, 0)) return false;
  const double t0 = time.Curve.CurY;
  if (!ArgRecShiftReadClose(store, time, n - 1)) return false;
  // The law may start at a time other than zero, so T is a difference: readings of 0.5 and 2.5
  // give 2.
  T = time.Curve.CurY - t0;
  return true;
}

// Reads a value of argument c; false when it cannot be read.
bool ValueAt(KeySeries& s, int i, double& value) {
  int32_t flag = 0;
  return s.Read(i, flag, value);
}

}  // namespace

MotionLawRefusal CheckMotionLaw(SeriesStore& store, MODEL& model, int c, int profile) {
  const int n = model.PositionCount;
  // Tested before the cycle time is read, because that reads position n - 1.
  if (n < 2) return MotionLawRefusal::TooFewPositions;
  double T = 0;
  // The negated comparison also refuses a NaN, and the bound keeps the later divisions by T away
  // from zero.
  if (!CycleTime(store, model, T) || !(T >= 1e-14)) return MotionLawRefusal::NoCycleTime;
  if (c < 0 || c + 2 >= kModelArgCount) return MotionLawRefusal::NoRoomForLaws;
  if (profile < 0 || profile > 3) return MotionLawRefusal::UnknownProfile;
  const int kind = model.Args[c].ParamKind;
  // Comes before the general kind test, so profile 3 on any kind but 0 gets this answer, even a
  // kind above 2.
  if (profile == 3 && kind != 0) return MotionLawRefusal::AnglesTakeConstant;
  if (kind < 0 || kind > 2) return MotionLawRefusal::KindNotExtendable;
  return MotionLawRefusal::None;
}

// With c = 1 and ArgCount = 3 the result holds 2 alone, since index 3 is not in use yet.
std::vector<int> ArgumentsToOverwrite(const MODEL& model, int c) {
  std::vector<int> used;
  for (int k = c + 1; k <= c + 2 && k < kModelArgCount; ++k)
    if (k < model.ArgCount) used.push_back(k);
  return used;
}

void BuildMotionLaw(SeriesStore& store, MODEL& model, int c, int profile, WriteLog& log) {
  const int n = model.PositionCount;
  double T = 0;
  if (n < 2 || c < 0 || c + 2 >= kModelArgCount || !CycleTime(store, model, T) || !(T >= 1e-14)) return;
  const double dt = T / (n - 1);

  Arg& current = model.Args[c];
  Arg& velocityArg = model.Args[c + 1];
  Arg& accelArg = model.Args[c + 2];
  for (Arg* a : {&current, &velocityArg, &accelArg}) ArgRecOpen(store, *a, SeriesReopen);
  ArgKeySeries x(store, current), v(store, velocityArg), acc(store, accelArg);

  if (model.ArgCount < c + 3) model.ArgCount = c + 3;
  // Kind 1, for example, gives 4 for the velocity and 7 for the acceleration, which is why kinds
  // above 2 are refused beforehand.
  velocityArg.ParamKind = current.ParamKind + 3;
  accelArg.ParamKind = current.ParamKind + 6;
  velocityArg.VectorNo = accelArg.VectorNo = current.VectorNo;

  bool okV = true, okA = true, okX = true;
  // Clears the key flags of an earlier law at the inner positions; an old key left there would
  // bend the new law.
  for (int i = 1; i <= n - 2; ++i) {
    okV = v.Write(i, 0, 0) && okV;
    okA = acc.Write(i, 0, 0) && okA;
  }
  double w = 0, end = 0;
  if (!ValueAt(x, 0, w) || !ValueAt(x, n - 1, end)) {
    log.Failed(x.FileName());
    return;
  }
  // The write stands before the && so that it still runs after an earlier one has failed.
  auto key = [](KeySeries& s, int i, double value, bool& ok) { ok = s.Write(i, 1, value) && ok; };

  switch (profile) {
    case 0: {
      const double speed = (end - w) / T;
      key(v, 0, speed, okV);
      key(v, n - 1, speed, okV);
      key(acc, 0, 0, okA);
      key(acc, n - 1, 0, okA);
      break;
    }
    case 1: {
      double G = end - w;
      int F = 2;
      // Equal end values mean out and back: the stroke is then measured to the middle position,
      // and the cycle has four phases instead of two.
      if (std::fabs(G) < 1e-5) {
        double turn = w;
        if (!ValueAt(x, n / 2, turn)) {
          log.Failed(x.FileName());
          return;
        }
        G = turn - w;
        F = 4;
      }
      // With T = 2 and G = 8 one stroke gives a = 8 and vmax = 8; with T = 4 and G = 2 out and
      // back gives a = 2 and vmax = 2.
      const double a = F * F * G / (T * T);
      const double vmax = a * T / F;
      for (int i = 1; i <= n - 2; ++i) {
        const double t = i * dt;
        double value;
        if (F == 2) {
          value = i < n / 2 ? w + a * t * t / 2 : w + G - a * (T - t) * (T - t) / 2;
        } else {
          // Time counted back from the end of the cycle, so that the return mirrors the way out.
          const double s = (n - 1 - i) * dt;
          if (i < n / 4)
            value = w + a * t * t / 2;
          else if (i < n / 2)
            value = w + G - a * (T / 2 - t) * (T / 2 - t) / 2;
          else if (i < (3 * n) / 4)
            value = w + G - a * (T / 2 - s) * (T / 2 - s) / 2;
          else
            value = w + a * s * s / 2;
        }
        key(x, i, value, okX);
      }
      // D is the number of positions in the outward stroke and h its middle. For n = 13 out and
      // back, D = 7 and h = 3: the velocity peaks at 3 and is zero at 6.
      const int D = F == 2 ? n : n / 2 + 1;
      const int h = (D - 1) / 2;
      key(v, 0, 0, okV);
      key(v, h, vmax, okV);
      key(v, D - 1, 0, okV);
      key(acc, 0, a, okA);
      key(acc, h, a, okA);
      // The acceleration jumps, so it needs keys on two neighbouring positions; a single key would
      // make the fill slope across the phase.
      key(acc, h + 1, -a, okA);
      key(acc, D - 1, -a, okA);
      if (F == 4) {
        // First position of the last phase: 9 for n = 13, where the return velocity reaches -vmax
        // and the acceleration changes sign again.
        const int b = (3 * n - 3) / 4;
        key(v, b, -vmax, okV);
        key(v, n - 1, 0, okV);
        key(acc, b - 1, -a, okA);
        key(acc, b, a, okA);
        key(acc, n - 1, a, okA);
      }
      break;
    }
    default: {  // 2 from rest, 3 to rest
      const bool fromRest = profile == 2;
      const double G = end - w;
      // With T = 2 and G = 8, a = 4 and the speed at the moving end is 8; halfway, the motion from
      // rest has covered 2 and the motion to rest 6.
      const double a = 2 * G / (T * T);
      for (int i = 1; i <= n - 2; ++i) {
        const double t = i * dt;
        key(x, i, fromRest ? w + a * t * t / 2 : w + G - a * (T - t) * (T - t) / 2, okX);
      }
      key(v, 0, fromRest ? 0 : a * T, okV);
      key(v, n - 1, fromRest ? a * T : 0, okV);
      key(acc, 0, fromRest ? a : -a, okA);
      key(acc, n - 1, fromRest ? a : -a, okA);
      break;
    }
  }
  // The following laws are filled between their keys at once, so their files always hold
  // a whole law.
  okX = x.Fill(n) && okX;
  okV = v.Fill(n) && okV;
  okA = acc.Fill(n) && okA;
  log.Check(okX, x);
  log.Check(okV, v);
  log.Check(okA, acc);
  ArgRecOpen(store, velocityArg, SeriesClose);
  ArgRecOpen(store, accelArg, SeriesClose);
}
