#include "engine/reduced_loads.h"

#include <cmath>

#include "engine/energy.h"
#include "engine/engine_state.h"
#include "engine/solve_context.h"
#include "model/clamp_count.h"
#include "model/series.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// 10^-digits: the display threshold of a quantity shown with that many digits.
double Pow10(int digits) { return std::pow(10.0, -static_cast<double>(digits)); }

// The value a curve keeps where its coordinate does not move: 0 below the threshold, else the
// value before grown by a thousandth (so that the curve shows it is held).
double Held(double current, double threshold) { return std::fabs(current) < threshold ? 0.0 : current * 1.001; }

}  // namespace

bool ComputeReducedLoadCurves(Pr_n_i& set, int i, bool passStart, const ED_IZM& units, const Vector* table,
                              const ReducedInertiaStep& step, int& computed, int orientation) {
  if (i == 0 && passStart) computed = 0;
  if (!GraphPositionSelected(set, i)) return false;
  ++computed;
  const double s1 = set.Sum1, s2 = set.Sum2, s3 = set.Sum3;
  const double k = orientation;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    Graf& curve = set.Curves[b];
    curve.CurX = i;
    curve.Operation = 1;
    if (i == 0) curve.CurY = 0;
    const int c = curve.YComponent;
    if (c < 0) continue;
    const int v = curve.YVector;
    double w = 0;
    if (table && IsModelVector(v) && c <= kCurveComponentMax) w = table[v].Rate[c];
    const bool linear = c == 0;
    const double current = curve.CurY;
    double value = current;
    switch (curve.YCode) {
      case ReducedLoad:
      case ReducedLoadSecond: {
        // The second load is the balancing force or moment: what the drive must apply at the
        // coordinate, -(S1 + S3) / w, as the force analysis forms it.
        const double power = curve.YCode == ReducedLoad ? s1 : -(s1 + s3);
        if (std::fabs(w) > 1e-6 * Pow10(units.VelocityDigits))
          value = (linear ? ForceUnitFactor(units) : MomentUnitFactor(units)) * (k * power / w);
        else
          value = Held(current, 1e-6 * Pow10(linear ? units.ForceDigits : units.MomentDigits));
        break;
      }
      case ReducedInertia:
        if (std::fabs(w * w) > 1e-9 * Pow10(2 * units.VelocityDigits))
          value = (linear ? MassUnitFactor(units) : InertiaUnitFactor(units)) * (s2 / (w * w));
        else
          value = Held(current, 1e-9 * Pow10(linear ? units.MassDigits : units.InertiaDigits));
        break;
      case ReducedInertiaDerivative: {
        double derivative = 0;
        if (InertiaDerivativeOverStep(step, b, units, derivative))
          value = (linear ? MassUnitFactor(units) : InertiaUnitFactor(units)) * derivative;
        else
          value = Held(current, 1e-9 * Pow10(linear ? units.MassDigits : units.InertiaDigits));
        break;
      }
      default:
        break;
    }
    // A value that cannot be shown (an overflow of a huge sum over a tiny rate) is held.
    curve.CurY = std::isfinite(value) ? value : current;
    SeriesWidenCurveRange(curve, computed == 1 ? 0 : 1);
    if (b > 0 && set.ScaleMode != 1) ShareCurveBounds(set.Curves[0], curve);
  }
  return true;
}

void AccumulateDynIndicators(SolveContext& ctx, Dinam_2& set, int pass, int i, int n, const ED_IZM& units,
                             const Vector* table) {
  set.Letters[0] = 'N';
  set.Indicators.VectorNo = set.Curves[0].YVector;
  set.Indicators.Component = set.Curves[0].YComponent;
  EnergyStep(ctx, set.Indicators, pass, i, n, units, table);
}

std::string ReducedCurveUnit(const ED_IZM& u, int type, int component, bool names, int language) {
  const bool linear = component == 0;
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  switch (type) {
    case ReducedLoad:
    case ReducedLoadSecond:
      return linear ? (names ? ForceUnitName(u, language) : ForceUnitText(u))
                    : (names ? MomentUnitName(u, language) : MomentUnitText(u));
    case ReducedInertia:
      return linear ? (names ? MassUnitName(u, language) : MassUnitText(u))
                    : (names ? InertiaUnitName(u, language) : InertiaUnitText(u));
    case ReducedInertiaDerivative: {
      ED_IZM base;
      base.LengthUnit = 2;  // metres
      base.AngleUnit = 2;   // radians
      const int baseLanguage = names ? language : 0;
      return trimmed(ReducedCurveUnit(u, ReducedInertia, component, names, language)) + "/" +
             (linear ? LengthUnitName(base, baseLanguage) : AngleUnitName(base, baseLanguage));
    }
    default:
      return {};
  }
}

std::string DynIndicatorsNotComputed(const SolveContext& ctx, const Dinam_2& set, int language, bool latinAngles) {
  // The mean load pass takes a travel this short for none and leaves every indicator at 0.
  constexpr long double kNoTravel = 0.0001L;
  if (ctx.State().Energy.sumAbsStep > kNoTravel) return {};
  const Graf_Dinam_2& rec = set.Indicators;
  static const char* const kParameters[2][3] = {{"r", "α", "β"}, {"r", "a", "b"}};
  const int p = rec.Component >= 0 && rec.Component <= 2 ? rec.Component : 0;
  return LangText(language, ProgramMessage::DynCoordinateStill,
                  {kParameters[latinAngles ? 1 : 0][p], std::to_string(rec.VectorNo)});
}

std::string DynIndicatorsStall(const SolveContext& ctx, int language) {
  const int position = ctx.State().Energy.stallPosition;
  return position < 0 ? std::string()
                      : LangText(language, ProgramMessage::DynMechanismStalls, {std::to_string(position)});
}
