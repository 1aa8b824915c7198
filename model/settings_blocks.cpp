#include "model/settings_blocks.h"

#include <cstring>

#include "model/pi.h"

// Output to the screen only, every section off, the title "kinem.rep" padded with blanks
// to 40 characters.
Prn_op::Prn_op() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  static const char kTitle[] = "kinem.rep";
  std::memset(Title, ' ', 40);
  std::memcpy(Title, kTitle, sizeof(kTitle) - 1);
  ToScreen = 1;
  Reserved56 = 1;
}

// Every position and every vector selected, the view looking along beta = pi/2. The
// drawing rectangle and zoom frame are filled by the plan windows; they start at 0 so that
// a new record has defined bytes.
PLAN_POL::PLAN_POL() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  for (int32_t& flag : PositionSelected) flag = 1;
  for (int32_t& flag : VectorSelected) flag = 1;
  ViewBeta = kHalfPi;
}
