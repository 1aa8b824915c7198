#include "model/fp_region.h"

// Clearing the flags rewrites the FPU's whole environment, many times slower than reading
// them; they are seldom raised, so they are read first and cleared only when one is up.
void FpClear() {
  constexpr int watched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  if (std::fetestexcept(watched)) std::feclearexcept(watched);
}

FpError FpTest() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) return FpError::Invalid;
  if (raised & FE_DIVBYZERO) return FpError::DivByZero;
  if (raised & FE_OVERFLOW) return FpError::Overflow;
  return FpError::None;
}
