#pragma once
// Framed groups of tool buttons inside a tool panel, placed by pixel position as the
// windows lay them out. A click on a group's own area (its title and frame, not a button)
// runs OnClick, which the main window uses to fold and unfold the group. A PanelArea is
// the fixed-width surface of a ToolPanel that holds the groups; a click on its free area
// runs its own OnClick.
//
// Positions and sizes are given in design pixels and read back in design pixels; the area
// fits them to the room it has: when the panel is lower than the design, every top and
// height is scaled down so that the lowest button still shows, and when a caption is wider
// than its button in the platform's font, the panel, its groups and their buttons all grow
// by what the widest caption lacks. A folded (narrow) panel keeps its design width.
#include <QGroupBox>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class SpeedButton;
class ToolPanel;

class PanelArea : public QWidget {
  Q_OBJECT
 public:
  // Puts the area into the panel as its only content; width is its full design width.
  PanelArea(ToolPanel* panel, int width);

  // The design width last set (the full width or a folded strip).
  int Width() const { return width_; }
  void SetWidth(int width);

  // Pixels every group and button of the area is wider than its design width.
  int ExtraWidth() const { return extra_; }
  // Design pixels to shown pixels, vertically (1 while the design fits).
  double Scale() const { return scale_; }
  // Fits the layout to the area's height and its captions; captions and new buttons call it.
  void Refit();

  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Apply();
  int full_;
  int width_;
  int extra_ = 0;
  double scale_ = 1.0;
};

class ToolGroup : public QGroupBox {
  Q_OBJECT
 public:
  ToolGroup(QWidget* parent, const std::string& caption);

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetHint(const std::string& hint);
  std::string Hint() const;

  // Design pixels, relative to the parent.
  int Top() const { return design_.y(); }
  int Height() const { return design_.height(); }
  int Bottom() const { return design_.y() + design_.height(); }
  int Width() const { return design_.width(); }
  void SetTop(int top);
  void SetHeight(int height);
  void SetWidth(int width);
  void SetBounds(int left, int top, int width, int height);

  // Adds a button at the given design place inside the group.
  void AddButton(SpeedButton* button, int left, int top, int width, int height);

  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  friend class PanelArea;
  // Places the group and its buttons by the fit of the area (scale, extra width).
  void Place(double scale, int extra);
  // How much wider than its design the group or one of its buttons must be for its caption.
  int Lack() const;
  PanelArea* Area() const;

  QRect design_;
  std::vector<std::pair<QPointer<SpeedButton>, QRect>> buttons_;
};
