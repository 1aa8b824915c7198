#pragma once
// Closed-form planar linkages for the engine tests: a four-bar and a crank-slider with
// masses, forces and moments. Their kinematics at time t are computed here from geometry
// alone and written into a vector table, with the loads, series files and the linear
// solver that the tests of the reduced loads and of the reactions share.
#include <array>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/dynamics.h"
#include "engine/solve_context.h"
#include "engine/vector_links.h"
#include "model/contour_record.h"
#include "model/cp1251.h"
#include "model/loads.h"
#include "model/model_record.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/units.h"
#include "model/vector_record.h"

namespace fixture {

constexpr double kGravity = 9.81;

struct V2 {
  double x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator-(V2 a) { return {-a.x, -a.y}; }
inline V2 operator*(double k, V2 a) { return {k * a.x, k * a.y}; }
inline double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
inline double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline V2 E(double a) { return {std::cos(a), std::sin(a)}; }
inline V2 N(double a) { return {-std::sin(a), std::cos(a)}; }

// Everything the engine routines take, with the run they compute in (its gravity axis
// is the program's default, -2).
struct Rig {
  std::unique_ptr<SolveContext> ctx = std::make_unique<SolveContext>();
  std::unique_ptr<Dinam> modelLoads = std::make_unique<Dinam>();
  std::vector<Vector> table = std::vector<Vector>(kVectorTableSize);
  std::vector<CONTUR> contours = std::vector<CONTUR>(kModelContourCount);
  std::array<int32_t, kModelContourCount> order{};
  int contourCount = 0;
  ED_IZM units;

  Rig() {
    modelLoads->ForceCount = 0;
    modelLoads->MomentCount = 0;
    modelLoads->ReducedLoads.CurveCount = 0;
  }
  // Adds contour number c with the given vectors and type code to the solving order. Its
  // unknowns are those of the type code's group with the input listed first, as an editor's
  // contour lists them: type 1 the length and angle of the second vector, 2 the lengths of the
  // second and third, 3 the angle of the second and the length of the fourth, 4 the angles of
  // the second and third.
  CONTUR& AddContour(int c, std::vector<int> vectors, int type) {
    CONTUR& k = contours[c];
    k.VectorCount = static_cast<int32_t>(vectors.size());
    for (std::size_t i = 0; i < vectors.size(); ++i) k.Vectors[i] = vectors[i];
    k.TypeCode = type;
    const auto unknown = [&](int slot, std::size_t place, int kind) {
      k.UnknownVector[slot] = place < vectors.size() ? vectors[place] : 0;
      k.UnknownKind[slot] = kind;
    };
    if (type == 1) unknown(0, 1, 0), unknown(1, 1, 1);
    if (type == 2) unknown(0, 1, 0), unknown(1, 2, 0);
    if (type == 3) unknown(0, 1, 1), unknown(1, 3, 0);
    if (type == 4) unknown(0, 1, 1), unknown(1, 2, 1);
    order[contourCount++] = c;
    return k;
  }
  void SetMass(int v, double m, double radius, double angle, double jz) {
    Mass& mp = table[v].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = m;
    mp.Radius[0] = radius;
    mp.Angle1[0] = angle;
    mp.Inertia[2] = jz;
  }
  void SetPlanar(int v, double r, double a, double w, double e, double rd = 0, double rdd = 0) {
    Vector& x = table[v];
    x.Value[0] = r;
    x.Value[1] = a;
    x.Value[2] = 0;
    x.Rate[0] = rd;
    x.Rate[1] = w;
    x.Rate[2] = 0;
    x.Accel[0] = rdd;
    x.Accel[1] = e;
    x.Accel[2] = 0;
  }
};

// The reduced loads of the rig at `position` (spatial: the model type, 0 planar).
inline void Reduce(Rig& rig, int position, int spatial = 0) {
  ComputeReducedLoads(*rig.ctx, *rig.modelLoads, spatial, position, rig.contourCount, rig.order.data(),
                      rig.contours.data(), rig.units, rig.table.data());
}

// A series file of one value per position, in `dir`, bound to the series record and
// written through the rig's run.
inline void WriteSeries(Rig& rig, Arg& series, const std::filesystem::path& dir, const std::string& name,
                        const std::vector<double>& values) {
  SeriesStore& store = rig.ctx->Series();
  const std::string path = (dir / name).string();
  std::filesystem::remove(path);
  SetFixedText(series.FileName, sizeof series.FileName, path);
  ArgRecOpen(store, series, SeriesCreate);
  for (std::size_t i = 0; i < values.size(); ++i) {
    series.Curve.CurDefined = 1;
    series.Curve.CurY = values[i];
    ArgRecWrite(store, series, SeriesOpPut, static_cast<int>(i), static_cast<int>(values.size()));
  }
  ArgRecOpen(store, series, SeriesClose);
}

// Solves A x = b (n x n, row-major) by Gaussian elimination with partial pivoting.
inline std::vector<double> SolveLinear(std::vector<double> a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t piv = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[piv * n + c])) piv = r;
    for (std::size_t k = 0; k < n; ++k) std::swap(a[c * n + k], a[piv * n + k]);
    std::swap(b[c], b[piv]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r * n + c] / a[c * n + c];
      for (std::size_t k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t k = i + 1; k < n; ++k) s -= a[i * n + k] * x[k];
    x[i] = s / a[i * n + i];
  }
  return x;
}

// A square linear system written row by row: each row its terms (column, coefficient) and its
// right-hand side.
struct LinearRows {
  explicit LinearRows(std::size_t n) : size(n), a(n * n, 0.0), b(n, 0.0) {}
  void Row(std::size_t i, std::initializer_list<std::pair<std::size_t, double>> terms, double rhs) {
    for (auto [k, cf] : terms) a[i * size + k] += cf;
    b[i] = rhs;
  }
  std::vector<double> Solve() const { return SolveLinear(a, b); }
  std::size_t size;
  std::vector<double> a, b;
};

// Motion of a rigid-body point.
struct Motion {
  V2 p, v, a;
};
// Point at radius r, angle offset d on a link through `base` turning at (th, w, e).
inline Motion OnLink(const Motion& base, double r, double th, double d, double w, double e) {
  return {base.p + r * E(th + d), base.v + (r * w) * N(th + d), base.a + r * (e * N(th + d) - (w * w) * E(th + d))};
}

// Crank angle law: a mean rate with a wobble of three periods a second, always forward; a
// wobble of 0 turns the crank uniformly.
struct CrankLaw {
  double rate = 2.0, wobble = 0.4;
  double Phi(double t) const { return 0.3 + rate * t + wobble * std::sin(3 * t); }
  double W(double t) const { return rate + 3 * wobble * std::cos(3 * t); }
  double Eps(double t) const { return -9 * wobble * std::sin(3 * t); }
};

struct LinkMass {
  double m, radius, offset, j;
};

// Twice the kinetic energy of the three moving links of a linkage whose link i has the mass
// mass[i], the rotation rate w[i] and its centre at Centre(i).
template <class Linkage>
double TwiceKineticOf(const Linkage& l) {
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    const Motion c = l.Centre(i);
    s += l.mass[i].m * Dot(c.v, c.v) + l.mass[i].j * l.w[i] * l.w[i];
  }
  return s;
}

// A dyad from a point moving as `in` to a fixed pivot: its first link (length b) from the
// point to the joint B, its second (length c) from B to the pivot, B on the left of the way
// from the point to the pivot. Angles of both links with their rates and accelerations.
struct DyadMotion {
  double th[2], w[2], e[2];
  V2 B;
};
inline DyadMotion SolveDyad(const Motion& in, V2 pivot, double b, double c) {
  DyadMotion d;
  const V2 D = pivot - in.p;
  const double L = std::sqrt(Dot(D, D));
  const double along = (b * b - c * c + L * L) / (2 * L);
  const double h = std::sqrt(b * b - along * along);
  const V2 u = (1 / L) * D;
  d.B = in.p + along * u + h * V2{-u.y, u.x};
  d.th[0] = std::atan2(d.B.y - in.p.y, d.B.x - in.p.x);
  d.th[1] = std::atan2(pivot.y - d.B.y, pivot.x - d.B.x);
  // b w1 n1 + c w2 n2 = -v_in, and the same for the accelerations.
  const V2 n1 = N(d.th[0]), n2 = N(d.th[1]);
  auto solve = [&](V2 rhs, double& x1, double& x2) {
    const double det = Cross(b * n1, c * n2);
    x1 = Cross(rhs, c * n2) / det;
    x2 = Cross(b * n1, rhs) / det;
  };
  solve(-in.v, d.w[0], d.w[1]);
  const V2 known = in.a - (b * d.w[0] * d.w[0]) * E(d.th[0]) - (c * d.w[1] * d.w[1]) * E(d.th[1]);
  solve(-known, d.e[0], d.e[1]);
  return d;
}

// Four-bar O_A - A - B - O_B: crank 1 (O_A->A), coupler 2 (A->B), rocker 3 (B->O_B), frame 4
// (O_B->O_A). Angles of every link with their rates and accelerations from geometry.
struct FourBar {
  double a = 0.1, b = 0.35, c = 0.3, d = 0.3;  // O_B = (d, 0); d = 0 joins O_B to O_A
  CrankLaw law;
  LinkMass mass[3] = {{2.0, 0.05, 0.1, 0.002}, {3.0, 0.15, -0.2, 0.03}, {2.5, 0.12, 0.15, 0.02}};

  double th[4], w[4], e[4];
  V2 A, B, OB;

  void At(double t) { AtCrank(law.Phi(t), law.W(t), law.Eps(t)); }
  // The linkage with its crank at the angle phi, turning at the rate w0 with the acceleration e0.
  void AtCrank(double phi, double w0, double e0) {
    th[0] = phi;
    w[0] = w0;
    e[0] = e0;
    OB = {d, 0};
    const Motion a0 = OnLink(Motion{}, a, th[0], 0, w[0], e[0]);
    A = a0.p;
    const DyadMotion dyad = SolveDyad(a0, OB, b, c);
    B = dyad.B;
    for (int i = 0; i < 2; ++i) {
      th[i + 1] = dyad.th[i];
      w[i + 1] = dyad.w[i];
      e[i + 1] = dyad.e[i];
    }
    th[3] = kPi;
    w[3] = e[3] = 0;
  }
  void Write(Rig& rig) const {
    const double len[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) rig.SetPlanar(i + 1, len[i], th[i], w[i], e[i]);
    for (int i = 0; i < 3; ++i) rig.SetMass(i + 1, mass[i].m, mass[i].radius, mass[i].offset, mass[i].j);
  }
  // Start motion of each moving link and its centre of mass.
  Motion StartOf(int link) const {
    Motion o{};
    if (link == 0) return o;
    const Motion a0 = OnLink(o, a, th[0], 0, w[0], e[0]);
    if (link == 1) return a0;
    return OnLink(a0, b, th[1], 0, w[1], e[1]);
  }
  Motion Centre(int link) const {
    return OnLink(StartOf(link), mass[link].radius, th[link], mass[link].offset, w[link], e[link]);
  }
  // Twice the kinetic energy and the potential energy of the three links.
  double TwiceKinetic() const { return TwiceKineticOf(*this); }
  double Potential() const {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += mass[i].m * kGravity * Centre(i).p.y;
    return s;
  }
};

// Crank-slider: crank 1 (O->A), rod 2 (A->B), slider 3 (B down to the guide, length e),
// guide 4 (back to O along -X, its length the unknown slider travel).
struct CrankSlider {
  double a = 0.08, b = 0.3, off = 0.02;
  CrankLaw law;
  LinkMass mass[3] = {{1.5, 0.03, 0.0, 0.001}, {2.0, 0.1, 0.05, 0.02}, {4.0, 0.0, 0.0, 0.0}};

  double th[4], w[4], e[4];
  double x, xd, xdd;  // slider position along X and its rates

  void At(double t) {
    th[0] = law.Phi(t);
    w[0] = law.W(t);
    e[0] = law.Eps(t);
    const double s2 = (off - a * std::sin(th[0])) / b;
    th[1] = std::asin(s2);
    const double c2 = std::cos(th[1]);
    w[1] = -a * w[0] * std::cos(th[0]) / (b * c2);
    e[1] = (-a * (e[0] * std::cos(th[0]) - w[0] * w[0] * std::sin(th[0])) + b * w[1] * w[1] * s2) / (b * c2);
    x = a * std::cos(th[0]) + b * c2;
    xd = -a * w[0] * std::sin(th[0]) - b * w[1] * s2;
    xdd = -a * (e[0] * std::sin(th[0]) + w[0] * w[0] * std::cos(th[0])) - b * (e[1] * s2 + w[1] * w[1] * c2);
    th[2] = -kHalfPi;
    w[2] = e[2] = 0;
    th[3] = kPi;
    w[3] = e[3] = 0;
  }
  void Write(Rig& rig) const {
    rig.SetPlanar(1, a, th[0], w[0], e[0]);
    rig.SetPlanar(2, b, th[1], w[1], e[1]);
    rig.SetPlanar(3, off, th[2], 0, 0);
    rig.SetPlanar(4, x, th[3], 0, 0, xd, xdd);
    for (int i = 0; i < 3; ++i) rig.SetMass(i + 1, mass[i].m, mass[i].radius, mass[i].offset, mass[i].j);
  }
  Motion CrankEnd() const { return OnLink(Motion{}, a, th[0], 0, w[0], e[0]); }
  Motion Centre(int link) const {
    if (link == 0) return OnLink(Motion{}, mass[0].radius, th[0], mass[0].offset, w[0], e[0]);
    if (link == 1) return OnLink(CrankEnd(), mass[1].radius, th[1], mass[1].offset, w[1], e[1]);
    // The slider translates with the pin: the point sits on the slider's vertical member.
    const Motion pin = OnLink(CrankEnd(), b, th[1], 0, w[1], e[1]);
    return {pin.p + mass[2].radius * E(th[2] + mass[2].offset), pin.v, pin.a};
  }
  double TwiceKinetic() const { return TwiceKineticOf(*this); }
};

// Force on the coupler at a point off its line, a force across the rocker directed by the
// rocker itself, and a resisting moment on the rocker; values per position from series files.
struct FourBarLoads {
  double F0(int pos) const { return 40.0 + 2.0 * pos; }
  double F1(int pos) const { return -25.0 + pos; }
  double M0(int pos) const { return -12.0 + 0.5 * pos; }

  void Install(Rig& rig, const std::filesystem::path& dir, int positions) const {
    Dinam& d = *rig.modelLoads;
    d.ForceCount = 2;
    d.MomentCount = 1;
    std::vector<double> f0, f1, m0;
    for (int i = 0; i < positions; ++i) {
      f0.push_back(F0(i));
      f1.push_back(F1(i));
      m0.push_back(M0(i));
    }
    WriteSeries(rig, d.Forces[0], dir, "f0", f0);
    d.Forces[0].ApplVector = 2;
    d.Forces[0].DirVector = 0;
    d.Forces[0].AngleA = -1.0;
    d.Forces[0].PointR = 0.2;
    d.Forces[0].PointA = 0.3;
    WriteSeries(rig, d.Forces[1], dir, "f1", f1);
    d.Forces[1].ApplVector = 3;
    d.Forces[1].DirVector = 3;
    d.Forces[1].AngleA = kHalfPi;
    d.Forces[1].PointR = 0.25;
    d.Forces[1].PointA = 0;
    WriteSeries(rig, d.Moments[0], dir, "m0", m0);
    d.Moments[0].ApplVector = 3;
  }
  // Power of the applied forces and moments, from the closed-form motion.
  double Power(const FourBar& fb, int pos) const {
    const Motion p0 = OnLink(fb.StartOf(1), 0.2, fb.th[1], 0.3, fb.w[1], fb.e[1]);
    const Motion p1 = OnLink(fb.StartOf(2), 0.25, fb.th[2], 0, fb.w[2], fb.e[2]);
    return Dot(F0(pos) * E(-1.0), p0.v) + Dot(F1(pos) * E(fb.th[2] + kHalfPi), p1.v) + M0(pos) * fb.w[2];
  }
};

// Six-bar: the four-bar and a second dyad driven from its crank (host 1, from O_A) or from
// its rocker (host 3, from O_B). Vector 5 is fixed on the host, its alpha the host's plus a
// constant; coupler 6 (C->D), rocker 7 (D->O_7) and frame 8 (O_7 back to the host's pivot)
// close the second contour, which starts at that pivot. With `sameCrank` the second dyad
// hangs on the crank's own end A, and the second contour takes the crank (vector 1) itself.
struct SixBar {
  FourBar fb;
  int host = 1;
  bool sameCrank = false;
  double a5 = 0.12, offset = 2.2, b2 = 0.4, c2 = 0.32;
  V2 toO7{-0.3, 0.25};  // O_7 from the host's pivot
  LinkMass mass5{0.8, 0.06, 0.2, 0.004};
  LinkMass mass[2] = {{1.5, 0.2, 0.1, 0.02}, {1.2, 0.16, -0.1, 0.01}};

  double th5, w5, e5;
  DyadMotion dyad;

  explicit SixBar(int hostVector, bool onTheCrank = false) : host(hostVector), sameCrank(onTheCrank) {
    if (sameCrank) a5 = fb.a, offset = 0;
  }

  V2 Pivot() const { return host == 1 ? V2{0, 0} : V2{fb.d, 0}; }
  V2 O7() const { return Pivot() + toO7; }
  void At(double t) {
    fb.At(t);
    const int k = host - 1;
    th5 = fb.th[k] + offset;
    w5 = fb.w[k];
    e5 = fb.e[k];
    dyad = SolveDyad(C(), O7(), b2, c2);
  }
  Motion C() const { return OnLink(Motion{Pivot(), {}, {}}, a5, th5, 0, w5, e5); }
  Motion D() const { return OnLink(C(), b2, dyad.th[0], 0, dyad.w[0], dyad.e[0]); }
  Motion Centre5() const { return OnLink(Motion{Pivot(), {}, {}}, mass5.radius, th5, mass5.offset, w5, e5); }
  // Centre of the second dyad's coupler (0) or rocker (1).
  Motion Centre(int link) const {
    return OnLink(link == 0 ? C() : D(), mass[link].radius, dyad.th[link], mass[link].offset, dyad.w[link],
                  dyad.e[link]);
  }
  void AddContours(Rig& rig) const {
    rig.AddContour(1, {1, 2, 3, 4}, 4);
    CONTUR& second = rig.AddContour(2, {sameCrank ? 1 : 5, 6, 7, 8}, 4);
    second.Start[0] = Pivot().x;
    second.Start[1] = Pivot().y;
  }
  void Write(Rig& rig) const {
    fb.Write(rig);
    rig.SetPlanar(5, a5, th5, w5, e5);
    for (int i = 0; i < 2; ++i) rig.SetPlanar(6 + i, i == 0 ? b2 : c2, dyad.th[i], dyad.w[i], dyad.e[i]);
    const V2 back = Pivot() - O7();
    rig.SetPlanar(8, std::hypot(back.x, back.y), std::atan2(back.y, back.x), 0, 0);
    rig.SetMass(5, mass5.m, mass5.radius, mass5.offset, mass5.j);
    for (int i = 0; i < 2; ++i) rig.SetMass(6 + i, mass[i].m, mass[i].radius, mass[i].offset, mass[i].j);
    Vector& v5 = rig.table[5];
    v5.LinkSource[1] = host;
    v5.LinkSourceParam[1] = 1;
    v5.LinkType[1] = LinkPlus;
    v5.LinkCoef[1] = offset;
  }
};

}  // namespace fixture
