#pragma once
// The increments-and-derivatives window "Приращение параметра, 1-я и 2-я производные" (graph
// kind 10): for one vector and one of its parameters (length, angle alpha or beta) three
// curves against the position number: the increment since a chosen start position, the
// velocity and the acceleration. The vector, the parameter, the start position and the scale
// of the printed table have fields of their own; the table only shows the three curves and
// lets the user hide them. Its picture is "GrVELT_4.bmp".
#include "graphs/windows/graph_window.h"

class TMod_Z_V : public GraphWindow {
  Q_OBJECT
 public:
  TMod_Z_V(MdiFrame* frame, ProgramState& state);

  void Local_Interface_G() { ApplyCaptions(); }
  void BindModel(const OpenRequest& request) override;
  void ZavToPanel() override;
  void Button_ReViewClick() override;
  void GrafToGrid() override;
  void SG_vectClick() override;
  void RunPanelDraw(int mode) override;

  Label* LabelVector;
  Edit* Edit2;
  Label* LabelStart;
  Edit* Edit3;
  RadioGroup* RadioGroup2;

 protected:
  ZAV& Set() override;
  std::string QuantityTitle(int32_t code, int32_t component) const override;
  void NextQuantity(int32_t&, int32_t&) const override {}
  void PlotPosition(int index, double time, bool passStart) override;
  // The figures of the run's position: a curve without a value there shows none.
  void DrawFigures() override;
  void Local_Interface() override;
  void AfterLayout() override;

 private:
  // The stored table scale as the field shows it.
  std::string ScaleText() const;
};
