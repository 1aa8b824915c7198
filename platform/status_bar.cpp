#include "platform/status_bar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "platform/qt_convert.h"
#include "platform/text_fit.h"

PanelStatusBar::PanelStatusBar(QWidget* parent, int panelCount) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  // The bar speaks in the platform's own status font, whatever font its window was given.
  QFont standard = QApplication::font(this);
  standard.setResolveMask(QFont::AllPropertiesResolved);
  setFont(standard);
  SetPanelCount(panelCount);
}

void PanelStatusBar::SetPanelCount(int count) {
  count = std::max(0, count);
  while (static_cast<int>(panels_.size()) > count) {
    QLabel* last = panels_.back().label;
    removeWidget(last);
    delete last;
    panels_.pop_back();
  }
  while (static_cast<int>(panels_.size()) < count) {
    Panel panel;
    panel.label = new QLabel(this);
    panel.label->setTextFormat(Qt::PlainText);
    Restyle(panel);
    panels_.push_back(panel);
    addWidget(panel.label);
  }
  Relayout();
}

int PanelStatusBar::PanelWidth(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[index].width : 0;
}

void PanelStatusBar::SetPanelWidth(int index, int width) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].width = std::max(0, width);
  Refit();
}

void PanelStatusBar::SetStretchPanel(int index) {
  if (index < 0 || index >= PanelCount()) return;
  stretch_ = index;
  Relayout();
}

std::string PanelStatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? FromQString(panels_[index].label->text()) : std::string();
}

void PanelStatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].label->setText(ToQString(text));
  Refit();
}

PanelAlignment PanelStatusBar::GetPanelAlignment(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[index].alignment : PanelAlignment::Left;
}

void PanelStatusBar::SetPanelAlignment(int index, PanelAlignment alignment) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].alignment = alignment;
  Restyle(panels_[index]);
}

bool PanelStatusBar::PanelRightToLeft(int index) const {
  return index >= 0 && index < PanelCount() && panels_[index].rightToLeft;
}

void PanelStatusBar::SetPanelRightToLeft(int index, bool rightToLeft) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].rightToLeft = rightToLeft;
  Restyle(panels_[index]);
}

PanelBevel PanelStatusBar::GetPanelBevel(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[index].bevel : PanelBevel::Lowered;
}

void PanelStatusBar::SetPanelBevel(int index, PanelBevel bevel) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[index].bevel = bevel;
  Restyle(panels_[index]);
}

void PanelStatusBar::Restyle(const Panel& panel) {
  QLabel* label = panel.label;
  switch (panel.bevel) {
    case PanelBevel::None:
      label->setFrameStyle(QFrame::NoFrame);
      break;
    case PanelBevel::Raised:
      label->setFrameStyle(QFrame::Panel | QFrame::Raised);
      break;
    default:
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
  }
  // The alignment is read in the panel's reading order: a right-to-left panel mirrors it.
  Qt::Alignment h = Qt::AlignLeft;
  if (panel.alignment == PanelAlignment::Centre) h = Qt::AlignHCenter;
  if (panel.alignment == PanelAlignment::Right) h = Qt::AlignRight;
  if (panel.rightToLeft && h != Qt::AlignHCenter) h = h == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
  label->setAlignment(h | Qt::AlignAbsolute | Qt::AlignVCenter);
  label->setLayoutDirection(panel.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

int PanelStatusBar::StretchIndex() const {
  return stretch_ >= 0 && stretch_ < PanelCount() ? stretch_ : PanelCount() - 1;
}

void PanelStatusBar::Relayout() {
  const int stretch = StretchIndex();
  for (int i = 0; i < PanelCount(); ++i) {
    QLabel* label = panels_[i].label;
    removeWidget(label);
    addWidget(label, i == stretch ? 1 : 0);
    label->show();
  }
  Refit();
}

void PanelStatusBar::Refit() {
  const int stretch = StretchIndex();
  for (int i = 0; i < PanelCount(); ++i) {
    QLabel* label = panels_[i].label;
    const int needed = label->text().isEmpty() ? 0 : WidthForText(label, label->text());
    if (i == stretch) {
      // The stretching panel gives way to the others, but never below its own text.
      label->setMinimumWidth(needed);
      label->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
      label->setFixedWidth(std::max(panels_[i].width, needed));
    }
  }
}

void PanelStatusBar::changeEvent(QEvent* event) {
  QStatusBar::changeEvent(event);
  if (event->type() == QEvent::FontChange) Refit();
}
