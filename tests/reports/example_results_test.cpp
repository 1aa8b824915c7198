// The results of the example models, and of two models built on the example four-bar, kept in
// the tree as the text report a user gets: tests/reports/results/<model>.<language>.<method>.txt
// holds the report file with its tables of results (ResultTablesOn), turned from Windows-1251
// with CR LF into UTF-8 with LF, so that it reads, and a changed number shows, as a diff in
// review. Each model is reported with exact rates ("exact") and with finite differences
// ("differences"); the examples with the interface in Russian ("ru") and in English ("en").
// The test compares every file byte for byte and names the first line that differs.
//
// When results are meant to change, write every file again and review the diff:
//   VELT_REWRITE_RESULTS=1 build-test/tests/reports/reports_tests --gtest_filter='ExampleResults.*'
//
// The texts are the same from both builds of ./test (GCC 12 with the sanitizers, optimised;
// clang 14, unoptimised): both compute in IEEE double and x87 extended precision without fused
// multiply-adds, and the tables print far fewer digits than a last-bit difference could reach,
// but for a value on a rounding edge of its last printed digit. A value printed from rounding
// noise alone (the direction of a velocity that is zero) is kept out of the models; should
// such an edge show between the builds, print that value where it is stable rather than
// loosen the comparison.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphs/calc/graph_kinds.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/series.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/example_six_bar.h"
#include "tests/support/temp_folder.h"

using report_test::AllSectionsOff;
using report_test::OpenExample;

namespace {

namespace fs = std::filesystem;

fs::path ResultsFolder() { return fs::path(VELT_SOURCE_DIR) / "tests" / "reports" / "results"; }

// The tables of results: the model's counts, every vector's parameters with their velocities
// and accelerations at every position, the tables of the graph sets the model keeps
// (dependencies, sums, angle differences, increments) and, for a model that carries loads,
// the reduced loads with the energy, the reactions of both methods, the centres of mass and
// the dynamic indicators. The tables that echo the model's input (arguments, formulas,
// masses, forces, moments) are left to the tests of the report's layout.
void ResultTablesOn(Prn_op& po, bool loads) {
  AllSectionsOff(po);
  po.SecModel = 1;
  po.SecVectorParams = po.SecVelocities = po.SecAccelerations = 1;
  po.SecDependencies = po.SecSums = po.SecAngleDiff = po.SecIncrements = 1;
  if (!loads) return;
  po.SecReducedLoads = 3;
  po.SecReactions = po.SecMassCentres = po.SecDynParams = 1;
}

// An example model as shipped, with its tables of results switched on.
struct Example : OpenExample {
  explicit Example(const std::string& name) : OpenExample(name) { ResultTablesOn(Doc().Model.PrintOptions, false); }
};

// A model built in the test is saved and opened again, as a user does after building it.
struct BuiltModel : OpenExample {
  void SaveAndOpenAgain() {
    std::string error;
    EXPECT_TRUE(velt_test::SaveAndOpenAgain(Doc(), &error)) << error;
  }
};

bool Rewriting() {
  const char* flag = std::getenv("VELT_REWRITE_RESULTS");
  return flag != nullptr && std::string(flag) == "1";
}

// Writes the series file of `series` with n positions that go linearly from `first` to `last`.
void LinearSeries(SeriesStore& store, Arg& series, double first, double last, int n) {
  ASSERT_TRUE(ArgRecOpen(store, series, SeriesReadWrite));
  for (int i = 0; i < n; ++i) {
    series.Curve.CurDefined = 1;
    series.Curve.CurY = first + (last - first) * i / (n - 1);
    ASSERT_TRUE(ArgRecWrite(store, series, SeriesOpPut, i, n));
  }
  ArgRecOpen(store, series, SeriesClose);
}

// The example four-bar cut to 13 positions (every 30 degrees), its three moving links massed
// (the coupler with two centres), two forces and two moments that change over the cycle:
// its centres of mass, its reduced moment and inertia on the crank with the energy, its dynamic
// indicators and the reactions of both methods. The frame carries no mass: the direction the
// table of centres would print for its centre's zero velocity is that of rounding noise.
struct LoadedFourBar : BuiltModel {
  LoadedFourBar() {
    Resample(13);
    MODEL& m = Doc().Model;
    ResultTablesOn(m.PrintOptions, true);
    Vector* t = Doc().VectorTable();
    velt_test::WeighLinks(t, {{1, 0.8, 0.05, 0.0, 0.0007}, {2, 2.0, 0.15, 0.05, 0.015}, {3, 1.5, 0.12, -0.05, 0.008}});
    t[2].MassProps.CentreCount = 2;
    t[2].MassProps.Masses[1] = 0.4;
    t[2].MassProps.Radius[1] = 0.25;
    Dinam& d = m.Loads;
    const int n = m.PositionCount;
    SeriesStore& store = Doc().Series();
    d.ForceCount = d.MomentCount = 2;
    SetSeriesFileNames(0, m, m);  // the model's names of the loads' series
    const int forceOn[2] = {2, 3}, alongVector[2] = {0, 3};
    for (int k = 0; k < 2; ++k) {
      Force_1& f = d.Forces[k];
      f.ApplVector = forceOn[k];
      f.DirVector = alongVector[k];
      f.AngleA = 0.3 + k;
      f.PointR = 0.1;
      f.PointA = 0.1;
      LinearSeries(store, f, 100.0 + 10 * k, 40.0 - 20 * k, n);
    }
    const int momentOn[2] = {3, 2};
    for (int k = 0; k < 2; ++k) {
      Moment& mo = d.Moments[k];
      mo.ApplVector = momentOn[k];
      LinearSeries(store, mo, -20.0 + 5 * k, 10.0, n);
    }
    // The crank's angle as the coordinate: the reduced moment and the reduced inertia.
    Pr_n_i& reduced = d.ReducedLoads;
    reduced.CurveCount = 2;
    for (int c = 0; c < 2; ++c) {
      reduced.Curves[c] = reduced.Curves[0];
      reduced.Curves[c].YVector = 1;
      reduced.Curves[c].YComponent = 1;
    }
    reduced.Curves[0].YCode = ReducedLoad;
    reduced.Curves[1].YCode = ReducedInertia;
    d.DynParams.CurveCount = 1;
    d.DynParams.Curves[0] = reduced.Curves[0];
    SaveAndOpenAgain();
  }
};

// The example's crank and 49 four-bar contours on it, each its own coupler 3i-1, rocker 3i
// and frame 3i+1 a little longer than the one before, in alternating assembly variants: the
// solver's longest chain of contours. Cut to 4 positions (every 120 degrees) so that its
// report of 148 vectors stays a file a reviewer can read.
struct FortyNineContours : BuiltModel {
  FortyNineContours() {
    Resample(4);
    MODEL& m = Doc().Model;
    ResultTablesOn(m.PrintOptions, false);
    Vector* t = Doc().VectorTable();
    const CONTUR first = m.Contours[m.ContourOrder[0]];
    m.ContourCount = 0;
    for (int i = 1; i <= 49; ++i) {
      const double s = 1.0 + 0.01 * i;
      const int coupler = 3 * i - 1, rocker = 3 * i, frame = 3 * i + 1;
      velt_test::SetPlanarVector(t[coupler], 0.3 * s, 1.0);
      velt_test::SetPlanarVector(t[rocker], 0.25 * s, -1.5);
      velt_test::SetPlanarVector(t[frame], 0.3 * s, kPi);
      CONTUR& c = m.Contours[i];
      c = first;
      c.VectorCount = 4;
      const int vectors[4] = {1, coupler, rocker, frame};
      for (int j = 0; j < 4; ++j) c.Vectors[j] = vectors[j];
      c.UnknownVector[0] = coupler;
      c.UnknownVector[1] = rocker;
      c.VariantCode = 1 + i % 2;
      m.ContourOrder[m.ContourCount++] = i;
    }
    SaveAndOpenAgain();
  }
};

struct Language {
  int code;
  const char* name;
};
constexpr Language kRussian{0, "ru"}, kEnglish{1, "en"};

// The report file is Russian whatever the interface's language, but for the heads of the
// position columns: the examples are kept in both languages, the built models in Russian.
struct ResultCase {
  const char* name;
  std::function<std::unique_ptr<OpenExample>()> make;
  std::vector<Language> languages;
};

const ResultCase kCases[] = {
    {"four_bar", [] { return std::make_unique<Example>("four_bar"); }, {kRussian, kEnglish}},
    {"crank_slider", [] { return std::make_unique<Example>("crank_slider"); }, {kRussian, kEnglish}},
    {"loaded_four_bar", [] { return std::make_unique<LoadedFourBar>(); }, {kRussian}},
    {"forty_nine_contours", [] { return std::make_unique<FortyNineContours>(); }, {kRussian}},
};

// The report file of `doc` with the interface in `language`, as UTF-8 lines joined by LF.
std::string ReadableReport(ModelDocument& doc, int language) {
  SolveContext ctx(doc);
  ctx.Settings.Language = language;
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  EXPECT_NE(out, nullptr);
  EXPECT_TRUE(WriteTextReport(doc, ctx, out, "|"));
  std::fclose(out);
  const std::string bytes(buffer, size);
  std::free(buffer);
  std::string text;
  for (const std::string& line : report_test::FileLines(bytes)) text += line + "\n";
  return text;
}

// "" when the texts are equal; else the first line that differs in each, with its number.
std::string FirstDifferentLine(const std::string& got, const std::string& want) {
  const std::vector<std::string> a = report_test::Split(got, '\n'), b = report_test::Split(want, '\n');
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "(no line)", y = i < b.size() ? b[i] : "(no line)";
    if (x != y) return "line " + std::to_string(i + 1) + "\n  now:  " + x + "\n  kept: " + y;
  }
  return got == want ? "" : "the same lines, other bytes";
}

}  // namespace

TEST(ExampleResults, EveryModelReportsWhatItsKeptTextSays) {
  const bool rewrite = Rewriting();
  std::set<std::string> kept;
  for (const ResultCase& c : kCases) {
    // Every report runs on a copy of the model as it was opened, so none follows another.
    const std::unique_ptr<OpenExample> model = c.make();
    for (const Language& language : c.languages)
      for (const auto& [deriv, method] : {std::pair{1, "exact"}, {0, "differences"}}) {
        const std::string file = std::string(c.name) + "." + language.name + "." + method + ".txt";
        kept.insert(file);
        SCOPED_TRACE(file);
        const std::unique_ptr<ModelDocument> copy = CopyModelDocument(model->Doc(), FolderRead::WhenOpened);
        copy->Model.DerivMethod = deriv;
        const std::string got = ReadableReport(*copy, language.code);
        const fs::path path = ResultsFolder() / file;
        if (rewrite) {
          fs::create_directories(path.parent_path());
          velt_test::WriteFileBytes(path, got);
          continue;
        }
        const std::string want = velt_test::ReadFileText(path);
        ASSERT_FALSE(want.empty()) << path << " is missing: VELT_REWRITE_RESULTS=1 writes it";
        const std::string difference = FirstDifferentLine(got, want);
        if (!difference.empty())
          ADD_FAILURE() << path.string() << " differs at " << difference
                        << "\nIf the change is meant, VELT_REWRITE_RESULTS=1 writes the files again.";
      }
  }
  // A file no case writes (a model renamed or dropped) would read as results still checked.
  for (const fs::directory_entry& entry : fs::directory_iterator(ResultsFolder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(kept.count(name) || name == ".gitattributes") << entry.path() << " belongs to no model of the test";
  }
}
