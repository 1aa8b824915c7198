#include "platform/tool_group.h"

#include <QMouseEvent>

#include "platform/qt_convert.h"
#include "platform/speed_button.h"
#include "platform/tool_panel.h"

PanelArea::PanelArea(ToolPanel* panel, int width) : QWidget(panel) {
  setAutoFillBackground(true);
  // The groups are placed by pixel position, so the area takes the panel's whole height.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setMinimumHeight(680);
  SetWidth(width);
  panel->addWidget(this);
}

void PanelArea::SetWidth(int width) { setFixedWidth(std::max(0, width)); }

void PanelArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnClick) OnClick();
}

ToolGroup::ToolGroup(QWidget* parent, const std::string& caption) : QGroupBox(parent) {
  setFlat(false);
  SetCaption(caption);
}

void ToolGroup::SetCaption(const std::string& caption) { setTitle(ToQString(caption)); }
std::string ToolGroup::Caption() const { return FromQString(title()); }
void ToolGroup::SetHint(const std::string& hint) { setToolTip(ToQString(hint)); }
std::string ToolGroup::Hint() const { return FromQString(toolTip()); }

void ToolGroup::SetTop(int top) { move(x(), top); }
void ToolGroup::SetHeight(int height) { resize(width(), std::max(0, height)); }
void ToolGroup::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void ToolGroup::AddButton(SpeedButton* button, int left, int top, int width, int height) {
  button->setParent(this);
  button->setGeometry(left, top, width, height);
  button->show();
}

void ToolGroup::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnClick) OnClick();
}
