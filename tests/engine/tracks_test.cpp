// Tracks over the whole cycle of mechanisms solved by SolvePosition: the track files of the
// vector ends and of a coupler point against the closed form of the four-bar, the extent,
// the motion classification of the vectors, intermediate positions and the playback guard.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/solve_context.h"
#include "engine/tracks.h"
#include "engine_test_support.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "model/series.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

using enginetest::FourBarSample;
using enginetest::kOmega;
using enginetest::kPeriod;
using enginetest::kPositions;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;
using enginetest::ReadMemorySeries;
using enginetest::SeriesValues;
using enginetest::UseMemorySeries;

namespace {

struct Rec {
  int32_t Flag = 0;
  double X[9] = {}, Y[9] = {};
};

// Each test runs on a document whose folder is a fresh temporary folder (also the working
// folder, for the records read back by name); the mechanism under test becomes the
// document's model for a run.
class CycleTracks : public ::testing::Test {
 protected:
  velt_test::WorkingTempFolder folder_{"velt_tracks"};
  MemorySeriesScope scope_;
  std::unique_ptr<ModelDocument> doc_ = [this] {
    auto d = std::make_unique<ModelDocument>();
    d->SetFolder(folder_.path());
    return d;
  }();
  Point_K* VectorTracks = doc_->VectorTracks;
  Point_K* Points = doc_->Points;
  int32_t PointCount = 0;  // config.ini line 39 of the runs

  // A run of the document that reads the in-memory series.
  std::unique_ptr<SolveContext> NewRun() {
    auto ctx = std::make_unique<SolveContext>(*doc_);
    UseMemorySeries(*ctx);
    ctx->IntermediateModel = nullptr;
    ctx->Settings.PointCount = PointCount;
    return ctx;
  }
  // The mechanism's model and table become the document's.
  void Adopt(const Mechanism& m) {
    doc_->Model = *m.model;
    doc_->SetVectorTable(m.table);
  }
  // The whole cycle of the mechanism through the document; the mechanism gets back the
  // model and table the run left.
  bool Tracks(Mechanism& m, int mode, SolveContext* run = nullptr) {
    Adopt(m);
    std::unique_ptr<SolveContext> own;
    if (!run) {
      own = NewRun();
      run = own.get();
    }
    const bool ok = ComputeTracks(*doc_, *run, mode);
    *m.model = doc_->Model;
    m.table.assign(doc_->VectorTable(), doc_->VectorTable() + kVectorTableSize);
    return ok;
  }
  void Blank(Point_K& t, const std::string& name, int n) {
    std::snprintf(t.FileName, sizeof t.FileName, "%s", name.c_str());
    ASSERT_TRUE(PointRecOpen(doc_->Series(), t, SeriesCreate));
    ASSERT_TRUE(PointRecWrite(doc_->Series(), t, SeriesOpBlank, 0, n));
    ASSERT_TRUE(PointRecOpen(doc_->Series(), t, SeriesClose));
  }
  void BlankVectors(std::initializer_list<int> vs, int n) {
    for (int v : vs) Blank(VectorTracks[v], std::to_string(v) + ".vc", n);
  }
  void CloseTracks() { doc_->CloseAllSeries(); }
  static Rec Record(const std::string& name, int k) {
    Rec r;
    unsigned char raw[kTrackRecordSize] = {};
    std::FILE* f = std::fopen(name.c_str(), "rb");
    EXPECT_NE(f, nullptr) << name;
    if (!f) return r;
    std::fseek(f, long(k) * kTrackRecordSize, SEEK_SET);
    EXPECT_EQ(std::fread(raw, 1, sizeof raw, f), sizeof raw) << name << " " << k;
    std::fclose(f);
    std::memcpy(&r.Flag, raw, 4);
    std::memcpy(r.X, raw + 4, sizeof r.X);
    std::memcpy(r.Y, raw + 76, sizeof r.Y);
    return r;
  }
};

// Four-bar: crank a (vector 1, driven), coupler b (2), rocker vector from B to O4 (3),
// ground from O4 back to O (4). Closed form of the joints and of the coupler's rotation.
struct TrackedFourBar : FourBarSample {
  TrackedFourBar() : FourBarSample(kPositions, kPeriod) {}

  struct State {
    double ax, ay, bx, by, t2, w2, e2;
  };
  // Assembly variant 1 puts B to the left of the chord from A to O4.
  State At(double t) const {
    const double th = Theta(t);
    State s{};
    s.ax = a * std::cos(th);
    s.ay = a * std::sin(th);
    const double ex = d - s.ax, ey = -s.ay, e = std::hypot(ex, ey);
    const double along = (b * b - c * c + e * e) / (2 * e);
    const double across = std::sqrt(b * b - along * along);
    s.bx = s.ax + (along * ex - across * ey) / e;
    s.by = s.ay + (along * ey + across * ex) / e;
    s.t2 = std::atan2(s.by - s.ay, s.bx - s.ax);
    const double t3 = std::atan2(-s.by, d - s.bx);
    // Loop a e(th) + b e(t2) + c e(t3) = (d, 0): its first and second derivatives
    // dotted with e(t3) remove the rocker's rates.
    s.w2 = -a * kOmega * std::sin(t3 - th) / (b * std::sin(t3 - s.t2));
    const double w3 = -a * kOmega * std::sin(s.t2 - th) / (c * std::sin(s.t2 - t3));
    s.e2 = (a * kOmega * kOmega * std::cos(th - t3) + b * s.w2 * s.w2 * std::cos(s.t2 - t3) + c * w3 * w3) /
           (b * std::sin(t3 - s.t2));
    return s;
  }
};

void ExpectRelative(double got, double want, double scale, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), 1e-9 * std::max(std::fabs(want), scale))
      << what << ": got " << got << " want " << want;
}

TEST_F(CycleTracks, FourBarCouplerPointAndVectorEndsFollowTheClosedForm) {
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  const double off = 1.2, delta = 0.7;  // coupler point: 1.2 from B at 0.7 rad to the coupler
  BlankVectors({1, 2, 3, 4}, kPositions);
  Blank(Points[0], "0.pt", kPositions);
  Points[0].Vector = 2;
  Points[0].Offset[0] = off;
  Points[0].Offset[1] = delta;
  ASSERT_TRUE(WritePointDef(Points[0], doc_->Series(), 0, "ptt"));
  Points[0].Vector = 0;  // the definition file is what counts
  PointCount = 1;
  PLAN_POL& plan = m.model->PlanOptions;
  plan.DrawRect[0] = 0;
  plan.DrawRect[1] = 630;
  plan.DrawRect[2] = 0;
  plan.DrawRect[3] = 440;
  plan.ScaleMode = 0;
  plan.MouseMode = 0;
  plan.ViewCentre[0] = 7.0;
  plan.ViewCentre[1] = -3.0;
  m.model->CurrentPosition = 5;

  ASSERT_TRUE(Tracks(m, 1));
  CloseTracks();

  EXPECT_EQ(m.model->CurrentPosition, 5);
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  auto widen = [&](double x, double y) {
    lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
    lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
  };
  const double w2 = kOmega * kOmega;
  for (int k = 0; k < kPositions; ++k) {
    const TrackedFourBar::State s = fb.At(m.Time(k));
    const std::string at = " at position " + std::to_string(k);
    const double th = fb.Theta(m.Time(k));
    // Crank end A.
    const Rec r1 = Record("1.vc", k);
    EXPECT_EQ(r1.Flag, 1);
    ExpectRelative(r1.Y[ChannelX], s.ax, 1, "Ax" + at);
    ExpectRelative(r1.Y[ChannelY], s.ay, 1, "Ay" + at);
    ExpectRelative(r1.Y[ChannelVx], -fb.a * kOmega * std::sin(th), kOmega, "VAx" + at);
    ExpectRelative(r1.Y[ChannelWy], -fb.a * w2 * std::sin(th), w2, "WAy" + at);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r1.X[i], 0.0);
    for (int i = 4; i < 9; ++i) EXPECT_EQ(r1.X[i], double(k));
    // Joint B, the end of the coupler.
    const Rec r2 = Record("2.vc", k);
    ExpectRelative(r2.Y[ChannelX], s.bx, 1, "Bx" + at);
    ExpectRelative(r2.Y[ChannelY], s.by, 1, "By" + at);
    // O4 and O stay put.
    const Rec r3 = Record("3.vc", k), r4 = Record("4.vc", k);
    ExpectRelative(r3.Y[ChannelX], fb.d, 1, "O4x" + at);
    ExpectRelative(r3.Y[ChannelVy], 0, kOmega, "O4 vy" + at);
    ExpectRelative(r4.Y[ChannelX], 0, 1, "Ox" + at);
    ExpectRelative(r4.Y[ChannelWx], 0, w2, "O wx" + at);

    // Coupler point P = B + off e(t2 + delta): velocity and acceleration of A, plus the
    // coupler turning at w2 with e2 about A.
    const double cx = std::cos(s.t2), sy = std::sin(s.t2);
    const double px = s.bx + off * std::cos(s.t2 + delta), py = s.by + off * std::sin(s.t2 + delta);
    const double rx = px - s.ax, ry = py - s.ay;  // from A to P
    const double vax = -fb.a * kOmega * std::sin(th), vay = fb.a * kOmega * std::cos(th);
    const double aax = -fb.a * w2 * std::cos(th), aay = -fb.a * w2 * std::sin(th);
    const double vpx = vax - s.w2 * ry, vpy = vay + s.w2 * rx;
    const double apx = aax - s.e2 * ry - s.w2 * s.w2 * rx, apy = aay + s.e2 * rx - s.w2 * s.w2 * ry;
    (void)cx, (void)sy;
    const Rec p = Record("0.pt", k);
    EXPECT_EQ(p.Flag, 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p.X[i], double(k));
    ExpectRelative(p.Y[ChannelX], px, 1, "Px" + at);
    ExpectRelative(p.Y[ChannelY], py, 1, "Py" + at);
    EXPECT_EQ(p.Y[ChannelZ], 0.0);
    ExpectRelative(p.Y[ChannelVx], vpx, kOmega, "VPx" + at);
    ExpectRelative(p.Y[ChannelVy], vpy, kOmega, "VPy" + at);
    ExpectRelative(p.Y[ChannelWx], apx, w2, "WPx" + at);
    ExpectRelative(p.Y[ChannelWy], apy, w2, "WPy" + at);
    widen(s.ax, s.ay);
    widen(s.bx, s.by);
    widen(fb.d, 0);
    widen(px, py);
  }
  EXPECT_EQ(std::filesystem::file_size("0.pt"), std::uintmax_t(kPositions) * kTrackRecordSize);
  EXPECT_EQ(std::filesystem::file_size("2.vc"), std::uintmax_t(kPositions) * kTrackRecordSize);

  // The extent over the cycle holds the origin; at 37 positions the closed-form sample is
  // the same set of points.
  const double extent[6] = {plan.Extent[0], plan.Extent[1], plan.Extent[2],
                            plan.Extent[3], plan.Extent[4], plan.Extent[5]};
  EXPECT_NEAR(extent[0], lo[0], 1e-9);
  EXPECT_NEAR(extent[1], hi[0], 1e-9);
  EXPECT_NEAR(extent[2], lo[1], 1e-9);
  EXPECT_NEAR(extent[3], hi[1], 1e-9);
  EXPECT_EQ(extent[4], 0.0);
  EXPECT_EQ(extent[5], 0.0);
  // The view is the plans' to fit to the extent: the tracks leave it as it was.
  const double viewX = plan.ViewCentre[0], viewY = plan.ViewCentre[1];
  EXPECT_EQ(viewX, 7.0);
  EXPECT_EQ(viewY, -3.0);

  // How each vector moves: the crank turns about its fixed start, the coupler moves with
  // both ends, the rocker vector ends at the fixed O4, the ground never moves.
  struct Want {
    int v, kind, fixed;
  };
  for (const Want w : {Want{1, kMotionMoving, kFixedStart}, Want{2, kMotionMoving, kFixedNone},
                       Want{3, kMotionMoving, kFixedEndPoint}, Want{4, kMotionNotSeen, kFixedNone}}) {
    EXPECT_EQ(VectorTracks[w.v].RelatedNo, w.kind) << w.v;
    EXPECT_EQ(VectorTracks[w.v].FixedEnd, w.fixed) << w.v;
    EXPECT_EQ(VectorTracks[w.v].Vector, w.v);
    EXPECT_NEAR(double(VectorTracks[w.v].LengthRange[0]), m[w.v].Value[0], 1e-15);
  }
}

TEST_F(CycleTracks, TracksWithoutAFileNameGetTheModelFolderNames) {
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  VectorTracks[2].FileName[0] = '\0';
  // No file "2.vc" under that name yet: blank it again under its own name.
  std::filesystem::remove("2.vc");
  Blank(VectorTracks[2], "2.vc", kPositions);
  VectorTracks[2].FileName[0] = '\0';
  ASSERT_TRUE(Tracks(m, 0));
  CloseTracks();
  EXPECT_STREQ(VectorTracks[2].FileName, "2.vc");
  const TrackedFourBar::State s = fb.At(m.Time(kPositions - 1));
  ExpectRelative(Record("2.vc", kPositions - 1).Y[ChannelX], s.bx, 1, "Bx");
}

// The records of a cycle are in the track files when the cycle ends, with the tracks still
// open; a track file that does not take its records is a problem of the run, and the
// other tracks are written whole.
TEST_F(CycleTracks, TrackFilesHoldTheCycleWhenItEndsAndAFileThatFailsIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  std::snprintf(VectorTracks[3].FileName, sizeof VectorTracks[3].FileName, "/dev/full");
  auto run = NewRun();
  EXPECT_FALSE(Tracks(m, 0, run.get()));
  EXPECT_EQ(PointRecState(doc_->Series(), VectorTracks[2]), SeriesState::ReadWrite);
  for (int k : {0, kPositions / 2, kPositions - 1}) {
    const TrackedFourBar::State s = fb.At(m.Time(k));
    const Rec r = Record("2.vc", k);
    EXPECT_EQ(r.Flag, 1) << k;
    ExpectRelative(r.Y[ChannelX], s.bx, 1, "Bx at " + std::to_string(k));
    ExpectRelative(r.Y[ChannelY], s.by, 1, "By at " + std::to_string(k));
  }
  bool reported = false;
  for (const RunProblem& p : run->Problems.Items())
    reported =
        reported || (p.kind == ProblemKind::SeriesNotWritten && p.subject.find("/dev/full") != std::string::npos);
  EXPECT_TRUE(reported) << run->Problems.Summary(1);
  CloseTracks();
}

// Crank a (1), rod b (2, angle sought), offset e down (3), slider (4, length sought) back
// to O along the x axis.
struct TrackedCrankSlider {
  double a = 0.1, b = 0.3, e = 0.05, theta0 = 0.2;
  double Theta(double t) const { return theta0 + kOmega * t; }
  double Slider(double t) const {
    const double th = Theta(t);
    const double phi = std::asin((e - a * std::sin(th)) / b);
    return a * std::cos(th) + b * std::cos(phi);
  }
  Mechanism Build() const {
    Mechanism m(kPositions, kPeriod);
    m.model->DerivMethod = 1;
    m.SetVector(1, a, theta0);
    m.SetVector(2, b, 0.0);
    m.SetVector(3, e, -kHalfPi);
    m.SetVector(4, 0.4, kPi);
    m.AddArg(1, 1, [this](double t) { return Theta(t); });
    m.AddArg(1, 4, [](double) { return kOmega; });
    m.AddArg(1, 7, [](double) { return 0.0; });
    m.AddContour(1, {1, 2, 3, 4}, 4, 0, 2, 1, 3, 1);
    return m;
  }
};

TEST_F(CycleTracks, SliderWhoseLengthIsSoughtVariesOverTheStroke) {
  TrackedCrankSlider cs;
  Mechanism m = cs.Build();
  BlankVectors({1, 2, 3, 4}, kPositions);
  ASSERT_TRUE(Tracks(m, 0));
  double lo = 1e9, hi = -1e9;
  for (int k = 0; k < kPositions; ++k) {
    lo = std::min(lo, cs.Slider(m.Time(k)));
    hi = std::max(hi, cs.Slider(m.Time(k)));
  }
  const Point_K& s = VectorTracks[4];
  EXPECT_EQ(s.RelatedNo, kMotionLength);
  EXPECT_NEAR(double(s.LengthRange[0]), lo, 1e-9);
  EXPECT_NEAR(double(s.LengthRange[1]), hi, 1e-9);
  EXPECT_EQ(s.FixedEnd, kFixedEndPoint);  // it ends at O
  EXPECT_EQ(VectorTracks[1].FixedEnd, kFixedStart);
  EXPECT_EQ(VectorTracks[1].RelatedNo, kMotionMoving);
  EXPECT_EQ(VectorTracks[3].RelatedNo, kMotionMoving);
  EXPECT_EQ(VectorTracks[3].FixedEnd, kFixedNone);
}

TEST_F(CycleTracks, SliderListedAgainInALaterContourStaysLengthVarying) {
  // A dyad 5-6 from O reaches the slider's start: contour 2 lists the slider 4 again,
  // with its length known there. The slider is still a vector of varying length.
  TrackedCrankSlider cs;
  Mechanism m = cs.Build();
  m.SetVector(5, 0.25, 1.0);
  m.SetVector(6, 0.25, -1.0);
  m.AddContour(2, {5, 6, 4}, 5, 1, 6, 1, 4, 1);
  BlankVectors({1, 2, 3, 4, 5, 6}, kPositions);
  ASSERT_TRUE(Tracks(m, 0));
  ASSERT_EQ(m.model->Contours[2].Failure.Broken, 0);
  EXPECT_EQ(VectorTracks[4].RelatedNo, kMotionLength);
  EXPECT_LT(double(VectorTracks[4].LengthRange[0]), double(VectorTracks[4].LengthRange[1]) - 0.05);
}

TEST_F(CycleTracks, NothingHappensWhileContinuousPlaybackRuns) {
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  m.model->CurrentPosition = 3;
  m.model->PlanOptions.Extent[1] = 9.0;
  const double before = m[2].Value[1];
  ContinuousPlayActive(*doc_) = 1;
  EXPECT_TRUE(Tracks(m, 1));
  ContinuousPlayActive(*doc_) = 0;
  CloseTracks();
  EXPECT_EQ(m.model->CurrentPosition, 3);
  const double extentMax = m.model->PlanOptions.Extent[1];
  EXPECT_EQ(extentMax, 9.0);
  const double after = m[2].Value[1];
  EXPECT_EQ(after, before);
  for (int k : {0, 10, kPositions - 1}) {
    const Rec r = Record("1.vc", k);
    EXPECT_EQ(r.Y[ChannelX], 0.0);
    EXPECT_EQ(r.X[4], 0.0);
  }
}

// The flag is the document's own: another document playing continuously leaves this one's
// cycle computed.
TEST_F(CycleTracks, AnotherDocumentsContinuousPlaybackLeavesTheTracksComputed) {
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  m.model->PlanOptions.Extent[1] = 9.0;
  ModelDocument playing;
  ContinuousPlayActive(playing) = 1;
  EXPECT_EQ(ContinuousPlayActive(*doc_), 0);
  EXPECT_TRUE(Tracks(m, 1));
  CloseTracks();
  EXPECT_NE(m.model->PlanOptions.Extent[1], 9.0);
  for (int k : {0, 10, kPositions - 1}) EXPECT_EQ(Record("1.vc", k).X[4], double(k)) << k;
}

// Solves of intermediate positions, counted by the reads of the intermediate argument at
// the position being solved (one per solve).
int IntermediateSolves = 0;
MODEL* CountedIntermediate = nullptr;
bool CountingRead(Arg& series, int pos) {
  if (CountedIntermediate && &series == &CountedIntermediate->Args[0] && pos == CountedIntermediate->CurrentPosition)
    ++IntermediateSolves;
  return ReadMemorySeries(series, pos);
}

TEST_F(CycleTracks, IntermediatePositionsSolveEachPositionAndKeepTheLastOne) {
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  auto intermediateModel = std::make_unique<MODEL>();
  intermediateModel->PositionCount = 5;
  intermediateModel->ArgCount = 1;
  std::strcpy(intermediateModel->TimeArg.FileName, "dtime");
  SeriesValues()["dtime"] = {0.0, 0.01, 0.02, 0.03, 0.04};
  intermediateModel->Args[0].VectorNo = 1;
  intermediateModel->Args[0].ParamKind = 1;
  std::strcpy(intermediateModel->Args[0].FileName, "darg0");
  SeriesValues()["darg0"] = {0.1, 0.2, 0.3, 0.4, 0.5};  // crank angle at each intermediate step
  std::unique_ptr<SolveContext> run = NewRun();
  run->IntermediateModel = intermediateModel.get();
  run->ReadSeries = &CountingRead;
  run->Settings.UseIntermediateArgs = 1;
  run->Settings.IntermediateOverMain = 0;
  CountedIntermediate = intermediateModel.get();
  IntermediateSolves = 0;

  ASSERT_TRUE(Tracks(m, 0, run.get()));
  CountedIntermediate = nullptr;
  CloseTracks();

  EXPECT_EQ(IntermediateSolves, kPositions * 5);  // 185 solves
  EXPECT_EQ(intermediateModel->CurrentPosition, 5);
  for (int k : {0, 17, kPositions - 1}) {
    const Rec r = Record("1.vc", k);
    EXPECT_NEAR(r.Y[ChannelX], fb.a * std::cos(0.5), 1e-12) << k;
    EXPECT_NEAR(r.Y[ChannelY], fb.a * std::sin(0.5), 1e-12) << k;
  }
}

TEST_F(CycleTracks, PointStepReadsDefinitionsAndComputesInAbsoluteCartesianForm) {
  // The points window's way: solve, vector tracks, point tracks, one position at a time.
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  Blank(Points[0], "0.pt", kPositions);
  Blank(Points[1], "1.pt", kPositions);
  Points[0].Vector = 1;
  Points[0].CoordSystem = 1;  // shown in polar form relative to vector 3
  Points[0].CoordType = 1;
  Points[0].RelatedNo = 3;
  ASSERT_TRUE(WritePointDef(Points[0], doc_->Series(), 0, "ptt"));
  Points[1].Vector = 0;  // no vector: skipped
  ASSERT_TRUE(WritePointDef(Points[1], doc_->Series(), 1, "ptt"));
  PointCount = 2;
  Adopt(m);
  std::unique_ptr<SolveContext> run = NewRun();
  for (int k : {0, 1, 2}) {
    doc_->Model.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(*run, doc_->Model, doc_->VectorTable()));
    ASSERT_TRUE(ComputeVectorTracks(*doc_, *run, 0));
    ASSERT_TRUE(ComputePointTracks(*doc_, *run, 1));
  }
  EXPECT_EQ(Points[0].CoordSystem, 1);
  EXPECT_EQ(Points[0].CoordType, 1);
  CloseTracks();
  for (int k : {0, 1, 2}) {
    const TrackedFourBar::State s = fb.At(m.Time(k));
    ExpectRelative(Record("0.pt", k).Y[ChannelX], s.ax, 1, "point on the crank end");
    ExpectRelative(Record("0.pt", k).Y[ChannelY], s.ay, 1, "point on the crank end");
    EXPECT_EQ(Record("1.pt", k).X[0], 0.0);
    EXPECT_EQ(Record("1.pt", k).Y[0], 0.0);
  }
  EXPECT_EQ(VectorTracks[1].FixedEnd, kFixedStart);
}

// A cycle reads the points' definitions once, at its first position; the next cycle of the
// same run reads them again and follows a definition changed in between.
TEST_F(CycleTracks, EveryCycleFollowsThePointsDefinitionsAsTheyStand) {
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  Blank(Points[0], "0.pt", kPositions);
  PointCount = 1;
  std::unique_ptr<SolveContext> run = NewRun();
  for (int vector : {1, 2}) {
    Points[0].Vector = vector;
    ASSERT_TRUE(WritePointDef(Points[0], doc_->Series(), 0, "ptt"));
    Points[0].Vector = 3;  // the definition file is what counts
    ASSERT_TRUE(Tracks(m, 1, run.get()));
    CloseTracks();
    for (int k : {0, 1, kPositions / 2, kPositions - 1}) {
      const TrackedFourBar::State s = fb.At(m.Time(k));
      const std::string at = " of vector " + std::to_string(vector) + " at position " + std::to_string(k);
      ExpectRelative(Record("0.pt", k).Y[ChannelX], vector == 1 ? s.ax : s.bx, 1, "end x" + at);
      ExpectRelative(Record("0.pt", k).Y[ChannelY], vector == 1 ? s.ay : s.by, 1, "end y" + at);
    }
  }
}

TEST(ContourVectorEnd, AddsTheVectorsUpToTheStartVectorWithTheBreakChange) {
  auto model = std::make_unique<MODEL>();
  std::vector<Vector> table(kVectorTableSize);
  table[1].Value[0] = 1.0;
  table[1].Value[1] = 0.0;
  table[2].Value[0] = 0.5;
  table[2].Value[1] = kHalfPi;
  table[3].Value[0] = 9.0;
  CONTUR& C = model->Contours[4];
  C.VectorCount = 3;
  C.Vectors[0] = 1;
  C.Vectors[1] = 2;
  C.Vectors[2] = 3;
  C.StartMode = 1;
  C.StartVector = 2;
  C.Failure.Broken = 1;
  C.Failure.Vector = 2;
  C.Failure.LengthChange = 0.1;
  model->Tip_Mod = 0;
  double x = 0.25, y = 0.5, z = 7.0;
  ComputeContourVectorEnd(*model, table.data(), 4, x, y, z);
  EXPECT_NEAR(x, 1.25, 1e-15);
  EXPECT_NEAR(y, 0.5 + 0.5 + 0.1, 1e-15);
  EXPECT_EQ(z, 0.0);
  // Spatial: elevation alpha, azimuth beta.
  model->Tip_Mod = 1;
  C.Failure.Broken = 0;
  table[1].Value[1] = 0.3;
  table[1].Value[2] = 0.8;
  x = y = z = 0;
  C.StartVector = 1;
  ComputeContourVectorEnd(*model, table.data(), 4, x, y, z);
  EXPECT_NEAR(x, std::cos(0.3) * std::cos(0.8), 1e-15);
  EXPECT_NEAR(y, std::sin(0.3), 1e-15);
  EXPECT_NEAR(z, std::cos(0.3) * std::sin(0.8), 1e-15);
  // An absolute start, or a contour number outside the records, leaves the point.
  C.StartMode = 0;
  x = 1, y = 2, z = 3;
  ComputeContourVectorEnd(*model, table.data(), 4, x, y, z);
  ComputeContourVectorEnd(*model, table.data(), 77, x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(z, 3.0);
}

}  // namespace

// A cycle of tracks reads the user points' definition files through the run's host, which
// shows in the status bar which definition file was read.
TEST_F(CycleTracks, ThePointDefinitionReadIsShownToTheRunsHost) {
  TrackedFourBar fb;
  Mechanism m = fb.Build(1, 1);
  BlankVectors({1, 2, 3, 4}, kPositions);
  Blank(Points[0], "0.pt", kPositions);
  Points[0].Vector = 2;
  Points[0].Offset[0] = 0.5;
  ASSERT_TRUE(WritePointDef(Points[0], doc_->Series(), 0, "ptt"));
  PointCount = 1;
  velt_test::RecordingUi ui;
  std::unique_ptr<SolveContext> run = NewRun();
  run->Host = &ui;
  ASSERT_TRUE(Tracks(m, 0, run.get()));
  CloseTracks();
  EXPECT_TRUE(ui.Showed(0, LangText(ui.Language(), 9)));
  EXPECT_TRUE(ui.Showed(1, "0.ptt"));
}
