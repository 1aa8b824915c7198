#pragma once
// The windows the run window redraws at every position of a replay, in their fixed order,
// each with the mode it is asked to draw in (1 the current position, 0 a full redraw). The
// order names every window that takes part, including windows not built yet: a window
// joins by deriving from RunPanelDrawer and registering its factory; a window that is not
// open (its flag is 0), or that cannot draw, is skipped.
#include <cstdint>
#include <vector>

#include "shell/windows/window_registry.h"

// A window that the run window redraws.
class RunPanelDrawer {
 public:
  virtual ~RunPanelDrawer() = default;
  // Draws in `mode`: 1 the model's current position (a playback frame), 0 a full redraw.
  virtual void RunPanelDraw(int mode) = 0;
};

struct RunOrderEntry {
  ChildWindowId id;
  int mode;
};

// The fixed order of the redraw.
const std::vector<RunOrderEntry>& RunOrder();

// Calls RunPanelDraw of every window of the order that is open in `state`, in order, and
// puts the model's current position back afterwards (a window may move it).
void RunAllWindows(const ProgramState& state, int32_t& currentPosition);
