/*
 * Keeps a fixed vertical tool bar at one side of the frame, whose own layout is the single record
 * of that side.
 */
#include "platform/tool_panel.h"

#include <QMainWindow>

#include "platform/qt_convert.h"
#include "platform/speed_button.h"

ToolPanel::ToolPanel(QMainWindow* frame, const std::string& caption, PanelSide side)
    : QToolBar(ToQString(caption), frame), frame_(frame) {
  setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
  setOrientation(Qt::Vertical);
  setMovable(false);
  setFloatable(false);
  DockTo(side);
}

PanelSide ToolPanel::Side() const {
  // Any area but the right one, even none, reads as Left.
  return frame_->toolBarArea(const_cast<ToolPanel*>(this)) == Qt::RightToolBarArea ? PanelSide::Right : PanelSide::Left;
}

void ToolPanel::DockTo(PanelSide side) {
  // For a bar the frame already holds, addToolBar just moves it.
  frame_->addToolBar(side == PanelSide::Right ? Qt::RightToolBarArea : Qt::LeftToolBarArea, this);
  show();
}

void ToolPanel::AddButton(SpeedButton* button) {
  button->setParent(this);
  addWidget(button);
}
