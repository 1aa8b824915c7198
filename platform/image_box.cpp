#include "platform/image_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <utility>

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageBox::ClearPicture(Color fill) {
  picture_ = ImageCanvas(width(), height(), fill);
  update();
}

void ImageBox::Repaint() { repaint(); }

void ImageBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.drawImage(0, 0, std::as_const(picture_).Image());
}

void ImageBox::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(ToMouseEvent(*e));
}

void ImageBox::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(ToMouseEvent(*e));
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMouseUp) OnMouseUp(ToMouseEvent(*e));
}

void ImageBox::wheelEvent(QWheelEvent* e) {
  if (!OnWheel) {
    e->ignore();
    return;
  }
  MouseEvent m;
  m.x = static_cast<int>(e->position().x());
  m.y = static_cast<int>(e->position().y());
  m.shift = e->modifiers().testFlag(Qt::ShiftModifier);
  m.ctrl = e->modifiers().testFlag(Qt::ControlModifier);
  OnWheel(e->angleDelta().y() / 120, m);
}
