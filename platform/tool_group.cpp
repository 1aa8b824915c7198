#include "platform/tool_group.h"

#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "platform/qt_convert.h"
#include "platform/speed_button.h"
#include "platform/text_fit.h"
#include "platform/tool_panel.h"

namespace {

// A design span [top, top + height) in shown pixels: both ends are scaled, so neighbours
// that touch in the design still touch.
std::pair<int, int> ScaledSpan(int top, int height, double scale) {
  const int a = static_cast<int>(std::lround(top * scale));
  const int b = static_cast<int>(std::lround((top + height) * scale));
  return {a, b - a};
}

// A design rectangle as placed: its span scaled (ScaledSpan), its width grown by `extra`.
QRect PlacedRect(const QRect& design, double scale, int extra) {
  const auto [top, height] = ScaledSpan(design.y(), design.height(), scale);
  return QRect(design.x(), top, design.width() + extra, height);
}

}  // namespace

// ---- PanelArea ----

PanelArea::PanelArea(ToolPanel* panel, int width) : QWidget(panel), full_(width), width_(width) {
  setAutoFillBackground(true);
  // The groups are placed by pixel position, so the area takes the panel's whole height.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setMinimumHeight(680);
  SetWidth(width);
  panel->addWidget(this);
}

void PanelArea::SetWidth(int width) {
  width_ = std::max(0, width);
  setFixedWidth(width_ >= full_ ? width_ + extra_ : width_);
}

void PanelArea::Refit() {
  int extra = 0;
  int bottom = 0;
  for (ToolGroup* g : findChildren<ToolGroup*>()) {
    extra = std::max(extra, g->Lack());
    if (g->parentWidget() == this && !g->isHidden()) bottom = std::max(bottom, g->Bottom());
  }
  const double scale = height() > 0 && bottom > height() ? double(height()) / bottom : 1.0;
  if (extra == extra_ && scale == scale_) return;
  extra_ = extra;
  scale_ = scale;
  SetWidth(width_);
  Apply();
}

void PanelArea::Apply() {
  for (ToolGroup* g : findChildren<ToolGroup*>()) g->Place(scale_, extra_);
}

void PanelArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnClick) OnClick();
}

void PanelArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Refit();
}

void PanelArea::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange) Refit();
}

// ---- ToolGroup ----

ToolGroup::ToolGroup(QWidget* parent, const std::string& caption) : QGroupBox(parent) {
  setFlat(false);
  SetCaption(caption);
}

PanelArea* ToolGroup::Area() const {
  for (QWidget* p = parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<PanelArea*>(p)) return area;
  return nullptr;
}

void ToolGroup::SetCaption(const std::string& caption) {
  setTitle(ToQString(caption));
  if (PanelArea* area = Area()) area->Refit();
}

std::string ToolGroup::Caption() const { return FromQString(title()); }
void ToolGroup::SetHint(const std::string& hint) { setToolTip(ToQString(hint)); }
std::string ToolGroup::Hint() const { return FromQString(toolTip()); }

void ToolGroup::SetTop(int top) { SetBounds(design_.x(), top, design_.width(), design_.height()); }
void ToolGroup::SetHeight(int height) { SetBounds(design_.x(), design_.y(), design_.width(), height); }
void ToolGroup::SetWidth(int width) { SetBounds(design_.x(), design_.y(), width, design_.height()); }

void ToolGroup::SetBounds(int left, int top, int width, int height) {
  design_ = QRect(left, top, std::max(0, width), std::max(0, height));
  PanelArea* area = Area();
  Place(area ? area->Scale() : 1.0, area ? area->ExtraWidth() : 0);
  // A group that moves or folds may change how low the panel's content reaches.
  if (area && parentWidget() == area) area->Refit();
}

void ToolGroup::AddButton(SpeedButton* button, int left, int top, int width, int height) {
  button->setParent(this);
  buttons_.emplace_back(button, QRect(left, top, width, height));
  PanelArea* area = Area();
  Place(area ? area->Scale() : 1.0, area ? area->ExtraWidth() : 0);
  button->show();
  if (area) area->Refit();
}

void ToolGroup::Place(double scale, int extra) {
  setGeometry(PlacedRect(design_, scale, extra));
  for (const auto& [button, rect] : buttons_)
    if (button) button->setGeometry(PlacedRect(rect, scale, extra));
}

int ToolGroup::Lack() const {
  int lack = 0;
  int content = 0;  // right edge of what the group holds, in design pixels
  for (const auto& [button, rect] : buttons_) {
    if (!button) continue;
    content = std::max(content, rect.x() + rect.width());
    if (!button->text().isEmpty()) lack = std::max(lack, WidthForText(button, button->text()) - rect.width());
  }
  for (const ToolGroup* g : findChildren<ToolGroup*>(Qt::FindDirectChildrenOnly))
    content = std::max(content, g->design_.x() + g->design_.width());
  // A group folded to a strip narrower than what it holds shows no title whole.
  if (!title().isEmpty() && design_.width() >= content)
    lack = std::max(lack, WidthForText(this, title()) - design_.width());
  return std::max(0, lack);
}

void ToolGroup::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnClick) OnClick();
}
