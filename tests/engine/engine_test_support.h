#pragma once
// Mechanisms built in memory for the solver tests: a model record, its vector table, the
// run's context and per-position series held in memory (keyed by the series' file name) in
// place of files; the small vector and angle helpers the tests share, and where the example
// models lie.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_record.h"
#include "model/pi.h"
#include "model/vector_record.h"

namespace enginetest {

// The cycle of the closed-form mechanism tests: one crank turn of half a second in 36 steps.
constexpr int kPositions = 37;
constexpr double kPeriod = 0.5;              // s per crank turn
constexpr double kOmega = kTwoPi / kPeriod;  // rad/s

inline std::map<std::string, std::vector<double>>& SeriesValues() {
  static std::map<std::string, std::vector<double>> values;
  return values;
}

// Reads a position of an in-memory series the way the series files are read: the current
// point moves to the previous one, a missing record leaves the current point as it is.
inline bool ReadMemorySeries(Arg& series, int pos) {
  series.Curve.PrevY = series.Curve.CurY;
  series.Curve.PrevDefined = series.Curve.CurDefined;
  auto it = SeriesValues().find(series.FileName);
  if (it == SeriesValues().end() || pos < 0 || pos >= int(it->second.size())) return false;
  series.Curve.CurY = it->second[pos];
  series.Curve.CurDefined = 1;
  return true;
}

// Makes a run read its series from memory; there is nothing to fill before a cycle.
inline void UseMemorySeries(SolveContext& ctx) {
  ctx.ReadSeries = &ReadMemorySeries;
  ctx.FillSeries = [](MODEL&, std::vector<std::string>&) { return true; };
}

// Empty in-memory series for the life of the object.
struct MemorySeriesScope {
  MemorySeriesScope() { SeriesValues().clear(); }
  ~MemorySeriesScope() { SeriesValues().clear(); }
};

// A model with a vector table, a run reading the in-memory series, and series values of n
// positions.
struct Mechanism {
  std::unique_ptr<MODEL> model = std::make_unique<MODEL>();
  std::vector<Vector> table = std::vector<Vector>(kVectorTableSize);
  std::unique_ptr<SolveContext> ctx = std::make_unique<SolveContext>();
  int positions = 0;

  explicit Mechanism(int n, double period) : positions(n) {
    UseMemorySeries(*ctx);
    MODEL& m = *model;
    m.PositionCount = n;
    m.CurrentPosition = 0;
    m.ArgCount = 0;
    m.ContourCount = 0;
    m.Tip_Mod = 0;
    m.DerivMethod = 1;
    std::strcpy(m.TimeArg.FileName, "time");
    std::vector<double> t(n);
    for (int k = 0; k < n; ++k) t[k] = period * k / (n - 1);
    SeriesValues()["time"] = t;
  }

  double Time(int k) const { return SeriesValues()["time"][k]; }

  void SetVector(int v, double r, double alpha) {
    table[v].Value[0] = r;
    table[v].Value[1] = alpha;
    table[v].Value[2] = 0.0;
    for (int k = 0; k < 3; ++k) table[v].Rate[k] = table[v].Accel[k] = 0.0;
  }

  // Adds an argument of `kind` on vector v with the values f(t_k).
  void AddArg(int v, int kind, const std::function<double(double)>& f) {
    MODEL& m = *model;
    const int i = m.ArgCount++;
    Arg& a = m.Args[i];
    a.VectorNo = v;
    a.ParamKind = kind;
    const std::string name = "arg" + std::to_string(i);
    std::strcpy(a.FileName, name.c_str());
    std::vector<double> values(positions);
    for (int k = 0; k < positions; ++k) values[k] = f(Time(k));
    SeriesValues()[name] = values;
  }

  // Adds contour c with its vectors and unknown slots (kind 3 = empty) and type code.
  CONTUR& AddContour(int c, std::vector<int> vectors, int u0, int k0, int u1, int k1, int code, int variant = 1) {
    MODEL& m = *model;
    CONTUR& C = m.Contours[c];
    C.VectorCount = int(vectors.size());
    for (size_t i = 0; i < vectors.size(); ++i) C.Vectors[i] = vectors[i];
    C.UnknownVector[0] = u0;
    C.UnknownKind[0] = k0;
    C.UnknownVector[1] = u1;
    C.UnknownKind[1] = k1;
    C.UnknownVector[2] = 0;
    C.UnknownKind[2] = 3;
    C.TypeCode = code;
    C.VariantCode = variant;
    m.ContourOrder[m.ContourCount++] = c;
    return C;
  }

  // Adds contour c of three unknown angles (a1 swept, a2, a3: code 5) and the next contour
  // record it is coupled to, which holds `next` with the unknown vectors `follower` (its
  // angle follows a2 or a3 through a link) and `closing` (its length given, its angle
  // closing that contour). The next record is not in the solving order.
  CONTUR& AddAngleSweep(int c, std::vector<int> vectors, int a1, int a2, int a3, std::vector<int> next, int follower,
                        int closing, int variant = 1) {
    CONTUR& C = AddContour(c, vectors, a1, 1, a2, 1, 5, variant);
    C.UnknownVector[2] = a3;
    C.UnknownKind[2] = 1;
    CONTUR& N = model->Contours[c + 1];
    N.VectorCount = int(next.size());
    for (size_t i = 0; i < next.size(); ++i) N.Vectors[i] = next[i];
    N.UnknownVector[0] = closing, N.UnknownVector[1] = follower, N.UnknownVector[2] = closing;
    N.UnknownKind[0] = 0, N.UnknownKind[1] = 1, N.UnknownKind[2] = 3;
    return C;
  }

  // Solves position k; false when the position was not computed.
  bool Solve(int k) {
    model->CurrentPosition = k;
    return SolvePosition(*ctx, *model, table.data());
  }

  const Vector& operator[](int v) const { return table[v]; }
};

// The four-bar of the cycle tests: crank a (vector 1) driven from theta0 at the constant
// rate 2 pi / period, coupler b (2), rocker vector c from B to O4 (3) and ground d from O4
// back to O (4), over `positions` positions of one period.
struct FourBarSample {
  double a = 1.0, b = 3.5, c = 3.0, d = 4.0, theta0 = 0.3;
  int positions;
  double period, omega;

  FourBarSample(int n, double cyclePeriod) : positions(n), period(cyclePeriod), omega(kTwoPi / cyclePeriod) {}

  double Theta(double t) const { return theta0 + omega * t; }

  // The mechanism in assembly variant `variant`, with exact rates (deriv 1) or finite
  // differences (deriv 0).
  Mechanism Build(int variant, int deriv) const {
    Mechanism m(positions, period);
    m.model->DerivMethod = deriv;
    m.SetVector(1, a, theta0);
    m.SetVector(2, b, 1.0);
    m.SetVector(3, c, -1.5);
    m.SetVector(4, d, kPi);
    const double w = omega;
    m.AddArg(1, 1, [this](double t) { return Theta(t); });
    m.AddArg(1, 4, [w](double) { return w; });
    m.AddArg(1, 7, [](double) { return 0.0; });
    m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, variant);
    return m;
  }
};

// A point at (radius, angle) from the start of a vector of length `length` along it, seen
// from its end along the vector turned round: the radius and angle there.
inline std::pair<double, double> SeenFromTheEnd(double length, double radius, double angle) {
  const double x = length - radius * std::cos(angle), y = -radius * std::sin(angle);
  return {std::hypot(x, y), std::atan2(y, x)};
}

// Difference of two angles reduced to (-pi, pi].
inline double AngleDiff(double a, double b) { return std::remainder(a - b, kTwoPi); }

// Sets the length and the angles of a vector (its rates stay).
inline void Set(Vector& v, double r, double a, double b = 0) {
  v.Value[0] = r;
  v.Value[1] = a;
  v.Value[2] = b;
}

// Links parameter k of `target` to parameter q of vector `source` by link `type` with the
// coefficient c.
inline void Link(Vector& target, int k, int source, int q, int type, double c) {
  target.LinkSource[k] = source;
  target.LinkSourceParam[k] = q;
  target.LinkType[k] = type;
  target.LinkCoef[k] = c;
}
inline void Link(Mechanism& m, int v, int k, int source, int q, int type, double c) {
  Link(m.table[v], k, source, q, type, c);
}

// The folder of the example model `name` in the sources.
inline std::filesystem::path ExampleFolder(const std::string& name) {
  return std::filesystem::path(VELT_SOURCE_DIR) / "examples" / name;
}

}  // namespace enginetest
