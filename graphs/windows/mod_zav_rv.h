#pragma once
// The reactions window "Зависимости реакций в кинематических парах" (graph kind 5): up to six
// curves of the program's reactions set, each a reaction quantity (the force and its angles,
// its components, its magnitude) of one pair of one vector against the position number, the
// time or another reaction quantity. The set is not part of the model: its settings and
// curves are kept in "1.zrv" of the model folder, read when the window is bound and written
// on "Обновить" and on closing (on closing only when the folder has the file or the settings
// changed since the window showed them: a look writes nothing). Its picture is "GrVELT_7.bmp".
// A curve of a vector whose reactions the force analysis does not compute is not drawn, and
// the foot of the plot says so (graphs/calc/graph_kinds.h).
#include "graphs/windows/graph_window.h"

class TMod_Zav_RV : public GraphWindow {
  Q_OBJECT
 public:
  TMod_Zav_RV(MdiFrame* frame, ProgramState& state);

  void ZavToPanel() override;
  void Button_ReViewClick() override;
  void SG_vectClick() override;
  // Writes the settings to "1.zrv" (shows a failure); the window does it on closing too.
  bool SaveSettings();
  std::string SettingsPath() const;

 protected:
  ZAV& Set() override;
  std::string QuantityTitle(int32_t code, int32_t component) const override;
  void NextQuantity(int32_t& code, int32_t& component) const override;
  void PlotPosition(int index, double time, bool passStart) override;
  void DrawFigures() override;
  void CurveXRange(const Graf& curve, int32_t& lo, int32_t& hi) const override;

 private:
  std::string shownSettings_;  // what the user had chosen when the window showed the settings
};
