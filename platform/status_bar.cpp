#include "platform/status_bar.h"

#include <QLabel>

#include "platform/qt_convert.h"

PanelStatusBar::PanelStatusBar(QWidget* parent, int panelCount) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  SetPanelCount(panelCount);
}

void PanelStatusBar::SetPanelCount(int count) {
  count = std::max(0, count);
  while (static_cast<int>(panels_.size()) > count) {
    QLabel* last = panels_.back();
    removeWidget(last);
    delete last;
    panels_.pop_back();
    widths_.pop_back();
  }
  while (static_cast<int>(panels_.size()) < count) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    panels_.push_back(label);
    widths_.push_back(50);
    addWidget(label);
  }
  Relayout();
}

int PanelStatusBar::PanelWidth(int index) const {
  return index >= 0 && index < PanelCount() ? widths_[index] : 0;
}

void PanelStatusBar::SetPanelWidth(int index, int width) {
  if (index < 0 || index >= PanelCount()) return;
  widths_[index] = std::max(0, width);
  Relayout();
}

std::string PanelStatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? FromQString(panels_[index]->text()) : std::string();
}

void PanelStatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index]->setText(ToQString(text));
}

void PanelStatusBar::Relayout() {
  for (int i = 0; i < PanelCount(); ++i) {
    QLabel* label = panels_[i];
    if (i + 1 < PanelCount()) {
      label->setFixedWidth(widths_[i]);
    } else {
      label->setMinimumWidth(widths_[i]);
      label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    removeWidget(label);
    addWidget(label, i + 1 == PanelCount() ? 1 : 0);
    label->show();
  }
}
