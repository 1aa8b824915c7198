#pragma once
// TArgument_Mod: the arguments of the working model (menu "Аргументы модели", tool button
// "Аргументы"): position count up to 721, the arguments' vectors, kinds and laws, the
// motion-law generator, CSV import and the pictures "Arg1.bmp" ... for the report.
#include "input/windows/arguments_window.h"

class TArgument_Mod : public ArgumentsWindow {
  Q_OBJECT
 public:
  TArgument_Mod(MdiFrame* frame, ProgramState& state);
};
