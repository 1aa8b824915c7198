#pragma once
// A status bar of numbered text panels in the platform's standard font (not the font of the
// window it sits in). Each panel keeps the width it was given, whatever its text, except the
// stretching panel (the last unless another is chosen), which takes what the others leave; so a
// new text never moves another panel. A text wider than its panel is cut to it, with the whole
// text in the panel's tooltip (a file's path in its middle, so its file name stays in view). The bar never asks its
// window for more width, so a long message never widens the window. Each panel has its own alignment, reading order and
// bevel. A growing panel (a message's) shows a long text whole instead: it widens into the stretching panel's room,
// and a text still too wide wraps between words onto more lines, the bar growing by them while it shows.
#include <QStatusBar>
#include <QString>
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
  // The width a panel was given (the stretching panel shows with the rest of the bar).
  int PanelWidth(int index) const;
  void SetPanelWidth(int index, int width);
  // The width panel `index` needs to show `text` whole: the text in the bar's font and the
  // panel's frame. A window sizes its panels by the texts it puts there.
  int WidthToShow(int index, const std::string& text) const;
  // The panel that takes the rest of the bar (the last one at first).
  void SetStretchPanel(int index);
  // The whole text of a panel, also when it shows cut. Texts of panels outside the bar read as
  // empty and ignore writes.
  std::string PanelText(int index) const;
  void SetPanelText(int index, const std::string& text);
  // A file's path as the panel's text: cut to the panel, it keeps its file name and folder and
  // loses its middle (ElidePath), whole in the tooltip.
  void SetPanelPath(int index, const std::string& path);
  // New panels are left aligned, left to right, lowered. A right-to-left panel starts its
  // text at the right end. A text cut to its panel loses the end opposite its alignment (a
  // right-aligned clock keeps its running time in view).
  PanelAlignment GetPanelAlignment(int index) const;
  void SetPanelAlignment(int index, PanelAlignment alignment);
  bool PanelRightToLeft(int index) const;
  void SetPanelRightToLeft(int index, bool rightToLeft);
  PanelBevel GetPanelBevel(int index) const;
  void SetPanelBevel(int index, PanelBevel bevel);
  // A growing panel takes from the stretching panel's room what its text needs, leaving that
  // panel kStretchKeeps pixels, and wraps a text wider than that between words onto the fewest
  // lines it can, kGrownLines at most; what does not fit in them is cut at the end of a word.
  // Its tooltip keeps the whole text whenever the text is wider than the panel was given.
  bool PanelGrows(int index) const;
  void SetPanelGrows(int index, bool grows);
  static constexpr int kStretchKeeps = 200;
  static constexpr int kGrownLines = 3;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  class PanelRow;
  struct Panel {
    QLabel* label = nullptr;
    QString text;       // whole; the label shows it cut when the panel is too narrow
    bool path = false;  // the text is a file's path (SetPanelPath)
    int width = 50;
    PanelAlignment alignment = PanelAlignment::Left;
    bool rightToLeft = false;
    PanelBevel bevel = PanelBevel::Lowered;
    bool grows = false;
  };
  int StretchIndex() const;
  // Places the panels in the row's width and shows each text whole or cut to its panel.
  void Refit();
  void Restyle(const Panel& panel);
  // Shows a growing panel's text in the panel's width: one line, or two broken between words.
  void ShowGrown(const Panel& panel);
  PanelRow* row_ = nullptr;
  std::vector<Panel> panels_;
  int stretch_ = -1;  // -1: the last panel
};
