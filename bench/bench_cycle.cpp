// Whole cycles of 721 positions of planar models built from N four-bar contours that share
// one driven crank, solved with exact rates and with finite differences. Prints the time
// per position and per contour solve (seconds, with SI prefixes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/solve_position.h"

namespace {

constexpr int kPositions = 721;

std::map<std::string, std::vector<double>>& Values() {
    static std::map<std::string, std::vector<double>> values;
    return values;
}

// Series values from memory, read the way the series files are read.
bool ReadMemory(Arg& series, int pos) {
    series.Curve.PrevY = series.Curve.CurY;
    auto it = Values().find(series.FileName);
    if (it == Values().end() || pos < 0 || pos >= int(it->second.size())) return false;
    series.Curve.CurY = it->second[pos];
    return true;
}

struct Model {
    std::unique_ptr<MODEL> model = std::make_unique<MODEL>();
    std::vector<Vector> table = std::vector<Vector>(VectorTableSize);
};

void SetVector(Vector& v, double r, double a) {
    v.Value[0] = r;
    v.Value[1] = a;
    v.Value[2] = 0.0;
}

void AddArg(MODEL& m, int v, int kind, const char* name, std::vector<double> values) {
    Arg& a = m.Args[m.ArgCount++];
    a.VectorNo = v;
    a.ParamKind = kind;
    std::strcpy(a.FileName, name);
    Values()[name] = std::move(values);
}

// Crank vector 1 drives contours 1..n; contour i holds the crank, its coupler 3i-1, its
// rocker 3i and its ground 3i+1 (slightly different proportions per contour).
void Build(Model& w, int n, int derivMethod) {
    MODEL& m = *w.model;
    const double period = 0.05;
    const double omega = 2 * M_PI / period;
    m.PositionCount = kPositions;
    m.CurrentPosition = 0;
    m.DerivMethod = derivMethod;
    m.Tip_Mod = 0;
    m.ArgCount = 0;
    m.ContourCount = 0;
    std::strcpy(m.TimeArg.FileName, "time");
    std::vector<double> t(kPositions), angle(kPositions), rate(kPositions, omega), accel(kPositions, 0.0);
    for (int k = 0; k < kPositions; ++k) {
        t[k] = period * k / (kPositions - 1);
        angle[k] = 0.3 + omega * t[k];
    }
    Values()["time"] = t;
    SetVector(w.table[1], 1.0, 0.3);
    AddArg(m, 1, 1, "angle", angle);
    AddArg(m, 1, 4, "rate", rate);
    AddArg(m, 1, 7, "accel", accel);
    for (int i = 1; i <= n; ++i) {
        const double s = 1.0 + 0.01 * i;
        const int coupler = 3 * i - 1, rocker = 3 * i, ground = 3 * i + 1;
        SetVector(w.table[coupler], 3.5 * s, 1.0);
        SetVector(w.table[rocker], 3.0 * s, -1.5);
        SetVector(w.table[ground], 4.0 * s, M_PI);
        CONTUR& c = m.Contours[i];
        c = CONTUR();
        c.VectorCount = 4;
        c.Vectors[0] = 1, c.Vectors[1] = coupler, c.Vectors[2] = rocker, c.Vectors[3] = ground;
        c.UnknownVector[0] = coupler, c.UnknownKind[0] = 1;
        c.UnknownVector[1] = rocker, c.UnknownKind[1] = 1;
        c.TypeCode = 4;
        c.VariantCode = 1 + (i % 2);
        m.ContourOrder[m.ContourCount++] = i;
    }
}

void BM_Cycle(benchmark::State& state) {
    const int n = int(state.range(0));
    const int deriv = int(state.range(1));
    SolverEnvironment saved = Solver();
    Solver().ReadSeries = &ReadMemory;
    Solver().ShowStatus = nullptr;
    Solver().Dop = nullptr;
    Model w;
    Build(w, n, deriv);
    int broken = 0;
    for (auto _ : state) {
        for (int k = 0; k < kPositions; ++k) {
            w.model->CurrentPosition = k;
            SolvePosition(*w.model, w.table.data());
        }
        benchmark::DoNotOptimize(w.table.data());
    }
    for (int i = 1; i <= n; ++i) broken += w.model->Contours[i].Failure.Broken;
    if (broken) state.SkipWithError("a contour of the benchmark model did not close");
    state.SetLabel(deriv ? "exact rates" : "finite differences");
    using C = benchmark::Counter;
    state.counters["per_position"] = C(kPositions, C::kIsIterationInvariantRate | C::kInvert);
    state.counters["per_contour"] = C(double(kPositions) * n, C::kIsIterationInvariantRate | C::kInvert);
    Solver() = saved;
}

BENCHMARK(BM_Cycle)
    ->ArgNames({"contours", "exact"})
    ->ArgsProduct({{1, 5, 10, 25, 49}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
