/*
 * Expands the list of window names into a zeroed flag and two accessors each.
 */
#include "shell/window_flags.h"

#define VELT_DEFINE_WINDOW_FLAG(name)             \
  int32_t name##Open = 0;                         \
  int32_t Is##name##Open() { return name##Open; } \
  void Set##name##Open() { name##Open = 1; }
VELT_WINDOW_FLAGS(VELT_DEFINE_WINDOW_FLAG)
#undef VELT_DEFINE_WINDOW_FLAG
