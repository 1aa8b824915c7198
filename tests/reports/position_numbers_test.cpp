// A position's values are the model's alone, whatever ran over the document before: a run
// stepping through the cycle (as the run window does) stops at a position, something else
// runs over the same document (another run, a report, an export, a module's cycle, the tracks,
// the parametric analysis, an edit, an open), and the position the run then shows and the next
// ones it steps to must hold what the ascending walk of the model as it then stands gives,
// bit for bit, in both derivative methods, and with the value argument alone (its rate by
// finite differences in either method). What the document's table shows between the two
// steps is the stopped position's solution. The four-bar is run as shipped and with links
// that carry numbers from step to step beyond the rates (a solved angle turning all the way
// round, a length and a gear from it, an accumulating angle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/calc/analyz_par.h"
#include "analysis/calc/variant_result.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "engine/vector_links.h"
#include "graphs/calc/graph_dxf.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/solution_as_found.h"
#include "modules/calc/cycle_solve.h"
#include "platform/recording_canvas.h"
#include "reports/text/text_report.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStop = 12;  // the position the stepping run stops at

// Value, rate and acceleration of vectors 1-500.
std::vector<double> MotionsOf(const Vector* table) {
  std::vector<double> out;
  for (int v = 1; v <= kMaxVectorNumber; ++v)
    for (int k = 0; k < 3; ++k) out.insert(out.end(), {table[v].Value[k], table[v].Rate[k], table[v].Accel[k]});
  return out;
}

std::string FirstDifference(const std::vector<double>& got, const std::vector<double>& want) {
  static const char* const kWhat[3] = {"value", "rate", "acceleration"};
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &want[i], sizeof(double)) != 0)
      return "vector " + std::to_string(i / 9 + 1) + ", parameter " + std::to_string(i % 9 / 3) + ", " + kWhat[i % 3] +
             ": got " + std::to_string(got[i]) + ", the ascending walk " + std::to_string(want[i]);
  return {};
}

// How the model is solved: the derivative method, and whether the value argument drives it
// alone (its rate and acceleration arguments left out).
struct Method {
  int derivative = 0;
  bool valueArgumentAlone = false;
};

void PrintTo(const Method& method, std::ostream* out) {
  *out << (method.derivative ? "exact rates" : "finite differences")
       << (method.valueArgumentAlone ? ", the value argument alone" : ", every argument");
}

void Prepare(ModelDocument& doc, const Method& method) {
  MODEL& m = doc.Model;
  m.DerivMethod = method.derivative;
  if (!method.valueArgumentAlone) return;
  int kept = 0;
  for (int i = 0; i < m.ArgCount; ++i)
    if (m.Args[i].ParamKind >= 0 && m.Args[i].ParamKind <= 2) m.Args[kept++] = m.Args[i];
  ASSERT_GE(kept, 1);
  m.ArgCount = kept;
}

// A copy of an example model folder, opened as the open command opens it.
struct Opened {
  velt_test::TempFolder temp{"velt_position_numbers"};
  velt_test::RecordingUi ui;
  std::unique_ptr<ModelDocument> doc = velt_test::NewDocument(&ui);

  explicit Opened(const char* example) { EXPECT_TRUE(Open(example)); }
  bool Open(const char* example) {
    const fs::path copy = temp.path() / example;
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / example, copy, fs::copy_options::recursive);
    std::string error;
    const bool opened = velt_test::OpenModel(*doc, copy.string(), &error);
    EXPECT_TRUE(opened) << error;
    return opened;
  }
};

using Change = std::function<void(ModelDocument&)>;

// The ascending walk of an example, prepared by `method` and changed by `change`.
std::vector<std::vector<double>> AscendingWalk(const char* example, const Method& method, const Change& change) {
  Opened o(example);
  Prepare(*o.doc, method);
  if (change) change(*o.doc);
  std::vector<std::vector<double>> out;
  SolveContext run(*o.doc);
  for (int p = 0; p < o.doc->Model.PositionCount; ++p) {
    o.doc->Model.CurrentPosition = p;
    EXPECT_TRUE(SolvePosition(run, o.doc->Model, o.doc->VectorTable())) << example << ", position " << p;
    out.push_back(MotionsOf(o.doc->VectorTable()));
  }
  return out;
}

// The coupler's length, a given value of the four-bar.
void EditCouplerLength(ModelDocument& doc) { doc.VectorTable()[2].Value[0] *= 1.02; }

// Adds to the four-bar contours whose numbers go on from one step to the next beyond the
// rates: vector 5 closes the crank (its length and angle unknown), so its angle turns all the
// way round over the cycle, and three more contours each close a vector whose parameter a
// link computes from that angle: a length r6 = r5 * alpha5 + 0.1, an angle geared to it at a
// ratio of 2, and an angle that adds it at every evaluation.
void AddLinksFromATurningAngle(ModelDocument& doc) {
  MODEL& m = doc.Model;
  Vector* t = doc.VectorTable();
  const auto contour = [&](std::initializer_list<int> vectors, int unknown) {
    int c = 1;
    while (std::find(m.ContourOrder, m.ContourOrder + m.ContourCount, c) != m.ContourOrder + m.ContourCount) ++c;
    CONTUR& k = m.Contours[c];
    k = CONTUR();
    k.VectorCount = int32_t(vectors.size());
    std::copy(vectors.begin(), vectors.end(), k.Vectors);
    k.UnknownVector[0] = k.UnknownVector[1] = unknown;
    k.UnknownKind[0] = 0;
    k.UnknownKind[1] = 1;
    k.TypeCode = 1;
    m.ContourOrder[m.ContourCount++] = c;
  };
  const auto vector = [&](int v, double r, double alpha) {
    t[v] = Vector();
    t[v].Value[0] = r;
    t[v].Value[1] = alpha;
  };
  const auto link = [&](int v, int k, int type, double coef) {
    t[v].LinkSource[k] = 5;
    t[v].LinkSourceParam[k] = 1;
    t[v].LinkType[k] = type;
    t[v].LinkCoef[k] = coef;
  };
  vector(5, t[1].Value[0], t[1].Value[1] + kPi);
  contour({1, 5}, 5);
  const int linked[3][3] = {{6, 0, LinkPlus}, {8, 1, LinkGear}, {10, 1, LinkAdd}};
  const double coefs[3] = {0.1, 2.0, 0.01};
  for (int i = 0; i < 3; ++i) {
    const int v = linked[i][0];
    vector(v, 0.05, 0.7);
    vector(v + 1, 0.05, 0.7 + kPi);
    link(v, linked[i][1], linked[i][2], coefs[i]);
    contour({v, v + 1}, v + 1);
  }
}

// The model a case runs over: the four-bar as shipped, or with the links above.
struct WalkedModel {
  const char* name;
  Change change;
};

// Both changes, in order (either may be null).
Change Both(const Change& first, const Change& second) {
  if (!first || !second) return first ? first : second;
  return [first, second](ModelDocument& doc) {
    first(doc);
    second(doc);
  };
}

// The crank's angle at the position after the stop, in the argument's own table.
void EditCrankAngleAfterStop(ModelDocument& doc) {
  MODEL& m = doc.Model;
  Arg* crank = nullptr;
  for (int i = 0; i < m.ArgCount; ++i)
    if (m.Args[i].ParamKind == 1) crank = &m.Args[i];
  ASSERT_NE(crank, nullptr);
  SeriesStore& store = doc.Series();
  ASSERT_TRUE(ArgRecOpen(store, *crank, SeriesReadWrite));
  crank->Curve.CurDefined = 1;
  crank->Curve.CurY = 4.0;
  ASSERT_TRUE(ArgRecWrite(store, *crank, SeriesOpPut, kStop + 1, m.PositionCount));
  ASSERT_TRUE(ArgRecOpen(store, *crank, SeriesClose));
}

// The parametric analysis's result over the whole cycle: the coupler's length tried in three
// variants, on a copy of the model as the analysis window computes.
void AnalysisPass(ModelDocument& doc) {
  AnalysisData data;
  OpenAnalysisData(doc, data);
  Analyz_Par& rec = data.Current();
  rec.Kind = AnalysisValueR;
  rec.VarVector = 2;
  rec.Series.DisplayOption = 0;
  const int n = doc.Model.PositionCount;
  const double length = doc.VectorTable()[2].Value[0];
  SeriesStore& store = data.Store();
  ASSERT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpBlank, 0, n));
  for (auto [pos, value] : {std::pair{0, length}, {10, 1.05 * length}, {n - 1, 0.95 * length}}) {
    rec.Series.Curve.CurDefined = 1;
    rec.Series.Curve.CurY = value;
    ASSERT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpPut, pos, n));
  }
  ASSERT_TRUE(ArgRecFill(store, rec.Series, n));
  AnalysisDrawState state;
  RecordingCanvas canvas(900, 600);
  const std::unique_ptr<ModelDocument> copy = CopyModelDocument(doc);
  SolveContext ctx(*copy);
  EXPECT_TRUE(DrawAnalysisResultView({.doc = *copy, .ctx = ctx, .data = data, .state = state, .mode = 0},
                                     AnalysisAreaOf(0, 900, 600, 600), canvas));
  CloseAnalysisData(data);
}

// What runs between two steps of the stepping run.
struct Between {
  Between(const char* n, std::function<void(Opened&)> r, const char* e = "four_bar", Change c = nullptr,
          bool shows = true)
      : name(n), run(std::move(r)), example(e), change(std::move(c)), showsStop(shows) {}
  const char* name;
  std::function<void(Opened&)> run;
  // The model the next steps must show: the example and the change made to it.
  const char* example;
  Change change;
  // Whether the table still shows the stopped position afterwards (the model is the same).
  bool showsStop;
};

std::vector<Between> Cases() {
  return {
      {"another run solving the stopped position",
       [](Opened& o) {
         SolveContext other(*o.doc);
         ASSERT_TRUE(SolvePosition(other, o.doc->Model, o.doc->VectorTable()));
       }},
      {"another run solving the last position and leaving the model there",
       [](Opened& o) {
         {
           SolveContext other(*o.doc);
           o.doc->Model.CurrentPosition = o.doc->Model.PositionCount - 1;
           ASSERT_TRUE(SolvePosition(other, o.doc->Model, o.doc->VectorTable()));
         }
         // The position set back by hand, as a window that forgot to solve it again would.
         o.doc->Model.CurrentPosition = kStop;
       },
       "four_bar", nullptr, false},
      {"a text report",
       [](Opened& o) {
         SolveContext ctx(*o.doc);
         const fs::path path = o.temp.path() / "report.txt";
         std::FILE* f = std::fopen(path.c_str(), "wb");
         ASSERT_NE(f, nullptr);
         EXPECT_TRUE(WriteTextReport(*o.doc, ctx, f, "|"));
         std::fclose(f);
       }},
      {"the graphs' DXF export",
       [](Opened& o) {
         SolveContext ctx(*o.doc);
         std::string error;
         EXPECT_TRUE(ExportGraphDxf(*o.doc, ctx, o.temp.path() / "zor_gr.dxf", error)) << error;
       }},
      {"a module's cycle",
       [](Opened& o) {
         SolveContext ctx(*o.doc);
         EXPECT_TRUE(SolveCycle(*o.doc, ctx, [](int) {}).empty());
       }},
      {"the tracks",
       [](Opened& o) {
         SolveContext ctx(*o.doc);
         EXPECT_TRUE(ComputeTracks(*o.doc, ctx, 1));
       }},
      {"the parametric analysis's pass", [](Opened& o) { AnalysisPass(*o.doc); }},
      {"the contours closed again by themselves",
       [](Opened& o) {
         SolveContext ctx(*o.doc);
         SolveContoursOnly(ctx, o.doc->Model, o.doc->VectorTable());
       },
       "four_bar", nullptr, false},
      {"a pass over other positions that puts back the solution it found",
       [](Opened& o) {
         SolutionAsFound found(*o.doc);
         {
           SolveContext ctx(*o.doc);
           for (int p = 20; p < 25; ++p) {
             o.doc->Model.CurrentPosition = p;
             ASSERT_TRUE(SolvePosition(ctx, o.doc->Model, o.doc->VectorTable()));
           }
           found.PutBack(*o.doc);
         }
       }},
      {"a given length edited", [](Opened& o) { EditCouplerLength(*o.doc); }, "four_bar", &EditCouplerLength, false},
      {"an argument's table edited", [](Opened& o) { EditCrankAngleAfterStop(*o.doc); }, "four_bar",
       &EditCrankAngleAfterStop, true},
      {"another model opened", [](Opened& o) { ASSERT_TRUE(o.Open("crank_slider")); }, "crank_slider", nullptr, false},
  };
}

// A run of model `change` (null: the four-bar as shipped) stepping to the stop, each case run,
// and the next steps: every one the ascending walk's.
void RunBetweenSteps(const Method& method, const Change& change) {
  const std::vector<std::vector<double>> plain = AscendingWalk("four_bar", method, change);
  for (const Between& between : Cases()) {
    SCOPED_TRACE(between.name);
    const bool same = between.example == std::string("four_bar");
    const std::vector<std::vector<double>> expected =
        same && !between.change ? plain
                                : AscendingWalk(between.example, method, same ? Both(change, between.change) : nullptr);
    Opened o("four_bar");
    Prepare(*o.doc, method);
    if (change) change(*o.doc);
    MODEL& m = o.doc->Model;
    SolveContext run(*o.doc);
    for (int p = 0; p <= kStop; ++p) {
      m.CurrentPosition = p;
      ASSERT_TRUE(SolvePosition(run, m, o.doc->VectorTable()));
    }
    ASSERT_EQ(FirstDifference(MotionsOf(o.doc->VectorTable()), plain[kStop]), "");

    between.run(o);
    if (::testing::Test::HasFatalFailure()) return;
    if (!same) {
      // The model opened comes at its own position.
      Prepare(*o.doc, method);
    } else {
      ASSERT_EQ(m.CurrentPosition, kStop);
    }
    if (between.showsStop) {
      EXPECT_EQ(FirstDifference(MotionsOf(o.doc->VectorTable()), plain[kStop]), "");
    }

    for (int p : {kStop + 1, kStop + 2, kStop}) {
      m.CurrentPosition = p;
      ASSERT_TRUE(SolvePosition(run, m, o.doc->VectorTable()));
      EXPECT_EQ(FirstDifference(MotionsOf(o.doc->VectorTable()), expected[p]), "") << "position " << p;
    }
    EXPECT_TRUE(run.Problems.Empty()) << run.Problems.Summary(1);
  }
}

class PositionNumbers : public ::testing::TestWithParam<Method> {};

TEST_P(PositionNumbers, AfterAnythingElseRanTheRunShowsTheAscendingWalksValues) {
  const Method method = GetParam();
  for (const WalkedModel& model :
       {WalkedModel{"the four-bar", nullptr},
        WalkedModel{"the four-bar with links from a turning angle", &AddLinksFromATurningAngle}}) {
    SCOPED_TRACE(model.name);
    RunBetweenSteps(method, model.change);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, PositionNumbers,
                         ::testing::Values(Method{0, false}, Method{1, false}, Method{0, true}, Method{1, true}),
                         [](const ::testing::TestParamInfo<Method>& info) {
                           return std::string(info.param.derivative ? "ExactRates" : "FiniteDifferences") +
                                  (info.param.valueArgumentAlone ? "ValueArgumentAlone" : "AllArguments");
                         });

}  // namespace
