#pragma once
// A status bar of numbered text panels. Every panel but the last has a fixed width; the last
// takes the rest of the bar. Each panel has its own alignment, reading order and bevel.
#include <QStatusBar>
#include <string>
#include <vector>

class QLabel;

enum class PanelAlignment { Left, Center, Right };
enum class PanelBevel { Lowered, None, Raised };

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
  // New panels are left aligned, left to right, lowered. A right-to-left panel starts its
  // text at the right end; text too long for a panel is cut at the end opposite its alignment.
  PanelAlignment GetPanelAlignment(int index) const;
  void SetPanelAlignment(int index, PanelAlignment alignment);
  bool PanelRightToLeft(int index) const;
  void SetPanelRightToLeft(int index, bool rightToLeft);
  PanelBevel GetPanelBevel(int index) const;
  void SetPanelBevel(int index, PanelBevel bevel);

 private:
  struct Panel {
    QLabel* label = nullptr;
    int width = 50;
    PanelAlignment alignment = PanelAlignment::Left;
    bool rightToLeft = false;
    PanelBevel bevel = PanelBevel::Lowered;
  };
  void Relayout();
  void Restyle(const Panel& panel);
  std::vector<Panel> panels_;
};
