// Motion of vector ends and user points composed along the contours, checked against hand
// formulas of the vector sums and their time derivatives (vector states set directly).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/engine_state.h"
#include "engine/point_kinematics.h"
#include "engine/solve_context.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/pi.h"
#include "model/series.h"
#include "tests/support/temp_folder.h"

namespace {

// A planar or spatial vector whose r, alpha, beta follow quadratics in time; its
// components are differentiated numerically from the closed-form position.
struct Quadratic {
  double r0, r1, r2, a0, a1, a2, b0, b1, b2;
  double R(double t) const { return r0 + r1 * t + 0.5 * r2 * t * t; }
  double A(double t) const { return a0 + a1 * t + 0.5 * a2 * t * t; }
  double B(double t) const { return b0 + b1 * t + 0.5 * b2 * t * t; }
  void Pos(bool spatial, double t, double out[3]) const {
    if (!spatial) {
      out[0] = R(t) * std::cos(A(t));
      out[1] = R(t) * std::sin(A(t));
      out[2] = 0;
      return;
    }
    out[0] = R(t) * std::cos(A(t)) * std::cos(B(t));
    out[1] = R(t) * std::sin(A(t));
    out[2] = R(t) * std::cos(A(t)) * std::sin(B(t));
  }
};

template <class Scalar>
void MemberMotionMatchesCentralDifferences() {
  const Quadratic q{0.7, 0.3, -1.1, 0.4, 2.5, -3.0, -0.6, 1.7, 0.9};
  for (bool spatial : {false, true}) {
    const Scalar rate[3] = {q.r1, q.a1, q.b1}, accel[3] = {q.r2, q.a2, q.b2};
    const MotionOf<Scalar> m = MemberMotion<Scalar>(spatial, q.r0, q.a0, q.b0, rate, accel);
    const double h = 1e-4;
    double p0[3], pp[3], pm[3];
    q.Pos(spatial, 0, p0);
    q.Pos(spatial, h, pp);
    q.Pos(spatial, -h, pm);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(double(m.p[i]), p0[i], 1e-15) << spatial << i;
      EXPECT_NEAR(double(m.v[i]), (pp[i] - pm[i]) / (2 * h), 1e-7) << spatial << i;
      EXPECT_NEAR(double(m.a[i]), (pp[i] - 2 * p0[i] + pm[i]) / (h * h), 1e-5) << spatial << i;
    }
  }
}

TEST(MemberMotion, DerivativesMatchCentralDifferencesOfThePosition) {
  MemberMotionMatchesCentralDifferences<long double>();
  MemberMotionMatchesCentralDifferences<double>();
}

// A model record and its table with vectors set by hand.
struct HandModel {
  std::unique_ptr<MODEL> model = std::make_unique<MODEL>();
  std::vector<Vector> table = std::vector<Vector>(kVectorTableSize);

  HandModel() {
    model->ContourCount = 0;
    model->Tip_Mod = 0;
  }

  void Set(int v, double r, double alpha, double rRate = 0, double aRate = 0, double rAcc = 0, double aAcc = 0,
           double beta = 0) {
    Vector& x = table[v];
    x.Value[0] = r;
    x.Value[1] = alpha;
    x.Value[2] = beta;
    x.Rate[0] = rRate;
    x.Rate[1] = aRate;
    x.Rate[2] = 0;
    x.Accel[0] = rAcc;
    x.Accel[1] = aAcc;
    x.Accel[2] = 0;
  }

  CONTUR& Contour(int c, std::vector<int> vectors, double x0 = 0, double y0 = 0) {
    CONTUR& C = model->Contours[c];
    C.VectorCount = int(vectors.size());
    for (size_t i = 0; i < vectors.size(); ++i) C.Vectors[i] = vectors[i];
    C.StartMode = 0;
    C.Start[0] = x0;
    C.Start[1] = y0;
    C.Start[2] = 0;
    model->ContourOrder[model->ContourCount++] = c;
    return C;
  }

  template <class W = ContourWalk>
  W Walk(bool lengthen = true) const {
    W w;
    w.Build(model->Tip_Mod, model->ContourCount, model->ContourOrder, model->Contours, table.data(), lengthen);
    return w;
  }
};

// A document whose folder is a fresh temporary folder (also the working folder, for the
// records read back by name), and a run of it.
class TrackFolder : public ::testing::Test {
 protected:
  velt_test::WorkingTempFolder folder_{"velt_pk"};
  std::unique_ptr<ModelDocument> doc_ = [this] {
    auto d = std::make_unique<ModelDocument>();
    d->SetFolder(folder_.path());
    return d;
  }();
  SolveContext ctx_{*doc_};
  Point_K* VectorTracks = doc_->VectorTracks;
  Point_K* Points = doc_->Points;

  // A track file of n blank records, as the model folder creates it.
  void Blank(Point_K& t, const std::string& name, int n) {
    std::snprintf(t.FileName, sizeof t.FileName, "%s", name.c_str());
    ASSERT_TRUE(PointRecOpen(doc_->Series(), t, SeriesCreate));
    ASSERT_TRUE(PointRecWrite(doc_->Series(), t, SeriesOpBlank, 0, n));
    ASSERT_TRUE(PointRecOpen(doc_->Series(), t, SeriesClose));
  }
  // Record k of a track file, unpacked.
  struct Rec {
    int32_t Flag = 0;
    double X[9] = {}, Y[9] = {};
  };
  static Rec Record(const std::string& name, int k) {
    Rec r;
    TrackRecord raw{};
    std::FILE* f = std::fopen(name.c_str(), "rb");
    EXPECT_NE(f, nullptr) << name;
    if (!f) return r;
    std::fseek(f, long(k) * kTrackRecordSize, SEEK_SET);
    EXPECT_EQ(std::fread(&raw, 1, sizeof raw, f), sizeof raw);
    std::fclose(f);
    std::memcpy(&r.Flag, &raw, 4);
    std::memcpy(r.X, reinterpret_cast<const char*>(&raw) + 4, sizeof r.X);
    std::memcpy(r.Y, reinterpret_cast<const char*>(&raw) + 76, sizeof r.Y);
    return r;
  }
};

// The walk's composition holds in both its precisions: extended (the loads) and double
// (the tracks).
template <class W>
class Walks : public ::testing::Test {};
using WalkPrecisions = ::testing::Types<ContourWalk, TrackContourWalk>;
TYPED_TEST_SUITE(Walks, WalkPrecisions);

TYPED_TEST(Walks, FirstVectorEndIsTheStartPlusTheVector) {
  HandModel s;
  s.Set(1, 0.5, kPi / 3);
  s.Set(2, 0.2, -0.4);
  s.Contour(1, {1, 2}, 1.0, 2.0);
  const TypeParam w = s.template Walk<TypeParam>();
  const auto e = w.End(w.TrackEntry(1));
  EXPECT_NEAR(double(e.p[0]), 1.0 + 0.5 * std::cos(kPi / 3), 1e-15);
  EXPECT_NEAR(double(e.p[1]), 2.0 + 0.5 * std::sin(kPi / 3), 1e-15);
  EXPECT_EQ(double(e.p[2]), 0.0);
  const auto e2 = w.End(w.TrackEntry(2));
  EXPECT_NEAR(double(e2.p[0]), double(e.p[0]) + 0.2 * std::cos(-0.4), 1e-15);
  EXPECT_EQ(w.TrackEntry(3), -1);
}

TYPED_TEST(Walks, UserPointOffsetTurnsWithItsVector) {
  HandModel s;
  s.Set(1, 1.0, 0.0);
  s.Contour(1, {1});
  const TypeParam w = s.template Walk<TypeParam>();
  const double off[3] = {0.1, kHalfPi, 0};
  const auto p = w.OffsetPoint(w.TrackEntry(1), off);
  EXPECT_NEAR(double(p.p[0]), 1.0, 1e-15);
  EXPECT_NEAR(double(p.p[1]), 0.1, 1e-15);
}

TYPED_TEST(Walks, OffsetPointOnASlidingVectorMovesAsTheRigidOffset) {
  // Vector of length r(t) at angle alpha(t) from the origin; the point sits at distance d
  // from its end at alpha + delta. Its velocity is r' e(alpha) + alpha' (r e'(alpha) +
  // d e'(alpha + delta)): the length rate acts along the vector, not along the offset.
  HandModel s;
  const double r = 0.8, rd = 0.5, rdd = -0.3, al = 0.6, ad = 1.9, add = 0.7, d = 0.25, del = 1.1;
  s.Set(1, r, al, rd, ad, rdd, add);
  s.Contour(1, {1});
  const TypeParam w = s.template Walk<TypeParam>();
  const double off[3] = {d, del, 0};
  const auto p = w.OffsetPoint(w.TrackEntry(1), off);
  const double c = std::cos(al), sn = std::sin(al), c2 = std::cos(al + del), s2 = std::sin(al + del);
  const double vx = rd * c - r * ad * sn - d * ad * s2;
  const double vy = rd * sn + r * ad * c + d * ad * c2;
  const double ax = rdd * c - 2 * rd * ad * sn - r * add * sn - r * ad * ad * c - d * add * s2 - d * ad * ad * c2;
  const double ay = rdd * sn + 2 * rd * ad * c + r * add * c - r * ad * ad * sn + d * add * c2 - d * ad * ad * s2;
  EXPECT_NEAR(double(p.p[0]), r * c + d * c2, 1e-15);
  EXPECT_NEAR(double(p.p[1]), r * sn + d * s2, 1e-15);
  EXPECT_NEAR(double(p.v[0]), vx, 1e-14);
  EXPECT_NEAR(double(p.v[1]), vy, 1e-14);
  EXPECT_NEAR(double(p.a[0]), ax, 1e-14);
  EXPECT_NEAR(double(p.a[1]), ay, 1e-14);
}

TYPED_TEST(Walks, RelativeStartMovesWithTheStartVectorsEnd) {
  // Contour 2 starts 0.1, 0.2 away from the end of crank 1 (turning at w, e); its first
  // vector 4 turns at w4. The end of 4 moves with the crank end plus its own turning.
  HandModel s;
  const double a = 0.3, th = 0.5, w = 4.0, e = -2.0;
  const double l4 = 0.2, a4 = 1.2, w4 = -1.5, e4 = 3.0;
  s.Set(1, a, th, 0, w, 0, e);
  s.Set(2, 0.4, 2.0);
  s.Set(4, l4, a4, 0, w4, 0, e4);
  s.Contour(1, {1, 2});
  CONTUR& C = s.Contour(2, {4}, 0.1, 0.2);
  C.StartMode = 1;
  C.StartVector = 1;
  const TypeParam walk = s.template Walk<TypeParam>();
  const auto p = walk.End(walk.TrackEntry(4));
  auto ex = [](double r, double t, double wr, double er, double out[6]) {
    out[0] = r * std::cos(t);
    out[1] = r * std::sin(t);
    out[2] = -r * wr * std::sin(t);
    out[3] = r * wr * std::cos(t);
    out[4] = -r * er * std::sin(t) - r * wr * wr * std::cos(t);
    out[5] = r * er * std::cos(t) - r * wr * wr * std::sin(t);
  };
  double c1[6], c4[6];
  ex(a, th, w, e, c1);
  ex(l4, a4, w4, e4, c4);
  EXPECT_NEAR(double(p.p[0]), c1[0] + 0.1 + c4[0], 1e-15);
  EXPECT_NEAR(double(p.p[1]), c1[1] + 0.2 + c4[1], 1e-15);
  EXPECT_NEAR(double(p.v[0]), c1[2] + c4[2], 1e-14);
  EXPECT_NEAR(double(p.v[1]), c1[3] + c4[3], 1e-14);
  EXPECT_NEAR(double(p.a[0]), c1[4] + c4[4], 1e-14);
  EXPECT_NEAR(double(p.a[1]), c1[5] + c4[5], 1e-14);
}

// A contour the solve did not compute because nothing before it places its start has no
// place in the walk: neither its vectors nor its start are composed (from the vector's track,
// which holds the step before, or from anywhere else). A contour the solve never judged
// starts at rest at its offset.
TYPED_TEST(Walks, AContourWhoseStartNothingPlacesIsNotWalked) {
  HandModel s;
  s.Set(1, 0.3, 0.5);
  s.Set(4, 1.0, 0.0);
  s.Contour(1, {1});
  CONTUR& C = s.Contour(2, {4}, 0.5, 0.0);
  C.StartMode = 1;
  C.StartVector = 4;  // its own vector
  const TypeParam rest = s.template Walk<TypeParam>();
  EXPECT_NEAR(double(rest.End(rest.TrackEntry(4)).p[0]), 1.5, 1e-15);
  C.Failure.Broken = kContourStartNotPlaced;
  const TypeParam w = s.template Walk<TypeParam>();
  EXPECT_EQ(w.TrackEntry(4), -1);
  EXPECT_EQ(w.EntryAt(1, 0), -1);
  ASSERT_EQ(w.Entries().size(), 1u);
  EXPECT_EQ(w.Entries()[0].vector, 1);
}

// A walk built again over changed inputs is the walk of the new inputs, whatever it held
// before: the same walk object made twice stands for a fresh one made once.
TYPED_TEST(Walks, AWalkBuiltAgainFollowsEveryChangeOfItsInputs) {
  struct Change {
    const char* what;
    void (*apply)(HandModel&, std::vector<Vector>& other, const Vector*& table);
  };
  const Change changes[] = {
      {"nothing", [](HandModel&, std::vector<Vector>&, const Vector*&) {}},
      {"a value", [](HandModel& s, std::vector<Vector>&, const Vector*&) { s.table[2].Value[1] = 0.7; }},
      {"a rate", [](HandModel& s, std::vector<Vector>&, const Vector*&) { s.table[1].Rate[1] = -3.0; }},
      {"an acceleration", [](HandModel& s, std::vector<Vector>&, const Vector*&) { s.table[4].Accel[0] = 2.0; }},
      {"a failure",
       [](HandModel& s, std::vector<Vector>&, const Vector*&) {
         CONTUR& C = s.model->Contours[1];
         C.Failure.Broken = 1;
         C.Failure.Vector = 2;
         C.Failure.LengthChange = 0.05;
       }},
      {"a start", [](HandModel& s, std::vector<Vector>&, const Vector*&) { s.model->Contours[2].Start[1] = 0.4; }},
      {"a start vector",
       [](HandModel& s, std::vector<Vector>&, const Vector*&) {
         s.model->Contours[2].StartMode = 1;
         s.model->Contours[2].StartVector = 2;
       }},
      {"a contour's vectors",
       [](HandModel& s, std::vector<Vector>&, const Vector*&) { s.model->Contours[1].Vectors[1] = 3; }},
      {"the solving order", [](HandModel& s, std::vector<Vector>&, const Vector*&) { s.model->ContourCount = 1; }},
      {"another table of the same values",
       [](HandModel& s, std::vector<Vector>& other, const Vector*& table) {
         other = s.table;
         other[1].Value[0] = 0.9;
         table = other.data();
       }},
  };
  for (const Change& change : changes) {
    HandModel s;
    s.Set(1, 0.5, 0.4, 0.1, 2.0, 0.0, -1.0);
    s.Set(2, 1.2, 1.3, 0.0, -0.5, 0.3, 0.2);
    s.Set(3, 0.6, -0.2);
    s.Set(4, 0.8, 2.5, 0.2, 1.0, 0.0, 0.4);
    s.Contour(1, {1, 2});
    s.Contour(2, {4}, 0.1, 0.2);
    std::vector<Vector> other;
    const Vector* table = s.table.data();
    TypeParam reused;
    for (bool lengthen : {false, true}) {
      reused.Build(0, s.model->ContourCount, s.model->ContourOrder, s.model->Contours, table, lengthen);
      change.apply(s, other, table);
      reused.Build(0, s.model->ContourCount, s.model->ContourOrder, s.model->Contours, table, lengthen);
      TypeParam fresh;
      fresh.Build(0, s.model->ContourCount, s.model->ContourOrder, s.model->Contours, table, lengthen);
      ASSERT_EQ(reused.Entries().size(), fresh.Entries().size()) << change.what;
      EXPECT_EQ(reused.Table(), fresh.Table()) << change.what;
      for (int v = 1; v <= 4; ++v) {
        ASSERT_EQ(reused.TrackEntry(v), fresh.TrackEntry(v)) << change.what << " vector " << v;
        EXPECT_EQ(reused.BreakEntry(v), fresh.BreakEntry(v)) << change.what << " vector " << v;
      }
      for (std::size_t e = 0; e < fresh.Entries().size(); ++e) {
        const auto a = reused.End(int(e)), b = fresh.End(int(e));
        const auto ao = reused.Origin(int(e)), bo = fresh.Origin(int(e));
        for (int j = 0; j < 3; ++j) {
          EXPECT_EQ(double(a.p[j]), double(b.p[j])) << change.what << " entry " << e;
          EXPECT_EQ(double(a.v[j]), double(b.v[j])) << change.what << " entry " << e;
          EXPECT_EQ(double(a.a[j]), double(b.a[j])) << change.what << " entry " << e;
          EXPECT_EQ(double(ao.p[j]), double(bo.p[j])) << change.what << " entry " << e;
        }
      }
    }
  }
}

TYPED_TEST(Walks, SpatialVectorsComposeInThreeDimensions) {
  HandModel s;
  s.model->Tip_Mod = 1;
  s.Set(1, 2.0, 0.3, 0, 0, 0, 0, 0.8);
  s.Contour(1, {1}, 0.1, 0.2);
  s.model->Contours[1].Start[2] = 0.3;
  const TypeParam w = s.template Walk<TypeParam>();
  const auto p = w.End(w.TrackEntry(1));
  EXPECT_NEAR(double(p.p[0]), 0.1 + 2 * std::cos(0.3) * std::cos(0.8), 1e-15);
  EXPECT_NEAR(double(p.p[1]), 0.2 + 2 * std::sin(0.3), 1e-15);
  EXPECT_NEAR(double(p.p[2]), 0.3 + 2 * std::cos(0.3) * std::sin(0.8), 1e-15);
}

TEST_F(TrackFolder, BrokenContourLeavesItsMarkerAndTheChainGoesOnLengthened) {
  // Contour 1 failed at vector 7, which needs 0.02 more: the track of 7 carries the break
  // point (its end moved 0.02 along it) and the change; vector 8 starts at that point.
  HandModel s;
  s.Set(6, 0.5, 0.0);
  s.Set(7, 0.3, kHalfPi);
  s.Set(8, 0.4, kPi);
  CONTUR& C = s.Contour(1, {6, 7, 8});
  C.Failure.Broken = 1;
  C.Failure.Vector = 7;
  C.Failure.LengthChange = 0.02;
  for (int v : {6, 7, 8}) Blank(VectorTracks[v], std::to_string(v) + ".vc", 3);
  // As a run writes the tracks of a position: one walk that lengthens the broken vector, then
  // each vector's own track from it.
  const TrackContourWalk w = s.Walk<TrackContourWalk>(true);
  for (int v : {6, 7, 8}) {
    VectorTracks[v].Vector = v;
    ComputePointKinematics(ctx_, VectorTracks[v], w, 2, VectorTracks);
  }
  doc_->CloseAllSeries();
  const Rec r7 = Record("7.vc", 2);
  EXPECT_EQ(r7.Flag, 1);
  EXPECT_NEAR(r7.Y[0], 0.5, 1e-15);
  EXPECT_NEAR(r7.Y[1], 0.3, 1e-15);  // the end of 7 itself is not lengthened
  EXPECT_NEAR(r7.X[0], 0.5, 1e-15);
  EXPECT_NEAR(r7.X[1], 0.32, 1e-15);
  EXPECT_NEAR(r7.X[2], 0.0, 1e-15);
  EXPECT_NEAR(r7.X[3], 0.02, 1e-15);
  for (int i = 4; i < 9; ++i) EXPECT_EQ(r7.X[i], 2.0) << i;
  EXPECT_NEAR(ctx_.State().ContourBreakPoint[1][1], 0.32, 1e-15);
  const Rec r8 = Record("8.vc", 2);
  EXPECT_NEAR(r8.Y[0], 0.1, 1e-15);
  EXPECT_NEAR(r8.Y[1], 0.32, 1e-15);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r8.X[i], 0.0) << i;
  for (int i = 4; i < 9; ++i) EXPECT_EQ(r8.X[i], 2.0) << i;
  // The records of the other positions are left as they were.
  EXPECT_EQ(Record("8.vc", 1).Y[0], 0.0);
}

TEST_F(TrackFolder, UserPointRecordHoldsPositionAbscissasAndItsValues) {
  HandModel s;
  s.Set(1, 1.0, 0.0, 0, 2.0);
  s.Contour(1, {1}, 0.5, 0);
  Blank(Points[0], "0.pt", 4);
  Points[0].Vector = 1;
  Points[0].Offset[0] = 0.1;
  Points[0].Offset[1] = kHalfPi;
  const TrackContourWalk w = s.Walk<TrackContourWalk>();
  ASSERT_TRUE(ComputePointKinematics(ctx_, Points[0], w, 3, VectorTracks));
  doc_->CloseAllSeries();
  const Rec r = Record("0.pt", 3);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r.X[i], 3.0) << i;
  EXPECT_NEAR(r.Y[ChannelX], 1.5, 1e-15);
  EXPECT_NEAR(r.Y[ChannelY], 0.1, 1e-15);
  // Turning at 2 rad/s about the contour start (0.5, 0): v = w x (p - s).
  EXPECT_NEAR(r.Y[ChannelVx], -2.0 * 0.1, 1e-14);
  EXPECT_NEAR(r.Y[ChannelVy], 2.0 * 1.0, 1e-14);
  EXPECT_NEAR(r.Y[ChannelWx], -4.0 * 1.0, 1e-14);
  EXPECT_NEAR(r.Y[ChannelWy], -4.0 * 0.1, 1e-14);
}

TEST_F(TrackFolder, PointOnAVectorOfNoContourKeepsItsValues) {
  HandModel s;
  s.Set(1, 1.0, 0.0);
  s.Contour(1, {1});
  Blank(Points[0], "0.pt", 2);
  Points[0].Vector = 5;
  Points[0].Channels[ChannelX].CurX = 7;
  Points[0].Channels[ChannelX].CurY = 42;
  const TrackContourWalk w = s.Walk<TrackContourWalk>();
  ASSERT_TRUE(ComputePointKinematics(ctx_, Points[0], w, 1, VectorTracks));
  doc_->CloseAllSeries();
  const Rec r = Record("0.pt", 1);
  EXPECT_EQ(r.X[0], 7.0);
  EXPECT_EQ(r.Y[0], 42.0);
}

}  // namespace
