#pragma once
// TArgument_dop: the arguments of the intermediate positions (Model_dop), the sub-positions
// run inside every position of the cycle: at most 200 positions, counts, vectors and
// positions read as whole numbers only, headings of fixed texts, pictures "Arg_dop1.bmp" ...
#include "input/windows/arguments_window.h"

class TArgument_dop : public ArgumentsWindow {
  Q_OBJECT
 public:
  TArgument_dop(MdiFrame* frame, ProgramState& state);
};
