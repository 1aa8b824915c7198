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
