#include "platform/speed_button.h"

#include "platform/qt_convert.h"
#include "platform/tool_group.h"

SpeedButton::SpeedButton(QWidget* parent, const std::string& caption) : QToolButton(parent) {
  setAutoRaise(true);
  setCheckable(false);
  SetCaption(caption);
  connect(this, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void SpeedButton::SetCaption(const std::string& caption) {
  setText(ToQString(caption));
  // A button on a tool panel may need a wider panel for its new caption.
  for (QWidget* p = parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<PanelArea*>(p)) {
      area->Refit();
      break;
    }
}
void SpeedButton::SetHint(const std::string& hint) { setToolTip(ToQString(hint)); }

void SpeedButton::SetGroupIndex(int index) {
  groupIndex_ = std::max(0, index);
  setCheckable(groupIndex_ > 0);
  if (groupIndex_ > 0 && isChecked()) RaiseOthers();
}

void SpeedButton::SetAllowAllUp(bool on) {
  allowAllUp_ = on;
  for (SpeedButton* b : GroupMates()) b->allowAllUp_ = on;
}

void SpeedButton::SetDown(bool down) {
  if (groupIndex_ == 0) return;
  if (!down && !allowAllUp_) {
    // In a group that must keep one button down, the down button cannot be raised alone.
    bool otherDown = false;
    for (SpeedButton* b : GroupMates()) otherDown = otherDown || b->isChecked();
    if (!otherDown) return;
  }
  setChecked(down);
  if (down) RaiseOthers();
}

void SpeedButton::nextCheckState() {
  if (groupIndex_ == 0) return;
  if (isChecked()) {
    if (allowAllUp_) setChecked(false);
    return;
  }
  setChecked(true);
  RaiseOthers();
}

std::vector<SpeedButton*> SpeedButton::GroupMates() const {
  std::vector<SpeedButton*> mates;
  if (groupIndex_ == 0 || !parentWidget()) return mates;
  for (SpeedButton* b : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly))
    if (b != this && b->groupIndex_ == groupIndex_) mates.push_back(b);
  return mates;
}

void SpeedButton::RaiseOthers() {
  for (SpeedButton* b : GroupMates()) b->setChecked(false);
}
