#pragma once
// Small models for the module tests: a centred crank-slider driven through a given crank
// angle range, built in a temporary working folder with real series files, and the engine
// settings a test changes, put back afterwards.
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
#include "engine/solve_position.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_record.h"
#include "model/series.h"
#include "model/vector_record.h"
#include "tests/support/temp_folder.h"

namespace modfix {

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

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

// Writes `values` as the key records of a new series file `name` bound to `series`.
inline void WriteKeySeries(Arg& series, const std::string& name, const std::vector<double>& values) {
    SetFixedText(series.FileName, name);
    ASSERT_TRUE(ArgRecOpen(series, SeriesCreate)) << name;
    for (std::size_t i = 0; i < values.size(); ++i) {
        series.Curve.CurDefined = 1;
        series.Curve.CurY = values[i];
        ASSERT_TRUE(ArgRecWrite(series, SeriesOpPut, static_cast<int>(i), static_cast<int>(values.size())));
    }
    ASSERT_TRUE(ArgRecOpen(series, SeriesClose));
}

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
    c.UnknownKind[2] = UnknownKindNone;
    c.VariantCode = 1;
    c.StartMode = 0;
    ClassifyContour(c, 0);
    EXPECT_NE(c.TypeCode, 0) << "the contour was not classified";
}

// The solver's environment and the settings of intermediate positions, as the program
// starts; put back when the scope ends.
class EngineScope {
public:
    EngineScope()
        : solver_(Solver()), intermediate_(CfgUseIntermediateArgs), over_(CfgIntermediateOverMain),
          points_(CfgPointCount) {
        Solver() = SolverEnvironment();
        CfgUseIntermediateArgs = 0;
        CfgIntermediateOverMain = 0;
        CfgPointCount = 0;
    }
    ~EngineScope() {
        Solver() = solver_;
        CfgUseIntermediateArgs = intermediate_;
        CfgIntermediateOverMain = over_;
        CfgPointCount = points_;
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    SolverEnvironment solver_;
    int32_t intermediate_, over_, points_;
};

// A centred crank-slider: crank O->A (vector 1, length r, driven by its angle, rate and
// acceleration), rod A->B (vector 2, length l), slider B->O (vector 4, along the X axis, its
// length the piston's distance from the crank axis). The crank turns uniformly from
// `alphaFrom` to `alphaTo` over `positions` positions and `period` seconds. Force series
// "cs.f0" - "cs.f3" exist with blank records; the model has no forces in use.
struct CrankSlider {
    EngineScope engine;
    velt_test::WorkingTempFolder folder{"velt_modules"};
    std::unique_ptr<MODEL> model = std::make_unique<MODEL>();
    std::vector<Vector> table = std::vector<Vector>(VectorTableSize);
    double r, l;

    CrankSlider(double crank, double rod, int positions, double alphaFrom, double alphaTo, double period = 1.0)
        : r(crank), l(rod) {
        MODEL& m = *model;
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
        WriteKeySeries(m.Args[0], "cs.a0", alpha);
        WriteKeySeries(m.Args[1], "cs.a1", rate);
        WriteKeySeries(m.Args[2], "cs.a2", accel);
        WriteKeySeries(m.TimeArg, "cs.twr", time);
        m.Loads.ForceCount = 0;
        for (int k = 0; k < LoadRecordCount; ++k) {
            Force_1& f = m.Loads.Forces[k];
            SetFixedText(f.FileName, "cs.f" + std::to_string(k));
            EXPECT_TRUE(ArgRecOpen(f, SeriesCreate));
            EXPECT_TRUE(ArgRecWrite(f, SeriesOpBlank, 0, positions));
            EXPECT_TRUE(ArgRecOpen(f, SeriesClose));
        }
    }
    ~CrankSlider() { SeriesCloseAllIn(model.get(), sizeof(MODEL)); }

    // The piston's distance from the crank axis at crank angle a.
    double Slider(double a) const { return r * std::cos(a) + std::sqrt(l * l - r * r * std::sin(a) * std::sin(a)); }

    // Assembles the vectors at crank angle a, the slider on the +X side.
    void Place(double a) {
        const double x = Slider(a);
        SetVector(1, r, a);
        SetVector(2, l, std::atan2(-r * std::sin(a), x - r * std::cos(a)));
        SetVector(4, x, kPi);
    }
    void SetVector(int v, double length, double alpha) {
        table[v].Value[0] = length;
        table[v].Value[1] = alpha;
        table[v].Value[2] = 0.0;
    }

    Vector* Table() { return table.data(); }
    fs::path File(const std::string& name) const { return folder.path() / name; }
    std::vector<Record> Force(int record) const {
        return ReadSeriesFile(File("cs.f" + std::to_string(record - 1)));
    }
};

}  // namespace modfix
