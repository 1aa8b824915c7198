#pragma once
// Floating-point region: the engine runs every solve step with traps off, clears the
// exception flags before the step and tests invalid operation, division by zero and
// overflow after it, so a singular position turns into a reported failure instead of
// an infinity or a NaN carried into the results.
#include <cfenv>
#include <utility>

enum class FpError { None = 0, Invalid, DivByZero, Overflow };

// Clears the flags watched by the region.
void FpClear();

// The first watched flag that is raised now (invalid before division by zero before overflow).
FpError FpTest();

// Runs f() between FpClear and FpTest and returns the error its arithmetic raised.
template <class F>
FpError FpRun(F&& f) {
  FpClear();
  std::forward<F>(f)();
  return FpTest();
}
