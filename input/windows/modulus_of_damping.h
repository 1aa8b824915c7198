#pragma once
// "Коэффициенты демпфирования": per vector a damping law over the positions of the cycle
// (length, damping coefficient), and the force laws it gives the model: the force opposes
// the angular velocity of the vector's angle.
#include "input/windows/element_table_window.h"

class TModulus_of_damping : public ElementTableWindow {
  Q_OBJECT
 public:
  TModulus_of_damping(MdiFrame* frame, ProgramState& state);
};
