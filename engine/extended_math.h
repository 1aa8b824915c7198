#pragma once
// Sine and cosine in extended precision for the solvers' inner loops. On x86 the FPU's own
// instruction gives both at once with a 64-bit mantissa, several times faster than the
// library's long double routine; elsewhere (and for arguments beyond its range) the
// library routine is used. A non-finite argument raises the invalid-operation flag either
// way, which the solver's flag checks turn into a failure.
#include <cmath>

inline void SinCosExt(long double x, long double& s, long double& c) {
#if defined(__x86_64__) || defined(__i386__)
    if (std::fabs(x) < 1e18L) {
        asm("fsincos" : "=t"(c), "=u"(s) : "0"(x));
        return;
    }
#endif
    sincosl(x, &s, &c);
}

// Unit direction u = (cos a cos b, sin a, cos a sin b) of a vector, from the cosines and
// sines of its angles alpha and beta, with its derivatives by alpha (ua) and beta (ub) and
// the second derivatives uab and ubb (the second by alpha is -u). A planar vector is the
// case beta = 0 with X and Y only.
struct DirectionDerivatives {
    long double u[3], ua[3], ub[3], uab[3], ubb[3];
};

inline DirectionDerivatives DirectionOf(long double ca, long double sa, long double cb, long double sb) {
    return {{ca * cb, sa, ca * sb},
            {-sa * cb, ca, -sa * sb},
            {-ca * sb, 0, ca * cb},
            {sa * sb, 0, -sa * cb},
            {-ca * cb, 0, -ca * sb}};
}
