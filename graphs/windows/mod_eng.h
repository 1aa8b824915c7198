#pragma once
// The reduced loads and energy window "Приведен.нагрузки, инерц. и энерг.характеристики"
// (graph kind 3): the reduced loads and inertia of the mechanism over the cycle, the line of
// equal areas of each curve, and in the energy table `EngGrid` (shown by Button2, under the
// plot, which gives it the room) a column per curve headed by the unit of its figures: its
// mean, areas and extremes and, for the load curves, the power and the specific power. The
// program computes no friction, so the table has no losses and no efficiency, and a note
// under it says so. Its picture is "GrVELT_5.bmp".
#include "graphs/windows/reduced_loads_window.h"

class TMod_Eng : public ReducedLoadsWindow {
  Q_OBJECT
 public:
  TMod_Eng(MdiFrame* frame, ProgramState& state);

  void GrafToGrid() override;
  void Button2Click();

  PushButton* Button2;
  Panel* Panel2;
  Label* Label6;
  Label* FrictionNote;  // the program computes no friction: no losses, no efficiency
  StringGrid* EngGrid;

 protected:
  void Local_Interface() override;
  int LayoutExtras(int y) override;
  int PlotBottomMargin() const override;
  void AddToSums(CurveSums& s, int h, double y) override;
  void DrawSummary() override;
  // Every figure of the table says that it is not computed.
  void SummaryNotComputed() override;

 private:
  void PlaceEnergyPanel();
  // The width of the energy panel: right of the settings panel, under the plot.
  int EnergyPanelWidth() const;
  // The height of the energy panel with every row of its table.
  int EnergyPanelHeight() const;
  // The width of the table with every column whole.
  int EnergyTableWidth() const;
  void FitEnergyColumns();
  void WidenForEnergyTable();
  int energyShown_ = 0;
};
