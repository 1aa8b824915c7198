#pragma once
// Sines and cosines of the vectors' angles in extended precision, kept with the angle they
// were taken of. Closing a contour and making its rates both need them, and a vector that
// several contours share (a driving crank) or that does not turn (a frame) keeps its values
// from one contour and one position to the next, so the FPU's instruction runs once per
// new angle. The values are exactly those of SinCosExt: the cache only skips recomputing.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/extended_math.h"
#include "model/vector_record.h"

class VectorTrig {
public:
    // Sine and cosine of `angle`, angle k (1 alpha, 2 beta) of vector v. A vector number or
    // an angle kind outside the table, and an angle that is not finite (whose computation
    // must raise the invalid-operation flag every time), are computed without the cache.
    void SinCos(int v, int k, double angle, long double& s, long double& c) {
        if (v < 0 || v >= VectorTableSize || k < 1 || k > 2 || !std::isfinite(angle)) {
            SinCosExt(angle, s, c);
            return;
        }
        Slot& e = slots_[v][k - 1];
        uint64_t bits;
        std::memcpy(&bits, &angle, sizeof bits);
        if (!e.valid || e.bits != bits) {
            SinCosExt(angle, e.s, e.c);
            e.bits = bits;
            e.valid = true;
        }
        s = e.s;
        c = e.c;
    }

    // The kept sine and cosine of `angle` as angle k of vector v; false when they are not kept.
    bool Kept(int v, int k, double angle, long double& s, long double& c) const {
        if (v < 0 || v >= VectorTableSize || k < 1 || k > 2) return false;
        const Slot& e = slots_[v][k - 1];
        uint64_t bits;
        std::memcpy(&bits, &angle, sizeof bits);
        if (!e.valid || e.bits != bits) return false;
        s = e.s;
        c = e.c;
        return true;
    }

private:
    struct Slot {
        uint64_t bits = 0;  // the angle's bits, so that -0 and +0 are told apart
        bool valid = false;
        long double s = 0, c = 1;
    };
    Slot slots_[VectorTableSize][2];
};
