#pragma once
// A status bar of numbered text panels in the platform's standard font (not the font of the
// window it sits in). Each panel keeps the width it was given while its text fits and grows
// to show a longer text whole. One panel, the last unless another is chosen, stretches over
// what the others leave, down to what its own text needs. Each panel has its own alignment,
// reading order and bevel.
#include <QStatusBar>
#include <string>
#include <vector>

class QLabel;

enum class PanelAlignment { Left, Centre, Right };
enum class PanelBevel { Lowered, None, Raised };

class PanelStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit PanelStatusBar(QWidget* parent = nullptr, int panelCount = 4);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  void SetPanelCount(int count);
  // The width a panel was given; it shows wider while its text needs more.
  int PanelWidth(int index) const;
  void SetPanelWidth(int index, int width);
  // The panel that takes the rest of the bar (the last one at first).
  int StretchPanel() const { return StretchIndex(); }
  void SetStretchPanel(int index);
  // Texts of panels outside the bar read as empty and ignore writes.
  std::string PanelText(int index) const;
  void SetPanelText(int index, const std::string& text);
  // New panels are left aligned, left to right, lowered. A right-to-left panel starts its
  // text at the right end; a text that still cannot show whole (the window is too narrow)
  // is cut at the end opposite its alignment.
  PanelAlignment GetPanelAlignment(int index) const;
  void SetPanelAlignment(int index, PanelAlignment alignment);
  bool PanelRightToLeft(int index) const;
  void SetPanelRightToLeft(int index, bool rightToLeft);
  PanelBevel GetPanelBevel(int index) const;
  void SetPanelBevel(int index, PanelBevel bevel);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Panel {
    QLabel* label = nullptr;
    int width = 50;
    PanelAlignment alignment = PanelAlignment::Left;
    bool rightToLeft = false;
    PanelBevel bevel = PanelBevel::Lowered;
  };
  int StretchIndex() const;
  void Relayout();
  // Sets each panel's width from its given width and its text.
  void Refit();
  void Restyle(const Panel& panel);
  std::vector<Panel> panels_;
  int stretch_ = -1;  // -1: the last panel
};
