#include "engine/solve_position.h"

#include <cmath>
#include <cstring>

#include "engine/contour_closure.h"
#include "engine/contour_rates.h"
#include "engine/planar_solvers.h"
#include "engine/spatial_solvers3.h"
#include "engine/vector_links.h"
#include "model/model_data.h"
#include "model/config_ini.h"
#include "model/fp_region.h"
#include "model/series.h"
#include "texts/lang_text.h"

namespace {

using Real = long double;

// ---- Vector links ---------------------------------------------------------------------

// The link pass over one contour: 1 when it took the contour over (closed it, or marked
// it as not closable); the contour solver then does not run.
int RunLinkPass(CONTUR& contour, int spatial, int derivMethod, int pos, int argCount,
                int variantCode, double dt, const Arg* args, Vector* table, int excludedVector) {
    // A contour none of whose vectors has a link starts no chain: the pass would evaluate
    // nothing and leave the contour to its solver.
    bool anyLink = false;
    for (int i = 0; i < contour.VectorCount && !anyLink; ++i) {
        const int v = contour.Vectors[i];
        if (v == excludedVector) continue;
        for (int j = 0; j <= 1 + spatial; ++j)
            if (table[v].LinkSourceParam[j] != LinkParamNone) anyLink = true;
    }
    if (!anyLink) return 0;
    return SolveVectorLinks(contour, spatial, derivMethod, pos, argCount, variantCode, dt, args,
                            table, excludedVector);
}

// Evaluation of one link: link-coefficient arguments and the angle sweep's follower.
constexpr VectorLinkEvaluator kLinkEvaluator = &ApplyVectorLink;

void ApplyLink(int withRates, int vector, int param, Vector* table) {
    kLinkEvaluator(withRates, vector, param, table);
}

// ---- Helpers --------------------------------------------------------------------------

bool ValidVector(int v) { return v >= 0 && v <= MaxVectorNumber; }
bool ValidKind(int k) { return k >= 0 && k <= 2; }

bool Finite(const Vector& v) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(v.Value[k]) || !std::isfinite(v.Rate[k]) || !std::isfinite(v.Accel[k]))
            return false;
    return true;
}

// The vectors of a contour's solve step that may change, kept to be restored when the step
// fails numerically.
struct SavedVectors {
    int count = 0;
    int numbers[8];
    alignas(Vector) unsigned char records[8][sizeof(Vector)];  // raw copies, no construction

    void Add(int v, const Vector* table) {
        for (int i = 0; i < count; ++i)
            if (numbers[i] == v) return;
        if (count == 8) return;
        numbers[count] = v;
        std::memcpy(records[count], &table[v], sizeof(Vector));
        ++count;
    }
    bool AllFinite(const Vector* table) const {
        for (int i = 0; i < count; ++i)
            if (!Finite(table[numbers[i]])) return false;
        return true;
    }
    void Restore(Vector* table) const {
        for (int i = 0; i < count; ++i)
            std::memcpy(static_cast<void*>(&table[numbers[i]]), records[i], sizeof(Vector));
    }
};

// A contour whose record cannot be used safely (vector numbers or counts out of range).
bool ContourUsable(const CONTUR& c) {
    if (c.VectorCount < 1 || c.VectorCount > ContourVectorMax) return false;
    for (int i = 0; i < c.VectorCount; ++i)
        if (!ValidVector(c.Vectors[i])) return false;
    for (int s = 0; s < UnknownSlotCount; ++s) {
        if (c.UnknownKind[s] == UnknownKindNone) continue;
        if (!ValidKind(c.UnknownKind[s]) || !ValidVector(c.UnknownVector[s])) return false;
    }
    return true;
}

int FirstUnknownVector(const CONTUR& c) {
    for (int s = 0; s < UnknownSlotCount; ++s)
        if (c.UnknownKind[s] != UnknownKindNone) return c.UnknownVector[s];
    return 0;
}

struct Step {
    int pos = 0;
    double dt = 0.0;  // time step of the position
    double dA = 0.0;  // step of the argument differences (0 in intermediate mode)
};

// Time step of position pos from the time series: t(pos) - t(pos - 1), or t(1) - t(0) at
// position 0. The series is left with t(pos) as its current value (t(1) at position 0).
double ReadTimeStep(Arg& time, int pos, SeriesReadFn read) {
    // Both records are read here, so the step does not depend on what the series held before.
    if (pos <= 0) {
        read(time, 0);
        read(time, 1);
    } else {
        read(time, pos - 1);
        read(time, pos);
    }
    const Real dt = Real(time.Curve.CurY) - Real(time.Curve.PrevY);
    return std::isfinite(double(dt)) ? double(dt) : 0.0;
}

// One model argument at the position (value, rate, acceleration or link coefficient).
void ApplyArgument(Arg& a, const Step& st, Vector* table, SeriesReadFn read) {
    const int v = a.VectorNo;
    const int kind = a.ParamKind;
    if (v < 1 || v > MaxVectorNumber) return;
    read(a, st.pos);
    const double value = a.Curve.CurY;
    Vector& vec = table[v];
    if (kind >= 0 && kind <= 2) {
        const double old = vec.Value[kind];
        vec.Value[kind] = value;
        if (st.pos == 0) {
            vec.Rate[kind] = 0.0;
            vec.Accel[kind] = 0.0;
            read(a, st.pos + 1);
            FiniteDifferenceParam(vec, kind, a.Curve.CurY, value, st.dA);
            read(a, st.pos);
            vec.Accel[kind] = 0.0;
        } else {
            FiniteDifferenceParam(vec, kind, value, old, st.dA);
        }
    } else if (kind >= 3 && kind <= 5) {
        vec.Rate[kind - 3] = value;
    } else if (kind >= 6 && kind <= 8) {
        vec.Accel[kind - 6] = value;
    } else if (kind >= 9 && kind <= 11) {
        const int p = kind - 9;
        const double old = vec.Value[p];
        vec.LinkCoef[p] = value;
        ApplyLink(0, v, p, table);
        if (st.pos != 0) {
            FiniteDifferenceParam(vec, p, vec.Value[p], old, st.dA);
        } else {
            vec.Rate[p] = 0.0;
            vec.Accel[p] = 0.0;
            const double keptValue = vec.Value[p];
            const double keptCoef = vec.LinkCoef[p];
            read(a, st.pos + 1);
            vec.LinkCoef[p] = a.Curve.CurY;
            ApplyLink(0, v, p, table);
            FiniteDifferenceParam(vec, p, vec.Value[p], keptValue, st.dA);
            vec.Value[p] = keptValue;
            vec.LinkCoef[p] = keptCoef;
            vec.Accel[p] = 0.0;
            read(a, st.pos);
        }
    }
}

// Which of the two halves of the solver runs.
enum class Pass { Full, ContoursOnly };

// Closes contour c (1-49) of the model: the branch, the link pass, the solver of its type
// code and the rates of its unknowns. Returns true when a planar contour was solved
// without its links (the status bar names it).
bool SolveOneContour(MODEL& model, int c, Vector* table, const Step& st, int argCount, Arg* args,
                     Pass pass) {
    CONTUR& C = model.Contours[c];
    const int pos = st.pos;
    const bool full = pass == Pass::Full;
    const int spatial = model.Tip_Mod ? 1 : 0;
    // Unknown slots that get finite-difference rates: two in the plane, three in space and
    // for the planar angle sweep, whose third angle is an unknown as well.
    const int slots = (spatial || C.TypeCode == 5) ? 3 : 2;
    const int derivFd = model.DerivMethod == 0;

    C.VariantNow = EffectiveBranch(C, pos, model.PositionCount, full);

    if (!ContourUsable(C)) {
        SetContourBroken(C.Failure, 0, 0.0);
        return false;
    }

    // Values of the unknowns before the solve: the old values of the finite differences.
    double kept[3] = {0.0, 0.0, 0.0};
    for (int s = 0; s < slots; ++s) {
        if (C.UnknownKind[s] == UnknownKindNone) continue;
        Vector& u = table[C.UnknownVector[s]];
        const int k = C.UnknownKind[s];
        kept[s] = u.Value[k];
        if (pos == 0 && (full || derivFd)) {
            u.Rate[k] = 0.0;
            u.Accel[k] = 0.0;
        }
    }

    // Planar collapses take the branch in force at this position, as the planar solvers do.
    if (RunLinkPass(C, spatial, model.DerivMethod, pos, argCount, spatial ? C.VariantCode : C.VariantNow,
                    st.dA, args, table, full ? 0 : -1) != 0)
        return false;
    const bool planarWithoutLinks = full && !spatial;

    // Unknowns handed to the solver, without the empty slots.
    int first = C.UnknownVector[0], second = C.UnknownVector[1], third = C.UnknownVector[2];
    int k0 = C.UnknownKind[0], k1 = C.UnknownKind[1], k2 = C.UnknownKind[2];
    if (k0 == UnknownKindNone) {
        first = second, second = third;
        k0 = k1, k1 = k2;
    }
    if (k1 == UnknownKindNone) {
        second = third;
        k1 = k2;
    }

    // A contour without a type code is not solved; the contour-only pass clears its record.
    const int code = C.TypeCode;
    if (code == 0) {
        if (!full) C.Failure = Close_Contur();
        return planarWithoutLinks;
    }
    C.Failure = Close_Contur();

    SavedVectors saved;
    for (int s = 0; s < UnknownSlotCount; ++s)
        if (C.UnknownKind[s] != UnknownKindNone) saved.Add(C.UnknownVector[s], table);
    saved.Add(0, table);

    const int count = C.VectorCount;
    const int32_t* vectors = C.Vectors;
    const bool applyNearest = full || pos != 0;
    auto nearest = [&](int v, double before) {
        if (applyNearest) table[v].Value[1] = AngleNearest(before, table[v].Value[1]);
    };

    // Planar codes need their unknowns present (a type code read from a file may not fit
    // the slots).
    const int present = (k0 != UnknownKindNone) + (k1 != UnknownKindNone) + (k2 != UnknownKindNone);
    const int needed = (code >= 1 && code <= 4) ? 2 : code == 5 ? 3 : 0;
    bool solved = present >= needed;  // false: no solver, or the record cannot be used
    bool ratesOk = true;  // false: a singular rate system left rates as they were
    CONTUR* next = nullptr;
    const FpError fe = FpRun([&] {
        if (!solved) return;
        switch (code) {
        case 1: {
            const double before = table[first].Value[1];
            SolveContourOneVector(count, vectors, first, table);
            nearest(first, before);
            break;
        }
        case 2:
            SolveContourTwoLengths(count, vectors, first, second, table, C.Failure);
            break;
        case 3: {
            const int av = k1 == 0 ? first : second;
            const double before = table[av].Value[1];
            SolveContourLengthAngle(count, vectors, k0, first, k1, second, C.VariantNow, table,
                                    C.Failure);
            nearest(av, before);
            break;
        }
        case 4: {
            const double b1 = table[first].Value[1], b2 = table[second].Value[1];
            SolveContourTwoAngles(count, vectors, first, second, C.VariantNow, table, C.Failure);
            nearest(first, b1);
            nearest(second, b2);
            break;
        }
        case 5: {
            // The angle sweep is coupled to the next contour record, which contour 49 lacks.
            if (c + 1 > MaxContourNumber || !ContourUsable(model.Contours[c + 1])) {
                solved = false;
                break;
            }
            next = &model.Contours[c + 1];
            bool nextOk = true;
            for (int s = 0; s < UnknownSlotCount; ++s) nextOk = nextOk && ValidVector(next->UnknownVector[s]);
            if (!nextOk) {
                solved = false;
                break;
            }
            for (int s = 0; s < UnknownSlotCount; ++s) saved.Add(next->UnknownVector[s], table);
            const double b2 = table[second].Value[1], b3 = table[third].Value[1];
            SolveContourAngleSweep(count, vectors, next->VectorCount, next->Vectors, first, second,
                                   third, next->UnknownVector[0], next->UnknownVector[1],
                                   next->UnknownVector[2], C.VariantNow, table, model.Units,
                                   C.Failure, next->Failure, kLinkEvaluator);
            nearest(second, b2);
            nearest(third, b3);
            break;
        }
        default:
            // The spatial solvers mark the codes they have no method for as not closed.
            if (code >= 11 && code <= 30)
                SolveSpatialContour(code, count, vectors, k0, first, k1, second, k2, third,
                                    C.VariantCode, table, C.Failure);
            else
                solved = false;
            break;
        }
        if (solved) CheckContourClosed(model, c, table);
        if (!solved || !full) return;

        // Rates of the unknowns, in the same watched region. The angle sweep's three angles
        // are coupled to the next contour (its first angle is really fixed there): their
        // exact rates come from the system of both contours.
        if (derivFd) {
            for (int s = 0; s < slots; ++s) {
                const int k = C.UnknownKind[s];
                if (k == UnknownKindNone) continue;
                Vector& u = table[C.UnknownVector[s]];
                if (pos == 0) {
                    u.Rate[k] = 0.0;
                    u.Accel[k] = 0.0;
                } else {
                    FiniteDifferenceParam(u, k, u.Value[k], kept[s], st.dt);
                    if (pos == 1) u.Accel[k] = 0.0;
                }
            }
        } else if (code == 5) {
            ratesOk = SolveAngleSweepRates(count, vectors, next->VectorCount, next->Vectors, first,
                                           second, third, next->UnknownVector[1],
                                           next->UnknownVector[2], table, kLinkEvaluator);
        } else {
            ratesOk = SolveContourRates(spatial, count, vectors, C.UnknownVector[0],
                                        C.UnknownVector[1], C.UnknownVector[2], C.UnknownKind[0],
                                        C.UnknownKind[1], C.UnknownKind[2], table);
        }
    });

    if (!solved) {
        saved.Restore(table);
        SetContourBroken(C.Failure, FirstUnknownVector(C), 0.0);
        return planarWithoutLinks;
    }
    if (fe != FpError::None || !saved.AllFinite(table)) {
        // Solve or rates ran into an invalid operation, a division by zero or an overflow.
        saved.Restore(table);
        SetContourBroken(C.Failure, FirstUnknownVector(C), 0.0);
        return planarWithoutLinks;
    }
    if (!ratesOk && !C.Failure.Broken) SetContourBroken(C.Failure, FirstUnknownVector(C), 0.0);
    return planarWithoutLinks;
}

int ClampedCount(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

void SolveContours(MODEL& model, Vector* table, const Step& st, int argCount, Arg* args,
                   Pass pass, int& lastStatusContour) {
    const int n = ClampedCount(model.ContourCount, ModelContourCount);
    for (int i = 0; i < n; ++i) {
        const int c = model.ContourOrder[i];
        if (c < 1 || c > MaxContourNumber) continue;
        if (SolveOneContour(model, c, table, st, argCount, args, pass)) lastStatusContour = c;
    }
}

bool DefaultSeriesRead(Arg& series, int pos) { return ArgRecShiftRead(series, pos); }

}  // namespace

SolverEnvironment::SolverEnvironment()
    : ReadSeries(&DefaultSeriesRead), Dop(&Model_dop), ShowStatus(nullptr) {}

SolverEnvironment& Solver() {
    static SolverEnvironment env;
    return env;
}

double AngleNearest(double before, double after) {
    if (!std::isfinite(before) || !std::isfinite(after)) return after;
    const Real turn = SolverTwoPi;
    const Real q = (Real(before) - Real(after)) / turn;
    // Whole turns nearest the previous angle, whatever their number (no table of turns).
    if (std::fabs(q) < 0.5L) return after;  // already within half a turn
    return double(Real(after) + std::nearbyint(q) * turn);
}

int EffectiveBranch(const CONTUR& contour, int pos, int positionCount, bool halfCycle) {
    const int v = contour.VariantCode;
    if (v <= 2) return v;
    if (!halfCycle && v > 4) return v;
    int a = 0, h = 0;
    if (v >= 5 && halfCycle) {
        a = 2;
        h = (positionCount - 1) / 2 - 1;
        if (pos <= h) h = 0;
    }
    if (v != a + 3 && v != a + 4) return v;
    const int start = v == a + 3 ? 1 : 2;
    const int other = 3 - start;
    int branch = start;
    if (pos - h > contour.SwitchPos1) branch = other;
    if (pos - h > contour.SwitchPos2 && contour.SwitchPos1 != contour.SwitchPos2) branch = start;
    return branch;
}

std::string ContourStatusText(int contour, int typeCode, int branch) {
    return LangText(LangEnglish, 230604) + std::to_string(contour) + " PL" +
           std::to_string(typeCode) + LangText(LangEnglish, 230606) + std::to_string(branch);
}

void ApplyDopArgument(MODEL& dop, int i, Vector* table, double dt) {
    if (i < 0 || i >= ModelArgCount) return;
    Arg& a = dop.Args[i];
    const int v = a.VectorNo;
    const int kind = a.ParamKind;
    if (v < 1 || v > MaxVectorNumber) return;
    SeriesReadFn read = Solver().ReadSeries;
    const int pd = dop.CurrentPosition;
    read(a, pd);
    const double value = a.Curve.CurY;
    Vector& vec = table[v];
    if (kind >= 0 && kind <= 2) {
        const double old = vec.Value[kind];
        vec.Value[kind] = value;
        if (pd == 0) {
            vec.Rate[kind] = 0.0;
            vec.Accel[kind] = 0.0;
            read(a, 1);
            FiniteDifferenceParam(vec, kind, a.Curve.CurY, value, dt);
            vec.Accel[kind] = 0.0;
        } else {
            FiniteDifferenceParam(vec, kind, value, old, dt);
        }
    } else if (kind >= 3 && kind <= 5) {
        vec.Rate[kind - 3] = value;
    } else if (kind >= 6 && kind <= 8) {
        vec.Accel[kind - 6] = value;
    } else if (kind >= 9 && kind <= 11) {
        vec.LinkCoef[kind - 9] = value;
    }
    a.Curve.CurY = value;
}

void SolvePosition(MODEL& model, Vector* table) {
    SolverEnvironment& env = Solver();
    SeriesReadFn read = env.ReadSeries ? env.ReadSeries : &DefaultSeriesRead;
    MODEL* dop = env.Dop;
    const bool intermediate =
        CfgUseIntermediateArgs == 1 && CfgIntermediateOverMain == 0 && dop != nullptr && dop != &model;

    Step st;
    if (intermediate) {
        st.pos = dop->CurrentPosition;
        st.dt = ReadTimeStep(dop->TimeArg, st.pos, read);
        st.dA = 0.0;
    } else {
        st.pos = model.CurrentPosition;
        st.dt = ReadTimeStep(model.TimeArg, st.pos, read);
        st.dA = st.dt;
    }
    if (st.pos < 0) st.pos = 0;

    const int argCount = ClampedCount(model.ArgCount, ModelArgCount);
    for (int i = 0; i < argCount; ++i) ApplyArgument(model.Args[i], st, table, read);

    Arg* linkArgs = model.Args;
    int linkArgCount = argCount;
    if (intermediate) {
        const int dopArgs = ClampedCount(dop->ArgCount, ModelArgCount);
        if (dop->PositionCount != 0)
            for (int i = 0; i < dopArgs; ++i) ApplyDopArgument(*dop, i, table, st.dt);
        linkArgs = dop->Args;
        linkArgCount = dopArgs;
    }

    int statusContour = 0;
    SolveContours(model, table, st, linkArgCount, linkArgs, Pass::Full, statusContour);
    if (statusContour != 0 && env.ShowStatus) {
        const CONTUR& C = model.Contours[statusContour];
        env.ShowStatus(ContourStatusText(statusContour, C.TypeCode, C.VariantNow));
    }
}

void SolveContoursOnly(MODEL& model, Vector* table) {
    Step st;
    st.pos = model.CurrentPosition < 0 ? 0 : model.CurrentPosition;
    st.dt = double(Real(model.TimeArg.Curve.CurY) - Real(model.TimeArg.Curve.PrevY));
    st.dA = st.dt;
    int statusContour = 0;
    SolveContours(model, table, st, ClampedCount(model.ArgCount, ModelArgCount), model.Args,
                  Pass::ContoursOnly, statusContour);
}
