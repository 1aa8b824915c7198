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

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  ImageCanvas picture_;
};
