#pragma once
// A status bar of numbered text panels. Every panel but the last has a fixed width; the last
// takes the rest of the bar.
#include <QStatusBar>
#include <string>
#include <vector>

class QLabel;

class PanelStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit PanelStatusBar(QWidget* parent = nullptr, int panelCount = 4);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  void SetPanelCount(int count);
  int PanelWidth(int index) const;
  void SetPanelWidth(int index, int width);
  // Texts of panels outside the bar read as empty and ignore writes.
  std::string PanelText(int index) const;
  void SetPanelText(int index, const std::string& text);

 private:
  void Relayout();
  std::vector<QLabel*> panels_;
  std::vector<int> widths_;
};
