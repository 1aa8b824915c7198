#pragma once
// The angle-difference window "Разность углов векторов" (graph kind 2): up to six curves of the
// model's angle set, each the angle between two vectors against the position number. A graph
// window whose table shows the shown flag and the two vectors; every click in the table
// redraws, and its picture is "GrVELT_3.bmp".
#include "graphs/windows/graph_window.h"

class TMod_Angle : public GraphWindow {
  Q_OBJECT
 public:
  TMod_Angle(MdiFrame* frame, ProgramState& state);

  void Local_Interface_C() { ApplyCaptions(); }
  void SG_vectClick() override;

 protected:
  ZAV& Set() override;
  std::string QuantityTitle(int32_t, int32_t) const override { return {}; }
  void NextQuantity(int32_t&, int32_t&) const override {}
  void PlotPosition(int index, double time, bool passStart) override;
  void Local_Interface() override;
  void AfterLayout() override;
  std::string HideButtonText() const override;
};
