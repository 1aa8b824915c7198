#pragma once
// Framed groups of tool buttons inside a tool panel, placed by pixel position as the
// windows lay them out. A click on a group's own area (its title and frame, not a button)
// runs OnClick, which the main window uses to fold and unfold the group. A PanelArea is
// the fixed-width surface of a ToolPanel that holds the groups; a click on its free area
// runs its own OnClick.
#include <QGroupBox>
#include <QWidget>
#include <functional>
#include <string>

class SpeedButton;
class ToolPanel;

class PanelArea : public QWidget {
  Q_OBJECT
 public:
  // Puts the area into the panel as its only content.
  PanelArea(ToolPanel* panel, int width);

  int Width() const { return width(); }
  void SetWidth(int width);

  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class ToolGroup : public QGroupBox {
  Q_OBJECT
 public:
  ToolGroup(QWidget* parent, const std::string& caption);

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetHint(const std::string& hint);
  std::string Hint() const;

  int Top() const { return y(); }
  int Height() const { return height(); }
  int Bottom() const { return y() + height(); }
  void SetTop(int top);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);

  // Adds a button at the given place inside the group.
  void AddButton(SpeedButton* button, int left, int top, int width, int height);

  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};
