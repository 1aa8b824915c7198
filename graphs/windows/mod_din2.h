#pragma once
// The dynamic-parameters window "Расчет динамических параметров" (graph kind 4): the work of
// the reduced loads on the driving coordinate over the cycle and, in the indicator panel
// (Button2), the useful resistance, the works above and below the abscissa, the steady
// speed, the power and the flywheel inertia. Its texts are Russian in both languages, but for
// where a mechanism stalls (said in place of its steady speed, power and flywheel). Every
// drawing sweeps the cycle again until the steady speed settles (at most 102 sweeps). Its
// picture is "GrVELT_6.bmp".
#include <array>
#include <string>

#include "graphs/windows/graph_window.h"

class TMod_Din2 : public GraphWindow {
  Q_OBJECT
 public:
  TMod_Din2(MdiFrame* frame, ProgramState& state);

  void RunPanelDraw(int mode) override;
  void Button_ReViewClick() override;
  void GrafToGrid() override;
  void SG_vectClick() override;
  void Button2Click();
  // The steady-speed sweeps of the last drawing.
  int SteadySweeps() const { return steadySweeps_; }
  // Why the last drawing computed no indicators (its coordinate did not move); "" when it did.
  const std::string& Note() const { return note_; }
  // Where the mechanism of the last drawing stalls, in place of its steady speed, power and
  // flywheel; "" when it runs through the cycle.
  const std::string& Stall() const { return stall_; }

  PushButton* Button2;
  Panel* Panel2;
  std::array<Label*, 9> Labels;  // Label2, Label12, Label4 .. Label10 of the indicator panel

 protected:
  ZAV& Set() override;
  std::string QuantityTitle(int32_t code, int32_t component) const override;
  void NextQuantity(int32_t& code, int32_t& component) const override;
  void Local_Interface() override;
  void AfterLayout() override;
  std::string ShownText(bool hidden) const override;
  std::string HideButtonText() const override;

 private:
  void ShowIndicators();
  // Writes on the plot why the indicators were not computed, when they were not.
  void DrawNote();
  void PlaceIndicatorPanel();
  int indicatorsShown_ = 0;
  int steadySweeps_ = 0;
  std::string note_;   // why the last drawing computed no indicators; "" when it did
  std::string stall_;  // where the mechanism of the last drawing stalls; "" when it does not
  bool drawingOwn_ = false;
};
