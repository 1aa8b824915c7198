#pragma once
// The earlier reduced loads window "Приведенные нагрузки и инерционные характеристики" (graph
// kind 3), reached from a menu item the main window keeps hidden: the same curves as the
// energy window, the line of equal areas and, instead of the energy table, one line of text
// per curve on the plot (its mean, areas and extremes). Its picture is "GrVELT_5.bmp".
#include "graphs/windows/reduced_loads_window.h"

class TMod_Pr_N_I : public ReducedLoadsWindow {
  Q_OBJECT
 public:
  TMod_Pr_N_I(MdiFrame* frame, ProgramState& state);

 protected:
  void Local_Interface() override;
  void AddToSums(CurveSums& s, int h, double y) override;
  void DrawSummary() override;
};
