#include "model/fp_region.h"

const char* FpErrorName(FpError e) {
  switch (e) {
    case FpError::Invalid: return "invalid operation";
    case FpError::DivByZero: return "division by zero";
    case FpError::Overflow: return "overflow";
    case FpError::None: break;
  }
  return "";
}

void FpClear() { std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }

FpError FpTest() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) return FpError::Invalid;
  if (raised & FE_DIVBYZERO) return FpError::DivByZero;
  if (raised & FE_OVERFLOW) return FpError::Overflow;
  return FpError::None;
}
