#pragma once
// Small models for the module tests: documents whose folder is a temporary folder with real
// series files, among them a centred crank-slider driven through a given crank angle range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/contour_classify.h"
#include "engine/solve_context.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/tracks.h"
#include "model/vector_record.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace modfix {

namespace fs = std::filesystem;

// One record of a series file as the test reads it (an aligned copy of the 12 bytes).
struct Record {
  int32_t KeyFlag;
  double Value;
};

// Every record of a series file, read straight from its bytes.
inline std::vector<Record> ReadSeriesFile(const fs::path& file) {
  const velt_test::FileBytes bytes = velt_test::ReadFileBytes(file);
  std::vector<Record> records(bytes.size() / sizeof(SeriesRecord));
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::memcpy(&records[i].KeyFlag, &bytes[i * 12], 4);
    std::memcpy(&records[i].Value, &bytes[i * 12 + 4], 8);
  }
  return records;
}

// Writes `values` as the key records of a new series file `name` of the store, bound to
// `series`.
inline void WriteKeySeries(SeriesStore& store, Arg& series, const std::string& name,
                           const std::vector<double>& values) {
  SetFixedText(series.FileName, name);
  ASSERT_TRUE(ArgRecOpen(store, series, SeriesCreate)) << name;
  for (std::size_t i = 0; i < values.size(); ++i) {
    series.Curve.CurDefined = 1;
    series.Curve.CurY = values[i];
    ASSERT_TRUE(ArgRecWrite(store, series, SeriesOpPut, static_cast<int>(i), static_cast<int>(values.size())));
  }
  ASSERT_TRUE(ArgRecOpen(store, series, SeriesClose));
}

// A new document whose folder is a temporary folder, removed (its files closed first) when
// the object goes.
struct FolderDocument {
  velt_test::TempFolder folder;
  std::unique_ptr<ModelDocument> doc = velt_test::NewDocument();
  MODEL& model = doc->Model;

  explicit FolderDocument(const std::string& prefix) : folder(prefix) { doc->SetFolder(folder.path()); }

  Vector* Table() { return doc->VectorTable(); }
  SeriesStore& Series() { return doc->Series(); }
  fs::path File(const std::string& name) const { return folder.path() / name; }
  void SetVector(int v, double length, double alpha, double beta = 0.0) {
    Vector& vec = Table()[v];
    vec.Value[0] = length;
    vec.Value[1] = alpha;
    vec.Value[2] = beta;
  }
};

// Makes contour 1, of `vectors` in order, the model's only contour, solved for the two
// unknowns given as {vector, kind} (kind 0 length, 1 angle), assembly variant 1, absolute
// start at the origin.
inline void SetSingleContour(MODEL& m, std::initializer_list<int> vectors, std::pair<int, int> first,
                             std::pair<int, int> second) {
  m.ContourCount = 1;
  m.ContourOrder[0] = 1;
  CONTUR& c = m.Contours[1];
  c.VectorCount = static_cast<int32_t>(vectors.size());
  int k = 0;
  for (int v : vectors) c.Vectors[k++] = v;
  c.UnknownVector[0] = first.first;
  c.UnknownKind[0] = first.second;
  c.UnknownVector[1] = second.first;
  c.UnknownKind[1] = second.second;
  c.UnknownVector[2] = 0;
  c.UnknownKind[2] = kUnknownKindNone;
  c.VariantCode = 1;
  c.StartMode = 0;
  ClassifyContour(c, 0);
  EXPECT_NE(c.TypeCode, 0) << "the contour was not classified";
}

// A centred crank-slider: crank O->A (vector 1, length r, driven by its angle, rate and
// acceleration), rod A->B (vector 2, length l), slider B->O (vector 4, along the X axis, its
// length the piston's distance from the crank axis). The crank turns uniformly from
// `alphaFrom` to `alphaTo` over `positions` positions and `period` seconds. Force series
// "cs.f0" - "cs.f3" and the vectors' tracks exist with blank records; the model has no
// forces or moments in use. `ctx` is a run
// of the document.
struct CrankSlider : FolderDocument {
  double r, l;
  SolveContext ctx{*doc};

  CrankSlider(double crank, double rod, int positions, double alphaFrom, double alphaTo, double period = 1.0)
      : FolderDocument("velt_modules"), r(crank), l(rod) {
    MODEL& m = model;
    SetFixedText(m.ModelName, "cs");
    m.Tip_Mod = 0;
    m.DerivMethod = 1;
    m.WithoutZeroPosition = 0;
    m.PositionCount = positions;
    m.CurrentPosition = 0;
    m.ArgCount = 3;
    const int kinds[3] = {1, 4, 7};  // alpha, its rate, its acceleration
    for (int k = 0; k < 3; ++k) {
      m.Args[k].VectorNo = 1;
      m.Args[k].ParamKind = kinds[k];
    }
    SetSingleContour(m, {1, 2, 4}, {4, 0}, {2, 1});

    Place(alphaFrom);
    const double omega = (alphaTo - alphaFrom) / period;
    std::vector<double> alpha(positions), rate(positions, omega), accel(positions, 0.0), time(positions);
    for (int i = 0; i < positions; ++i) {
      const double f = positions > 1 ? double(i) / (positions - 1) : 0.0;
      alpha[i] = alphaFrom + (alphaTo - alphaFrom) * f;
      time[i] = period * f;
    }
    WriteKeySeries(Series(), m.Args[0], "cs.a0", alpha);
    WriteKeySeries(Series(), m.Args[1], "cs.a1", rate);
    WriteKeySeries(Series(), m.Args[2], "cs.a2", accel);
    WriteKeySeries(Series(), m.TimeArg, "cs.twr", time);
    m.Loads.ForceCount = 0;
    m.Loads.MomentCount = 0;
    for (int k = 0; k < kLoadRecordCount; ++k) {
      Force_1& f = m.Loads.Forces[k];
      SetFixedText(f.FileName, "cs.f" + std::to_string(k));
      EXPECT_TRUE(ArgRecOpen(Series(), f, SeriesCreate));
      EXPECT_TRUE(ArgRecWrite(Series(), f, SeriesOpBlank, 0, positions));
      EXPECT_TRUE(ArgRecOpen(Series(), f, SeriesClose));
    }
    // The end-point tracks of the vectors, as a model folder has them.
    for (int v : {1, 2, 4}) {
      Point_K& t = doc->VectorTracks[v];
      SetFixedText(t.FileName, std::to_string(v) + ".vc");
      EXPECT_TRUE(PointRecOpen(Series(), t, SeriesCreate));
      EXPECT_TRUE(PointRecWrite(Series(), t, SeriesOpBlank, 0, positions));
      EXPECT_TRUE(PointRecOpen(Series(), t, SeriesClose));
    }
  }

  // The piston's distance from the crank axis at crank angle a.
  double Slider(double a) const { return r * std::cos(a) + std::sqrt(l * l - r * r * std::sin(a) * std::sin(a)); }

  // Assembles the vectors at crank angle a, the slider on the +X side.
  void Place(double a) {
    const double x = Slider(a);
    SetVector(1, r, a);
    SetVector(2, l, std::atan2(-r * std::sin(a), x - r * std::cos(a)));
    SetVector(4, x, kPi);
  }

  std::vector<Record> Force(int record) const { return ReadSeriesFile(File("cs.f" + std::to_string(record - 1))); }

  // From position `from` on, the run cannot read the crank's angle (as when its file is
  // damaged there): those positions are not computed.
  void LoseCrankAngleFrom(int from) {
    ctx.ReadSeries = [this, from, read = ctx.ReadSeries](Arg& series, int pos) {
      if (&series == &model.Args[0] && pos >= from) return false;
      return read(series, pos);
    };
  }
};

}  // namespace modfix
