// Centres of mass of the links: their motion over a four-bar cycle against the closed form,
// the total mass and the common centre, relatively started contours, and the report table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/mass_centre.h"
#include "engine_test_support.h"
#include "model/cp1251.h"
#include "model/pi.h"
#include "model/units.h"

using enginetest::kOmega;
using enginetest::kPeriod;
using enginetest::kPositions;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;

namespace {

void SetMass(Vector& v, int centres, double m0, double rho0, double a0, double m1 = 0, double rho1 = 0, double a1 = 0) {
  v.MassProps.CentreCount = centres;
  v.MassProps.Masses[0] = m0;
  v.MassProps.Radius[0] = rho0;
  v.MassProps.Angle1[0] = a0;
  v.MassProps.Angle2[0] = 0;
  v.MassProps.Masses[1] = m1;
  v.MassProps.Radius[1] = rho1;
  v.MassProps.Angle1[1] = a1;
  v.MassProps.Angle2[1] = 0;
}

void Call(SolveContext& ctx, Dinam& modelLoads, const MODEL& m, Vector* table, int pos, int noReport = 1) {
  ComputeMassCentreKinematics(ctx, modelLoads, noReport, m.Tip_Mod, pos, m.ContourCount, m.ContourOrder, 0, nullptr,
                              m.Contours, m.Units, table);
}

TEST(MassCentres, FourBarCentresFollowTheClosedFormOverTheCycle) {
  MemorySeriesScope scope;
  const double a = 1.0, b = 3.5, c = 3.0, d = 4.0, th0 = 0.3;
  Mechanism m(kPositions, kPeriod);
  m.model->DerivMethod = 1;
  m.SetVector(1, a, th0);
  m.SetVector(2, b, 1.0);
  m.SetVector(3, c, -1.5);
  m.SetVector(4, d, kPi);
  m.AddArg(1, 1, [&](double t) { return th0 + kOmega * t; });
  m.AddArg(1, 4, [](double) { return kOmega; });
  m.AddArg(1, 7, [](double) { return 0.0; });
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, 1);
  const double m1 = 1.0, rho1 = 0.5, m2 = 2.0, rho2 = 1.5, off2 = 0.2;
  SetMass(m.table[1], 1, m1, rho1, 0.0);
  SetMass(m.table[2], 1, m2, rho2, off2);
  auto modelLoads = std::make_unique<Dinam>();
  for (int k = 0; k < kPositions; ++k) {
    m.Solve(k);
    Call(*m.ctx, *modelLoads, *m.model, m.table.data(), k);
    const double th = th0 + kOmega * m.Time(k);
    // Coupler angle and its rates from the solved joint B (the closed-form loop rates).
    const double ax = a * std::cos(th), ay = a * std::sin(th);
    const double t2 = m[2].Value[1], t3 = m[3].Value[1];
    const double w2 = -a * kOmega * std::sin(t3 - th) / (b * std::sin(t3 - t2));
    const double w3 = -a * kOmega * std::sin(t2 - th) / (c * std::sin(t2 - t3));
    const double e2 = (a * kOmega * kOmega * std::cos(th - t3) + b * w2 * w2 * std::cos(t2 - t3) + c * w3 * w3) /
                      (b * std::sin(t3 - t2));
    // Centre 2 at A + rho2 e(t2 + off2), turning with the coupler about A.
    const double rx = rho2 * std::cos(t2 + off2), ry = rho2 * std::sin(t2 + off2);
    const double vx = -a * kOmega * std::sin(th) - w2 * ry, vy = a * kOmega * std::cos(th) + w2 * rx;
    const double wx = -a * kOmega * kOmega * std::cos(th) - e2 * ry - w2 * w2 * rx;
    const double wy = -a * kOmega * kOmega * std::sin(th) + e2 * rx - w2 * w2 * ry;
    const double tol = 1e-9 * kOmega * kOmega;
    EXPECT_NEAR(m.ctx->State().MassCentreVelocity[2][0], vx, 1e-9 * kOmega) << k;
    EXPECT_NEAR(m.ctx->State().MassCentreVelocity[2][1], vy, 1e-9 * kOmega) << k;
    EXPECT_NEAR(m.ctx->State().MassCentreAcceleration[2][0], wx, tol) << k;
    EXPECT_NEAR(m.ctx->State().MassCentreAcceleration[2][1], wy, tol) << k;
    // Crank centre: rho1 e(th), a circle at constant speed.
    EXPECT_NEAR(m.ctx->State().MassCentreVelocity[1][0], -rho1 * kOmega * std::sin(th), 1e-9 * kOmega) << k;
    EXPECT_NEAR(m.ctx->State().MassCentreAcceleration[1][1], -rho1 * kOmega * kOmega * std::sin(th), tol) << k;
    // Total mass and the common centre.
    EXPECT_DOUBLE_EQ(+modelLoads->TotalMass, m1 + m2);
    const double cx = (m1 * rho1 * std::cos(th) + m2 * (ax + rx)) / (m1 + m2);
    const double cy = (m1 * rho1 * std::sin(th) + m2 * (ay + ry)) / (m1 + m2);
    EXPECT_NEAR(modelLoads->MassCentre[0], cx, 1e-9) << k;
    EXPECT_NEAR(modelLoads->MassCentre[1], cy, 1e-9) << k;
    // The crank end keeps its distance a and turns with the crank.
    EXPECT_NEAR(m.ctx->State().VectorEndRates[1][0], 0.0, 1e-9 * kOmega) << k;
    EXPECT_NEAR(m.ctx->State().VectorEndRates[1][1], kOmega, 1e-9 * kOmega) << k;
    EXPECT_NEAR(m.ctx->State().VectorEndAccelerations[1][1], 0.0, tol) << k;
    // The coupler end B: the rate of its distance from O is (B . V_B) / |B|.
    const double bx = ax + b * std::cos(t2), by = ay + b * std::sin(t2);
    const double vbx = -a * kOmega * std::sin(th) - w2 * b * std::sin(t2);
    const double vby = a * kOmega * std::cos(th) + w2 * b * std::cos(t2);
    EXPECT_NEAR(m.ctx->State().VectorEndRates[2][0], (bx * vbx + by * vby) / std::hypot(bx, by), 1e-9 * kOmega) << k;
    EXPECT_NEAR(m.ctx->State().VectorEndRates[2][1], (bx * vby - by * vbx) / (bx * bx + by * by), 1e-9 * kOmega) << k;
  }
}

// A model record and table with vectors set by hand (no solving).
struct Hand {
  std::unique_ptr<SolveContext> ctx = std::make_unique<SolveContext>();
  std::unique_ptr<MODEL> model = std::make_unique<MODEL>();
  std::vector<Vector> table = std::vector<Vector>(kVectorTableSize);
  std::unique_ptr<Dinam> modelLoads = std::make_unique<Dinam>();
  Hand(int spatial = 0) {
    model->Units = ED_IZM();  // millimetres, degrees
    model->ContourCount = 0;
    model->Tip_Mod = spatial;
  }
  void Set(int v, double r, double alpha, double aRate = 0, double aAcc = 0) {
    table[v].Value[0] = r;
    table[v].Value[1] = alpha;
    table[v].Value[2] = 0;
    for (int i = 0; i < 3; ++i) table[v].Rate[i] = table[v].Accel[i] = 0;
    table[v].Rate[1] = aRate;
    table[v].Accel[1] = aAcc;
  }
  CONTUR& Contour(int c, std::vector<int> vs) {
    CONTUR& C = model->Contours[c];
    C.VectorCount = int(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) C.Vectors[i] = vs[i];
    C.StartMode = 0;
    C.Start[0] = C.Start[1] = C.Start[2] = 0;
    model->ContourOrder[model->ContourCount++] = c;
    return C;
  }
};

// Captures what the report writer appends to the run's report file, as UTF-8.
struct ReportCapture {
  explicit ReportCapture(SolveContext& ctx) : ctx_(ctx) { ctx_.ReportFile = std::tmpfile(); }
  ~ReportCapture() {
    if (ctx_.ReportFile) std::fclose(ctx_.ReportFile);
    ctx_.ReportFile = nullptr;
  }
  std::string Bytes() {
    std::FILE* f = ctx_.ReportFile;
    std::fflush(f);
    std::rewind(f);
    std::string s;
    int ch;
    while ((ch = std::fgetc(f)) != EOF) s += char(ch);
    return s;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    std::string text = Cp1251ToUtf8(Bytes()), line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }

 private:
  SolveContext& ctx_;
};

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> t;
  std::string w;
  while (in >> w) t.push_back(w);
  return t;
}

TEST(MassCentres, VectorInTwoContoursCountsOnceButGetsARowForEach) {
  Hand h;
  h.Set(1, 1.0, 0.0);
  h.Set(2, 2.0, kHalfPi);
  h.Set(3, 1.0, kPi);
  SetMass(h.table[1], 1, 1.0, 0.5, 0.0);
  SetMass(h.table[2], 1, 3.0, 1.0, 0.0);
  h.Contour(1, {1, 2});
  h.Contour(2, {2, 3});  // vector 2 again, from the origin this time
  ReportCapture report(*h.ctx);
  Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0, 0);
  EXPECT_DOUBLE_EQ(+h.modelLoads->TotalMass, 4.0);
  // The first place of vector 2 counts: its centre at (1, 1).
  EXPECT_NEAR(h.modelLoads->MassCentre[0], (1.0 * 0.5 + 3.0 * 1.0) / 4, 1e-15);
  EXPECT_NEAR(h.modelLoads->MassCentre[1], (3.0 * 1.0) / 4, 1e-15);
  int rowsOf2 = 0, rows = 0;
  for (const std::string& line : report.Lines()) {
    const auto t = Tokens(line);
    if (t.size() < 2 || t[0] != "|" || line.find("Npol") != std::string::npos) continue;
    ++rows;
    // The first row carries the position number, the others start with the vector.
    if ((rows == 1 && t[2] == "2") || (rows > 1 && t[1] == "2")) ++rowsOf2;
  }
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(rowsOf2, 2);
}

// The result arrays hold the vectors of the contours walked by the last computation and
// zero for every other vector, whichever computation (centres of mass or reduced loads)
// filled them before.
TEST(MassCentres, ResultArraysHoldOnlyTheVectorsOfTheLastComputation) {
  Hand h;
  h.Set(1, 1.0, 0.3, 2.0, 0.5);
  h.Set(2, 2.0, 1.2, -1.0, 0.1);
  h.Set(3, 1.5, 2.0, 0.7, -0.3);
  h.Set(4, 0.8, -0.6, 1.1, 0.2);
  for (int v = 1; v <= 4; ++v) SetMass(h.table[v], 1, 1.0 + v, 0.4, 0.1);
  h.Contour(1, {1, 2});
  h.Contour(2, {3, 4});
  const EngineState& st = h.ctx->State();
  auto rowIsZero = [&st](int v) {
    for (int i = 0; i < 3; ++i)
      if (st.VectorEndRates[v][i] != 0 || st.VectorEndAccelerations[v][i] != 0 || st.MassCentreVelocity[v][i] != 0 ||
          st.MassCentreAcceleration[v][i] != 0)
        return false;
    return true;
  };
  auto reducedLoads = [&h] {
    const MODEL& m = *h.model;
    ComputeReducedLoads(*h.ctx, *h.modelLoads, m.Tip_Mod, 0, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        h.table.data());
  };
  for (bool loadsFirst : {false, true}) {
    h.model->ContourCount = 2;
    if (loadsFirst)
      reducedLoads();
    else
      Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0);
    for (int v = 1; v <= 4; ++v) ASSERT_FALSE(rowIsZero(v)) << v;
    h.model->ContourCount = 1;  // contour 2 is walked no more
    if (loadsFirst)
      Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0);
    else
      reducedLoads();
    EXPECT_FALSE(rowIsZero(1));
    EXPECT_FALSE(rowIsZero(2));
    EXPECT_TRUE(rowIsZero(3)) << "loads first: " << loadsFirst;
    EXPECT_TRUE(rowIsZero(4)) << "loads first: " << loadsFirst;
  }
}

TEST(MassCentres, TwoCentresGiveTwoRowsAndTheSecondWinsTheArrays) {
  Hand h;
  h.Set(1, 1.0, 0.0, 2.0);
  SetMass(h.table[1], 2, 1.0, 0.25, 0.0, 1.0, 0.75, 0.0);
  h.Contour(1, {1});
  ReportCapture report(*h.ctx);
  Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0, 0);
  EXPECT_NEAR(h.ctx->State().MassCentreVelocity[1][1], 2.0 * 0.75, 1e-15);
  EXPECT_NEAR(h.ctx->State().MassCentreAcceleration[1][0], -4.0 * 0.75, 1e-15);
  EXPECT_NEAR(h.modelLoads->MassCentre[0], 0.5, 1e-15);
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : report.Lines()) {
    const auto t = Tokens(line);
    if (t.size() > 3 && t[0] == "|" && line.find("Npol") == std::string::npos) rows.push_back(t);
  }
  ASSERT_EQ(rows.size(), 2u);
  // "| 0   1    1  x y ..." then "|        2  x y ...": position, vector, centre; centre only.
  EXPECT_EQ(rows[0][1], "0");
  EXPECT_EQ(rows[0][2], "1");
  EXPECT_EQ(rows[0][3], "1");
  EXPECT_EQ(rows[0][4], "250.000");  // 0.25 m in millimetres with 3 decimals
  EXPECT_EQ(rows[1][1], "2");
  EXPECT_EQ(rows[1][2], "750.000");
}

TEST(MassCentres, ReportFrameAndColumnsFollowTheModelType) {
  for (int spatial : {0, 1}) {
    Hand h(spatial);
    h.Set(1, 1.0, 0.0, 1.0);
    SetMass(h.table[1], 1, 1.0, 0.5, 0.0);
    h.Contour(1, {1});
    ReportCapture report(*h.ctx);
    Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0, 0);
    const std::string bytes = report.Bytes();
    EXPECT_EQ(bytes.substr(0, 2), "\r\n");                   // CR LF line breaks
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x97u);  // the dash in the code page
    const auto lines = report.Lines();
    ASSERT_GE(lines.size(), 6u);
    const int groups = 2 * spatial + 6;
    const std::string dash = "—";
    std::string top;
    for (int i = 0; i < 18 + 13 * groups; ++i) top += dash;
    EXPECT_EQ(lines[1], top + "¬");
    EXPECT_EQ(lines[2].rfind("|Npol вект. ц.м.     X, мм       Y, мм     ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].back(), '|');
    std::string mid = "+";
    for (int i = 0; i < 17 + 13 * groups; ++i) mid += dash;
    EXPECT_EQ(lines[3], mid + "+");
    const auto row = Tokens(lines[4]);
    // "|", position, vector, centre, the values, "|".
    EXPECT_EQ(int(row.size()) - 5, spatial ? 9 : 6) << lines[4];
    EXPECT_EQ(lines[5], mid.substr(0, mid.size()) + dash);
  }
}

// In space the table gives a centre's speed and acceleration as they are in space: the
// magnitude, its angle in the XY plane (Av, Aw) and its elevation out of it (Bv, Bw). A centre
// at the end of a vector turning in alpha and beta moves along Y and Z at once.
TEST(MassCentres, SpatialTableGivesTheSpeedInSpaceWithItsElevation) {
  const double wAlpha = 0.0908, wBeta = 0.1184;  // rad/s: the centre moves at (0, 0.0908, 0.1184) m/s
  Hand h(1);
  h.Set(1, 1.0, 0.0, wAlpha);
  h.table[1].Rate[2] = wBeta;
  SetMass(h.table[1], 1, 1.0, 1.0, 0.0);
  h.Contour(1, {1});
  ReportCapture report(*h.ctx);
  Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0, 0);
  const ED_IZM& u = h.model->Units;
  const double vf = VelocityUnitFactor(u), wf = AccelerationUnitFactor(u), af = AngleUnitFactor(u);
  const double speed = std::hypot(wAlpha, wBeta);  // 0.1492 m/s
  const std::vector<std::string> lines = report.Lines();
  ASSERT_GE(lines.size(), 5u);
  const auto row = Tokens(lines[4]);
  ASSERT_EQ(row.size(), 14u) << lines[4];
  // "|", position, vector, centre, X, Y, Z, V, Av, Bv, W, Aw, Bw, "|".
  EXPECT_EQ(row[7], FormatByQuantity(u, 2, speed * vf, '.'));
  EXPECT_EQ(row[8], FormatByQuantity(u, 2, kHalfPi * af, '.'));
  EXPECT_EQ(row[9], FormatByQuantity(u, 2, std::atan2(wBeta, wAlpha) * af, '.'));
  // Towards the axis of both turns, in the plane.
  EXPECT_EQ(row[10], FormatByQuantity(u, 3, speed * speed * wf, '.'));
  EXPECT_EQ(row[12], FormatByQuantity(u, 3, 0.0, '.'));
}

TEST(MassCentres, LaterPositionDividesByTheTotalOfTheLastPositionZero) {
  Hand h;
  h.Set(1, 1.0, 0.0);
  SetMass(h.table[1], 1, 2.0, 1.0, 0.0);
  h.Contour(1, {1});
  h.modelLoads->TotalMass = 8.0;
  Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 5);
  EXPECT_EQ(+h.modelLoads->TotalMass, 8.0);
  EXPECT_NEAR(h.modelLoads->MassCentre[0], 2.0 / 8.0, 1e-15);
  Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0);
  EXPECT_EQ(+h.modelLoads->TotalMass, 2.0);
  EXPECT_NEAR(h.modelLoads->MassCentre[0], 1.0, 1e-15);
}

TEST(MassCentres, NoMassNoCentreAndTheCommonCentreStaysAtTheOrigin) {
  Hand h;
  h.Set(1, 1.0, 0.3, 1.0);
  SetMass(h.table[1], 1, 1e-7, 0.5, 0.0);
  h.Contour(1, {1});
  ReportCapture report(*h.ctx);
  Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0, 0);
  EXPECT_EQ(+h.modelLoads->TotalMass, 0.0);
  EXPECT_EQ(+h.modelLoads->MassCentre[0], 0.0);
  EXPECT_EQ(h.ctx->State().MassCentreVelocity[1][0], 0.0);
  for (const std::string& line : report.Lines()) EXPECT_EQ(line.find("| 0 "), std::string::npos) << line;
}

TEST(MassCentres, RelativelyStartedContourMovesWithItsStartVectorsEnd) {
  // Contour 2 starts 0.1 to the right of the end of crank 1 (turning at w with e); its
  // vector 4 is fixed in direction and carries a centre at its middle.
  Hand h;
  const double a = 0.3, th = 0.5, w = 4.0, e = -2.0;
  h.Set(1, a, th, w, e);
  h.Set(4, 0.2, 1.0);
  SetMass(h.table[4], 1, 1.0, 0.1, 0.0);
  h.Contour(1, {1});
  CONTUR& C = h.Contour(2, {4});
  C.StartMode = 1;
  C.StartVector = 1;
  C.Start[0] = 0.1;
  Call(*h.ctx, *h.modelLoads, *h.model, h.table.data(), 0);
  EXPECT_NEAR(h.modelLoads->MassCentre[0], a * std::cos(th) + 0.1 + 0.1 * std::cos(1.0), 1e-15);
  EXPECT_NEAR(h.ctx->State().MassCentreVelocity[4][0], -a * w * std::sin(th), 1e-14);
  EXPECT_NEAR(h.ctx->State().MassCentreVelocity[4][1], a * w * std::cos(th), 1e-14);
  EXPECT_NEAR(h.ctx->State().MassCentreAcceleration[4][0], -a * e * std::sin(th) - a * w * w * std::cos(th), 1e-14);
  EXPECT_NEAR(h.ctx->State().MassCentreAcceleration[4][1], a * e * std::cos(th) - a * w * w * std::sin(th), 1e-14);
}

}  // namespace
