#pragma once
// A tool panel of the main frame that stands at its left or right side and can be moved to
// the other side by a call.
#include <QToolBar>
#include <string>

class QMainWindow;
class SpeedButton;

enum class PanelSide { Left, Right };

class ToolPanel : public QToolBar {
  Q_OBJECT
 public:
  ToolPanel(QMainWindow* frame, const std::string& caption, PanelSide side = PanelSide::Left);

  PanelSide Side() const;
  void DockTo(PanelSide side);
  // Adds a button below the ones already there.
  void AddButton(SpeedButton* button);

 private:
  QMainWindow* frame_;
};
