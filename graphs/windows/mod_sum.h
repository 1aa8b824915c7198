#pragma once
// The sums-of-parameters window "Сложение параметров" (graph kind 1): up to six curves of the
// model's sums set, each two quantities of the model combined by + - * / ^ and plotted
// against the position number. A graph window whose table shows the shown flag, the first
// operand and its vector, the operation and the second operand and its vector; its operands
// step through the plot list, and its picture is "GrVELT_2.bmp".
#include "graphs/windows/graph_window.h"

class TMod_Sum : public GraphWindow {
  Q_OBJECT
 public:
  TMod_Sum(MdiFrame* frame, ProgramState& state);

  void Local_Interface_B() { ApplyCaptions(); }

 protected:
  ZAV& Set() override;
  std::string QuantityTitle(int32_t code, int32_t component) const override;
  void NextQuantity(int32_t& code, int32_t& component) const override;
  void PlotPosition(int index, double time, bool passStart) override;
};
