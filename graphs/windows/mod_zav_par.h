#pragma once
// The parameter-dependencies window "Зависимости параметров" (graph kind 0): up to six curves
// of the model's dependency set, each one quantity against another (time, position number,
// a vector's length or angles, their rates and accelerations, the coordinates of a vector's
// end or its distance from the origin). A graph window (graphs/windows/graph_window.h) whose table
// shows the shown flag, the X quantity and vector and the Y quantity and vector; its
// quantities step through the dependency list, and its picture is "GrVELT_1.bmp".
#include "graphs/windows/graph_window.h"

class TMod_Zav_Par : public GraphWindow {
  Q_OBJECT
 public:
  TMod_Zav_Par(MdiFrame* frame, ProgramState& state);

  // Sets the captions in the interface language (the constructor calls it).
  void Local_Interface_A() { ApplyCaptions(); }

 protected:
  ZAV& Set() override;
  std::string QuantityTitle(int32_t code, int32_t component) const override;
  void NextQuantity(int32_t& code, int32_t& component) const override;
};
