#include "shell/windows/run_order.h"

#include <QWidget>

const std::vector<RunOrderEntry>& RunOrder() {
  using Id = ChildWindowId;
  static const std::vector<RunOrderEntry> order = {
      {Id::ArgumentMod, 1}, {Id::TimeMod, 1},   {Id::KinemMod, 1},    {Id::ForceMod, 1}, {Id::MomentsMod, 1},
      {Id::ModPLanPol, 1},  {Id::ModZavPar, 1}, {Id::ModSum, 1},      {Id::ModAngle, 1}, {Id::ModPrNI, 1},
      {Id::ModEng, 1},      {Id::ModZavRV, 1},  {Id::ModPlanReak, 1}, {Id::ModDin2, 0},  {Id::ModZV, 1},
      {Id::AnalyzParF, 1},  {Id::StrVM, 1},     {Id::PointsMod, 1},
  };
  return order;
}

void RunAllWindows(const ProgramState& state, int32_t& currentPosition) {
  const int32_t kept = currentPosition;
  for (const RunOrderEntry& e : RunOrder()) {
    QWidget* w = OpenWindow(state, e.id);
    if (auto* drawer = dynamic_cast<RunPanelDrawer*>(w)) drawer->RunPanelDraw(e.mode);
    // The picture is the run's now (a photo builds up, a graph gains its points), until the
    // window draws the model again once the run has ended.
    if (auto* follower = dynamic_cast<ModelStateFollower*>(w)) follower->NoteDrawnInRun();
    currentPosition = kept;
  }
  currentPosition = kept;
}
