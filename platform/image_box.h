#pragma once
// A picture control: shows an off-screen ImageCanvas that the window draws into, and reports
// mouse presses, moves, releases and wheel turns in the picture's pixels.
#include <QWidget>
#include <functional>

#include "platform/image_canvas.h"
#include "platform/keys.h"

class ImageBox : public QWidget {
  Q_OBJECT
 public:
  explicit ImageBox(QWidget* parent = nullptr);

  // The picture; draw into it, then call Repaint to show it.
  ImageCanvas& Picture() { return picture_; }
  // Empties the picture and sizes it to the control.
  void ClearPicture(Color fill = kColorWhite);
  void Repaint();

  std::function<void(const MouseEvent&)> OnMouseDown;
  std::function<void(const MouseEvent&)> OnMouseMove;
  std::function<void(const MouseEvent&)> OnMouseUp;
  // delta is in steps of the wheel (positive away from the user).
  std::function<void(int delta, const MouseEvent&)> OnWheel;
  // Runs once the events waiting are handled, after the control was painted for a reason of
  // its own (shown, uncovered by another window of the frame) and not by Repaint, or resized
  // while shown (counted even when the window's own Repaint painted it): a window whose
  // picture must be redrawn on every such paint does it here, outside the paint. Several of
  // them before it runs make one call.
  std::function<void()> OnExposed;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  ImageCanvas picture_;
  bool repainting_ = false;  // the paint under way was asked for by Repaint
  bool exposurePending_ = false;
  void ScheduleOnExposed();
};
