#pragma once
// What the benchmark programs share: series held in memory in place of series files, a
// model with its vector table, a crank driven over one period, four-bar contours, and
// scratch folders.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/tracks.h"

namespace bench_support {

// Positions of every benchmark cycle.
constexpr int kPositions = 721;

// Series values by file name.
inline std::map<std::string, std::vector<double>>& Values() {
  static std::map<std::string, std::vector<double>> values;
  return values;
}

// Series values from memory, read the way the series files are read.
inline bool ReadMemory(Arg& series, int pos) {
  series.Curve.PrevY = series.Curve.CurY;
  auto it = Values().find(series.FileName);
  if (it == Values().end() || pos < 0 || pos >= int(it->second.size())) return false;
  series.Curve.CurY = it->second[pos];
  return true;
}

// As ReadMemory, also shifting the defined flag and marking the value read as defined.
inline bool ReadMemoryDefined(Arg& series, int pos) {
  series.Curve.PrevDefined = series.Curve.CurDefined;
  if (!ReadMemory(series, pos)) return false;
  series.Curve.CurDefined = 1;
  return true;
}

// A run that reads its series from memory (nothing to fill before a cycle) and shows no
// status text.
inline std::unique_ptr<SolveContext> MemoryRun(SeriesReader reader = &ReadMemory) {
  auto ctx = std::make_unique<SolveContext>();
  ctx->ReadSeries = std::move(reader);
  ctx->FillSeries = [](MODEL&, std::vector<std::string>&) { return true; };
  return ctx;
}

// A model with its own vector table.
struct Model {
  std::unique_ptr<MODEL> model = std::make_unique<MODEL>();
  std::vector<Vector> table = std::vector<Vector>(kVectorTableSize);
};

inline void SetVector(Vector& v, double r, double a, double b = 0.0) {
  v.Value[0] = r;
  v.Value[1] = a;
  v.Value[2] = b;
}

// Appends an argument series of vector v and parameter kind `kind`, its values in memory.
inline void AddArg(MODEL& m, int v, int kind, const char* name, std::vector<double> values) {
  Arg& a = m.Args[m.ArgCount++];
  a.VectorNo = v;
  a.ParamKind = kind;
  std::strcpy(a.FileName, name);
  Values()[name] = std::move(values);
}

// Starts a model of kPositions positions over one period whose crank (vector 1) turns at a
// constant rate from 0.3 rad: the time series and the crank's angle, rate and acceleration
// series, with no contour yet.
inline void StartDrivenCycle(MODEL& m, double period, int modelType, int derivMethod) {
  const double omega = kTwoPi / period;
  m.PositionCount = kPositions;
  m.CurrentPosition = 0;
  m.DerivMethod = derivMethod;
  m.Tip_Mod = modelType;
  m.ArgCount = 0;
  m.ContourCount = 0;
  std::strcpy(m.TimeArg.FileName, "time");
  std::vector<double> t(kPositions), angle(kPositions), rate(kPositions, omega), accel(kPositions, 0.0);
  for (int k = 0; k < kPositions; ++k) {
    t[k] = period * k / (kPositions - 1);
    angle[k] = 0.3 + omega * t[k];
  }
  Values()["time"] = t;
  AddArg(m, 1, 1, "angle", angle);
  AddArg(m, 1, 4, "rate", rate);
  AddArg(m, 1, 7, "accel", accel);
}

// Contour i made of `vectors`, appended to the solving order.
inline CONTUR& AddContour(MODEL& m, int i, std::initializer_list<int> vectors) {
  CONTUR& c = m.Contours[i];
  c = CONTUR();
  c.VectorCount = int(vectors.size());
  int k = 0;
  for (int v : vectors) c.Vectors[k++] = v;
  m.ContourOrder[m.ContourCount++] = i;
  return c;
}

// Four-bar contour i: the crank (vector 1), coupler and rocker (angles unknown) and ground,
// in the assembly variant `variant`.
inline CONTUR& AddFourBar(MODEL& m, int i, int coupler, int rocker, int ground, int variant) {
  CONTUR& c = AddContour(m, i, {1, coupler, rocker, ground});
  c.UnknownVector[0] = coupler, c.UnknownKind[0] = 1;
  c.UnknownVector[1] = rocker, c.UnknownKind[1] = 1;
  c.TypeCode = 4;
  c.VariantCode = variant;
  return c;
}

// A driven planar cycle of one second over the model's positions with `contours` nested
// four-bars that share the crank (vector 1): contour i has the coupler 3i - 1, the rocker 3i
// and the ground 3i + 1. Returns the last vector used.
inline int BuildNestedFourBars(MODEL& m, Vector* table, int contours) {
  StartDrivenCycle(m, 1.0, 0, 1);
  SetVector(table[1], 1.0, 0.3);
  int next = 2;
  for (int i = 1; i <= contours; ++i) {
    const int coupler = next++, rocker = next++, ground = next++;
    SetVector(table[coupler], 3.5 + 0.1 * i, 1.0);
    SetVector(table[rocker], 3.0, -1.5);
    SetVector(table[ground], 4.0 + 0.1 * i, kPi);
    AddFourBar(m, i, coupler, rocker, ground, 1);
  }
  return next - 1;
}

// The loads of a user's large model on a model built by BuildNestedFourBars: a mass with
// two centres and its moments of inertia on every vector 1 .. last, and four forces and four
// moments on the couplers and rockers of the first and last contours, their values from
// series in memory ("force1" .. "force4", "moment1" .. "moment4", varying over the cycle).
inline void AddLoads(MODEL& m, Vector* table, int last) {
  for (int v = 1; v <= last; ++v) {
    Mass& mass = table[v].MassProps;
    mass.CentreCount = 2;
    mass.Masses[0] = 1.0 + 0.01 * v;
    mass.Masses[1] = 0.5;
    mass.Radius[0] = 0.5 * table[v].Value[0];
    mass.Radius[1] = 0.25 * table[v].Value[0];
    mass.Angle1[1] = 0.1;
    mass.Inertia[2] = 0.02 + 0.001 * v;
  }
  const int on[kLoadRecordCount] = {2, 3, last - 2, last - 1};
  m.Loads.ForceCount = m.Loads.MomentCount = kLoadRecordCount;
  for (int k = 0; k < kLoadRecordCount; ++k) {
    std::vector<double> force(kPositions), moment(kPositions);
    for (int p = 0; p < kPositions; ++p) {
      force[p] = 100.0 * (k + 1) * std::sin(kTwoPi * p / (kPositions - 1));
      moment[p] = 10.0 * (k + 1) * std::cos(kTwoPi * p / (kPositions - 1));
    }
    Force_1& f = m.Loads.Forces[k];
    f.ApplVector = on[k];
    f.DirVector = on[k];
    f.AngleA = 0.5 * kPi;
    f.PointR = 0.5;
    std::snprintf(f.FileName, sizeof f.FileName, "force%d", k + 1);
    Values()[f.FileName] = std::move(force);
    Moment& t = m.Loads.Moments[k];
    t.ApplVector = on[k];
    std::snprintf(t.FileName, sizeof t.FileName, "moment%d", k + 1);
    Values()[t.FileName] = std::move(moment);
  }
}

// Writes the series of `a` as the series file the engine reads: its values in memory, or
// zeros for a series with none.
inline bool WriteSeriesFile(SeriesStore& store, Arg& a) {
  const auto found = Values().find(a.FileName);
  const std::vector<double> values = found != Values().end() ? found->second : std::vector<double>(kPositions, 0.0);
  if (!ArgRecOpen(store, a, SeriesCreate) || !ArgRecWrite(store, a, SeriesOpBlank, 0, kPositions)) return false;
  for (int k = 0; k < kPositions; ++k) {
    a.Curve.CurDefined = 1;
    a.Curve.CurY = values[k];
    if (!ArgRecWrite(store, a, SeriesOpPut, k, kPositions)) return false;
  }
  return ArgRecOpen(store, a, SeriesClose);
}

// Writes every series file of the document's model from memory: the arguments, the time and
// the loads. False when one could not be written.
inline bool WriteModelSeriesFiles(ModelDocument& doc) {
  bool ok = true;
  MODEL& m = doc.Model;
  for (int a = 0; a < m.ArgCount; ++a) ok = WriteSeriesFile(doc.Series(), m.Args[a]) && ok;
  ok = WriteSeriesFile(doc.Series(), m.TimeArg) && ok;
  for (int k = 0; k < m.Loads.ForceCount; ++k) ok = WriteSeriesFile(doc.Series(), m.Loads.Forces[k]) && ok;
  for (int k = 0; k < m.Loads.MomentCount; ++k) ok = WriteSeriesFile(doc.Series(), m.Loads.Moments[k]) && ok;
  return ok;
}

// Sets the time per position and per contour solve of a benchmark of n contours, and its
// label by the way the rates are found.
inline void ReportCycle(benchmark::State& state, int n, bool exactRates) {
  state.SetLabel(exactRates ? "exact rates" : "finite differences");
  using C = benchmark::Counter;
  state.counters["per_position"] = C(kPositions, C::kIsIterationInvariantRate | C::kInvert);
  state.counters["per_contour"] = C(double(kPositions) * n, C::kIsIterationInvariantRate | C::kInvert);
}

// Console output that ends with how the cost grows with the size of the model: for every
// benchmark and variant (its arguments after the first, which is the size), the smallest
// time per contour (counter "per_contour") or per vector and position (counter
// "per_vector_position") over the repetitions at the largest size, divided by the one at
// the smallest size. A ratio near 1 is linear growth.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  GrowthReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      for (const char* counter : {"per_contour", "per_vector_position"}) {
        const auto it = run.counters.find(counter);
        if (it == run.counters.end()) continue;
        const std::string& args = run.run_name.args;
        const std::size_t slash = args.find('/');
        const std::string size = args.substr(0, slash);
        const std::string variant = slash == std::string::npos ? "" : args.substr(slash + 1);
        const std::size_t colon = size.find(':');
        const long n = std::atol(size.c_str() + (colon == std::string::npos ? 0 : colon + 1));
        Series& s = series_[{run.run_name.function_name + " " + variant, counter}];
        double& best = s[n];
        best = best == 0 ? it->second.value : std::min(best, it->second.value);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [key, s] : series_) {
      if (s.size() < 2) continue;
      const auto& [smallN, smallT] = *s.begin();
      const auto& [largeN, largeT] = *s.rbegin();
      std::printf("growth %s %s: %ld / %ld = %.3f\n", key.first.c_str(), key.second.c_str(), largeN, smallN,
                  largeT / smallT);
    }
  }

 private:
  using Series = std::map<long, double>;  // smallest time by size
  std::map<std::pair<std::string, std::string>, Series> series_;
};

// The main of a benchmark program that reports the growth (see GrowthReporter).
inline int RunWithGrowth(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

// An empty folder "<name>_<process id><suffix>" in the temporary folder, made afresh.
inline std::filesystem::path FreshScratchFolder(const std::string& name, const std::string& suffix = "") {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + suffix);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A document of a benchmark model whose folder (for its track files) is a scratch folder,
// removed at the end.
struct ScratchDocument {
  std::filesystem::path dir;
  std::unique_ptr<ModelDocument> doc = std::make_unique<ModelDocument>();

  ScratchDocument(const std::string& name, const Model& model) : dir(FreshScratchFolder(name)) {
    doc->SetFolder(dir);
    doc->Model = *model.model;
    doc->SetVectorTable(model.table);
  }
  ~ScratchDocument() {
    doc.reset();  // closes the track files
    std::filesystem::remove_all(dir);
  }
  ScratchDocument(const ScratchDocument&) = delete;
  ScratchDocument& operator=(const ScratchDocument&) = delete;
};

// The end-point tracks of vectors 1 .. last: each named "%d.vc" and its file created in the
// store's folder with a blank record per position, then closed.
inline void CreateVectorTrackFiles(SeriesStore& store, Point_K* tracks, int last) {
  for (int v = 1; v <= last; ++v) {
    Point_K& t = tracks[v];
    const std::string name = std::to_string(v) + ".vc";
    std::memcpy(t.FileName, name.c_str(), name.size() + 1);
    PointRecOpen(store, t, SeriesCreate);
    PointRecWrite(store, t, SeriesOpBlank, 0, kPositions);
    PointRecOpen(store, t, SeriesClose);
  }
}

// A track run of a document that reads its series from memory, without intermediate
// positions, user points or status text.
inline void ReadTracksFromMemory(SolveContext& run) {
  run.ReadSeries = &ReadMemoryDefined;
  run.FillSeries = [](MODEL&, std::vector<std::string>&) { return true; };
  run.IntermediateModel = nullptr;
  run.Host = nullptr;
  run.Settings.UseIntermediateArgs = 0;
  run.Settings.PointCount = 0;
}

}  // namespace bench_support
