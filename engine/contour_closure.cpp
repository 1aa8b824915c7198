#include "engine/contour_closure.h"

#include <algorithm>
#include <cmath>

#include "engine/extended_math.h"
#include "engine/planar_solvers.h"

namespace {

using Real = long double;

void CheckRecord(int spatial, CONTUR& contour, const Vector* table) {
    if (contour.Failure.Broken) return;
    if (ContourCloses(spatial, contour.VectorCount, contour.Vectors, table)) return;
    int first = 0;
    for (int s = UnknownSlotCount - 1; s >= 0; --s)
        if (contour.UnknownKind[s] != UnknownKindNone) first = contour.UnknownVector[s];
    SetContourBroken(contour.Failure, first, 0.0);
}

}  // namespace

bool ContourCloses(int spatial, int count, const int32_t* vectors, const Vector* table) {
    Real sum[3] = {0, 0, 0}, size = 0;
    const int n = std::clamp(count, 0, ContourVectorMax);
    for (int i = 0; i < n; ++i) {
        const int v = vectors[i];
        if (v < 0 || v >= VectorTableSize) continue;
        const Real r = table[v].Value[0];
        Real sa, ca, sb = 0, cb = 1;
        SinCosExt(table[v].Value[1], sa, ca);
        if (spatial) SinCosExt(table[v].Value[2], sb, cb);
        sum[0] += r * ca * cb;
        sum[1] += r * sa;
        sum[2] += r * ca * sb;
        size += std::fabs(r);
    }
    const Real gap = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    return gap <= Real(ContourClosureTolerance) * std::max(size, Real(1e-6));
}

void CheckContourClosed(MODEL& model, int c, const Vector* table) {
    if (c < 1 || c > MaxContourNumber) return;
    const int spatial = model.Tip_Mod ? 1 : 0;
    CONTUR& contour = model.Contours[c];
    CheckRecord(spatial, contour, table);
    if (contour.TypeCode == 5 && c + 1 <= MaxContourNumber)
        CheckRecord(spatial, model.Contours[c + 1], table);
}
